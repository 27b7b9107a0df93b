/*
 * Checks the rules for getting digits into the entry field, each a function of plain values that
 * needs no window. They cover which typed characters pass, the caption for a digit count, when a
 * check starts by itself, what a keypad digit does to the text and caret, and what a pasted CP932
 * text leaves behind. Optional results stand for "change nothing", so the tests tell that apart
 * from an empty text.
 */
#include "core/NumberEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <set>

namespace {

TEST(IsEntryKey, PassesEditingKeysAndDigitsOnly)
{
    // 48 to 57 are the ASCII digits and the five others are control codes. Every other code must
    // be refused, the space (32) and the carriage return (13) included.
    const std::set<int> passing{3, 8, 22, 24, 26, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    for (int code = 0; code < 256; ++code) {
        // The key handler hands over the character as the platform's char,
        // so codes from 128 up arrive negative.
        const char typed = static_cast<char>(static_cast<unsigned char>(code));
        EXPECT_EQ(IsEntryKey(typed), passing.count(code) == 1) << "code " << code;
    }
}

TEST(DigitCountCaption, GivesTheCaptionBytesForZeroToSixDigits)
{
    // The index is the digit count, so the order of the lines matters. Six digits break the
    // pattern of one to five: two spaces stand where 下 would be.
    const std::string captions[] = {
        "\x81\x69",                      // （
        "\x81\x69\x89\xBA\x82\x50",      // （下１
        "\x81\x69\x89\xBA\x82\x51",      // （下２
        "\x81\x69\x89\xBA\x82\x52",      // （下３
        "\x81\x69\x89\xBA\x82\x53",      // （下４
        "\x81\x69\x89\xBA\x82\x54",      // （下５
        "\x81\x69\x81\x40\x20\x82\x55",  // （, ideographic space, space, ６
    };
    for (std::size_t length = 0; length < std::size(captions); ++length)
        EXPECT_EQ(DigitCountCaption(length), captions[length]) << "length " << length;
}

TEST(DigitCountCaption, LeavesTheCaptionForOtherLengths)
{
    // Seven is the first length past the captions, and the largest size_t shows that a huge length
    // is not used as an index.
    for (std::size_t length : {std::size_t{7}, std::size_t{8}, std::size_t{100},
                               std::numeric_limits<std::size_t>::max()})
        EXPECT_EQ(DigitCountCaption(length), std::nullopt) << "length " << length;
}

TEST(IsAutoCheckDue, OnlyWhenOnAndTheLengthIsTheCount)
{
    struct Case { std::size_t length; int digits; bool due; };
    // The last line guards the mixed comparison: -1 converted to std::size_t is the largest value,
    // so comparing length and count without first testing the sign would call it due.
    const Case cases[] = {
        {0, 0, false},  // off: even an empty entry does not match the count
        {3, 0, false}, {6, 0, false},
        {1, 1, true},  {3, 3, true},  {6, 6, true},
        {2, 3, false}, {4, 3, false}, {0, 1, false},
        {0, -1, false}, {std::numeric_limits<std::size_t>::max(), -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAutoCheckDue(c.length, c.digits), c.due)
            << "length " << c.length << ", auto-check " << c.digits;
}

// The text, selection and digit go in, the new text and caret come out. A selLength of 0 is a bare
// caret, and caret is not compared when newText is empty.
struct KeypadCase {
    const char* name;
    std::string text;
    std::size_t selStart;
    std::size_t selLength;
    int digit;
    std::optional<std::string> newText;  // none: no change at all
    std::size_t caret;
};

std::ostream& operator<<(std::ostream& os, const KeypadCase& c) { return os << c.name; }

class ApplyKeypadDigitTable : public testing::TestWithParam<KeypadCase> {};

TEST_P(ApplyKeypadDigitTable, ReplacesTheSelectionWithTheDigit)
{
    const KeypadCase& c = GetParam();
    const std::optional<TKeypadResult> result =
        ApplyKeypadDigit(c.text, c.selStart, c.selLength, c.digit);
    if (!c.newText) {
        // The message is evaluated only when the expectation fails, which is when result holds a
        // value, so an empty optional is not read here.
        EXPECT_FALSE(result.has_value()) << "gave \"" << result->Text << '"';
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Text, *c.newText);
    EXPECT_EQ(result->Caret, c.caret);
}

// The limit of six applies after the selection is taken out: 123456 with one digit selected takes
// a new one, with a bare caret it does not. Positions past the end are clamped, so start 4 and
// length 99 in 123456 remove "56", give 12348 and put the caret at 5. A digit outside 0 to 9
// changes nothing, even with text selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyKeypadDigitTable,
    testing::Values(
        KeypadCase{"CaretAtEnd", "123", 3, 0, 4, "1234", 4},
        KeypadCase{"CaretAtStart", "123", 0, 0, 9, "9123", 1},
        KeypadCase{"EmptyEntry", "", 0, 0, 0, "0", 1},
        KeypadCase{"SelectionInTheMiddle", "12345", 2, 2, 6, "1265", 3},
        KeypadCase{"SixthDigit", "12345", 5, 0, 6, "123456", 6},
        KeypadCase{"FullEntryCaretAtEnd", "123456", 6, 0, 7, std::nullopt, 0},
        KeypadCase{"FullEntryCaretInside", "123456", 2, 0, 7, std::nullopt, 0},
        KeypadCase{"FullEntryAllSelected", "123456", 0, 6, 7, "7", 1},
        KeypadCase{"FullEntryOneSelected", "123456", 3, 1, 0, "123056", 4},
        KeypadCase{"CaretPastTheEnd", "123", 10, 0, 4, "1234", 4},
        KeypadCase{"SelectionPastTheEnd", "123", 1, 10, 4, "14", 2},
        KeypadCase{"FullEntrySelectionPastTheEnd", "123456", 4, 99, 8, "12348", 5},
        KeypadCase{"TagAboveNine", "12", 2, 0, 10, std::nullopt, 0},
        KeypadCase{"NegativeTag", "12", 0, 2, -1, std::nullopt, 0}),
    [](const testing::TestParamInfo<KeypadCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Room is the number of digits that still fit. Digits is what gets pasted, and Beep tells whether
// the user is to hear that something was dropped or refused.
struct TPasteCase {
    const char* Name;
    std::string Pasted;  // CP932
    std::size_t Room;
    std::string Digits;
    bool Beep;
};

std::ostream& operator<<(std::ostream& os, const TPasteCase& c) { return os << c.Name; }

class PasteDigitsTest : public ::testing::TestWithParam<TPasteCase> {};

TEST_P(PasteDigitsTest, KeepsTheDigitsThatFit)
{
    const TPastedDigits pasted = PasteDigits(GetParam().Pasted, GetParam().Room);
    EXPECT_EQ(pasted.Digits, GetParam().Digits);
    EXPECT_EQ(pasted.Beep, GetParam().Beep);
}

// "４５５７５６" in CP932.
const std::string WideNumber = "\x82\x53\x82\x54\x82\x54\x82\x56\x82\x54\x82\x55";

// Digits that do not all fit are refused as a whole and not cut, since part of a number would look
// like a valid entry. Blanks at the ends go silently, anything else dropped beeps. Some literals
// are split because a hex escape takes all hex digits after it: "\x40" followed directly by 12
// would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Table, PasteDigitsTest,
    ::testing::Values(
        TPasteCase{"Digits", "455756", 6, "455756", false},
        TPasteCase{"FullWidthDigits", WideNumber, 6, "455756", false},
        TPasteCase{"BlanksAndLineEndsAtTheEnds", " \t455756\r\n", 6, "455756", false},
        TPasteCase{"FullWidthSpacesAtTheEnds", "\x81\x40" "12\x81\x40", 2, "12", false},
        TPasteCase{"HyphenDroppedWithABeep", " 45-5756 ", 6, "455756", true},
        TPasteCase{"InnerBlankDroppedWithABeep", "45 5756", 6, "455756", true},
        TPasteCase{"LettersDroppedWithABeep", "12ab", 6, "12", true},
        // 12組455756: eight digits do not fit six.
        TPasteCase{"TooManyDigitsPasteNothing", "12\x91\x67" "455756", 6, "", true},
        TPasteCase{"MoreThanTheRoom", "999", 1, "", true},
        TPasteCase{"ExactlyTheRoom", "99", 2, "99", false},
        TPasteCase{"OnlyBlanks", " \r\n ", 6, "", false},
        TPasteCase{"Empty", "", 6, "", false},
        TPasteCase{"NoDigitAtAll", "abc", 6, "", true},
        // A lead byte takes the byte after it, even a digit: 88 35 is one character, no digit.
        TPasteCase{"TrailByteOfADigitCode", "\x88\x35" "1", 6, "1", true},
        TPasteCase{"LoneLeadByteAtTheEnd", "1\x82", 6, "1", true}),
    [](const ::testing::TestParamInfo<TPasteCase>& info) { return std::string(info.param.Name); });

TEST(FoldFullWidthDigits, TurnsFullWidthDigitsIntoAsciiOnly)
{
    EXPECT_EQ(FoldFullWidthDigits(WideNumber), "455756");
    // These are the two ends of the range: the digit is the trail byte less 4F, so 82 4F gives 0
    // and 82 58 gives 9.
    EXPECT_EQ(FoldFullWidthDigits("\x82\x4F\x82\x58"), "09");
    // Ａ (82 60) and the characters next to ０ and ９ stay: 82 4E is no digit, 82 59 neither.
    EXPECT_EQ(FoldFullWidthDigits("\x82\x60\x82\x4E\x82\x59"), "\x82\x60\x82\x4E\x82\x59");
    // A trail byte is never taken as a lead: 88 82 4F is 亜 then "O".
    EXPECT_EQ(FoldFullWidthDigits("\x88\x82\x4F"), "\x88\x82\x4F");
}

}  // namespace
