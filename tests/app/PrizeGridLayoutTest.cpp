/*
 * Checks the arithmetic and the texts of the grid of winning numbers, without a window. The layout
 * tests give a table and a caption width and expect pixel positions; the text tests give CP932
 * rows or notes and compare the results as UTF-8. The reshape tests follow each field of a changed
 * table back to the field on screen whose text it takes, by way of the row origins. The cases
 * share no state, as each builds its own tables.
 */
#include "app/PrizeGridLayout.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Makes rows that differ only in their names; the numbers are empty strings, so a layout can
// depend only on the rows, the digits and how many numbers there are.
TPrizeTable Rows(std::size_t rows, int digits, std::size_t count)
{
    TPrizeTable table;
    for (std::size_t r = 0; r < rows; ++r)
        table.Rows.push_back({DefaultPrizeName(r + 1), digits, std::vector<std::string>(count), {}});
    return table;
}

struct TLayoutCase {
    const char* Name;
    TPrizeTable Table;
    int WidestLabel;
    // With 62 passed as the last argument, captions of 40 and 62 both give 72, and one of 80 gives
    // 90. The 2004 table keeps 72 even with 90.
    int FirstLeft;
    int BoxWidth;
    int BoxHeight;
};

std::ostream& operator<<(std::ostream& os, const TLayoutCase& c) { return os << c.Name; }

class GridLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(GridLayoutTest, PlacesTheFirstColumnAndSizesTheBox)
{
    const TGridLayout layout = TGridLayout::For(GetParam().Table, GetParam().WidestLabel, 62);
    EXPECT_EQ(layout.FirstLeft, GetParam().FirstLeft);
    EXPECT_EQ(layout.BoxWidth, GetParam().BoxWidth);
    EXPECT_EQ(layout.BoxHeight, GetParam().BoxHeight);
}

// The sums read as first left edge, 64 for each further six-digit column, 57 for the last field
// and 8 of margin; downwards 19, then 28 a row, 23 for the last field and 7. Five rows give 19 +
// 112 + 23 + 7 = 161, the least height, so the tables of one and three rows get it too.
INSTANTIATE_TEST_SUITE_P(
    Table, GridLayoutTest,
    ::testing::Values(
        // The nine slots fill the least box exactly, whatever the captions' widths.
        TLayoutCase{"The2004Table", TableOf2004({}), 90, 72, 201, 161},
        TLayoutCase{"OneNarrowRow", Rows(1, 2, 1), 40, 72, 201, 161},
        TLayoutCase{"EightRowsOfSixWideNumbers", Rows(8, 6, 6), 62, 72, 72 + 64 * 5 + 57 + 8, 19 + 28 * 7 + 23 + 7},
        TLayoutCase{"ThreeNarrowNumbers", Rows(3, 2, 3), 62, 72, 201, 161},
        TLayoutCase{"AWideCaptionPushesTheFields", Rows(3, 6, 3), 80, 90, 90 + 64 * 2 + 57 + 8, 161}),
    [](const ::testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.Name); });

TEST(GridLayout, RowsAndFieldsOfTheSlots)
{
    const TGridLayout layout = TGridLayout::For(TableOf2004({}), 0, 62);
    EXPECT_EQ(TGridLayout::LabelAt(0), (TGridPoint{8, 22}));
    EXPECT_EQ(TGridLayout::LabelAt(4), (TGridPoint{8, 22 + 4 * 28}));
    // The arguments are row, column and digits. 72 + 64 = 136, and 136 + 57 + 8 is again the box's
    // 201.
    EXPECT_EQ(layout.FieldAt(0, 1, 6), (TGridRect{136, 19, 57, 23}));   // Edit1_2
    // Two-digit fields are 37 wide and stand 42 apart: 72 + 2 * 42 = 156, and 156 + 37 + 8 = 201.
    // The top is 19 + 4 * 28 = 131.
    EXPECT_EQ(layout.FieldAt(4, 2, 2), (TGridRect{156, 131, 37, 23}));  // Edit5_3
}

struct TShortCase {
    std::string Number;
    int Digits;
    // True only for a number that has been started: an empty field gets no note, nor does one with
    // too many digits. Leading zeros count as digits, so "0050" is long enough for 4.
    bool Short;
};

class ShortNumberTest : public ::testing::TestWithParam<TShortCase> {};

TEST_P(ShortNumberTest, SaysWhenTheDigitsAreTooFew)
{
    const auto note = ShortNumberNote(GetParam().Number, GetParam().Digits);
    EXPECT_EQ(note.has_value(), GetParam().Short) << GetParam().Number;
    if (note) {
        EXPECT_EQ(Cp932ToUtf8Lossy(*note), "桁が足りません");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShortNumberTest,
                         ::testing::Values(TShortCase{"50", 4, true}, TShortCase{"5", 2, true},
                                           TShortCase{"0050", 4, false}, TShortCase{"12345", 4, false},
                                           TShortCase{"", 4, false}, TShortCase{"7", 1, false}));

}  // namespace

namespace {

// A note's tooltip: lines of at most 30 characters that give back the note
// whole, ending at a blank or a "、" near a line's end.
TEST(GridTexts, NoteTipsWrapLongNotes)
{
    const auto utf8Lines = [](std::string_view utf8) {
        std::vector<std::string> lines;
        for (const std::string& line : NoteTipLines(Utf8ToCp932Lossy(utf8)))
            lines.push_back(Cp932ToUtf8Lossy(line));
        return lines;
    };
    EXPECT_EQ(utf8Lines("寄附金付のみ"), std::vector<std::string>{"寄附金付のみ"});
    EXPECT_EQ(utf8Lines(""), std::vector<std::string>{""});
    // Thirty characters are 60 bytes in CP932, so this line stays whole only if the limit counts
    // characters and not bytes.
    const std::string thirty = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    EXPECT_EQ(utf8Lines(thirty), std::vector<std::string>{thirty});
    EXPECT_EQ(utf8Lines(thirty + "ま"), (std::vector<std::string>{thirty, "ま"}));
    // A comma in the line's last third: the line ends after it.
    EXPECT_EQ(utf8Lines("あいうえおかきくけこさしすせそたちつてとなにぬ、ねのはひふへほまみ"),
              (std::vector<std::string>{"あいうえおかきくけこさしすせそたちつてとなにぬ、", "ねのはひふへほまみ"}));
    // One early in the line is no place to end it.
    EXPECT_EQ(utf8Lines("あ、いうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま"),
              (std::vector<std::string>{"あ、いうえおかきくけこさしすせそたちつてとなにぬねのはひふへ", "ほま"}));

    // A note of 100 characters, a third of them half-width: no line too long, nothing lost.
    std::string note;
    // Every third character is half-width, from i = 0 on; of those, the ones at multiples of 21
    // are blanks, which gives the wrapping some places to break.
    for (int i = 0; i < 100; ++i)
        note += i % 3 ? "\x82\xA0" : (i % 7 ? "a" : " ");
    std::string joined;
    for (const std::string& line : NoteTipLines(note)) {
        std::size_t chars = 0;
        // Steps over two bytes from a lead byte. This holds because the note has no half-width
        // katakana, which are single bytes above 0x80.
        for (std::size_t at = 0; at < line.size(); ++chars)
            at += static_cast<unsigned char>(line[at]) >= 0x80 ? 2 : 1;
        EXPECT_LE(chars, NoteTipLineChars);
        joined += line;
    }
    EXPECT_EQ(joined, note);
    // 100 characters at 30 a line need at least four lines.
    EXPECT_GE(NoteTipLines(note).size(), 4u);
}

TEST(GridTexts, LabelsNamesAndDescriptions)
{
    const auto utf8 = [](const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); };
    const TPrizeRow special{Utf8ToCp932Lossy("特別賞"), 5, {"", "", ""}, Utf8ToCp932Lossy("寄附金付のみ")};
    const TPrizeRow second{Utf8ToCp932Lossy("２等"), 4, {""}, {}};
    EXPECT_EQ(utf8(PrizeLabelText(special)), "特別賞(下５桁):※");
    EXPECT_EQ(utf8(PrizeLabelText(second)), "２等(下４桁):");
    // The index counts from 0 and the name from 1. A row with a single number gets no ordinal, as
    // the next line shows.
    EXPECT_EQ(utf8(PrizeFieldName(special, 2)), "特別賞 3");
    EXPECT_EQ(utf8(PrizeFieldName(second, 0)), "２等");
    EXPECT_EQ(utf8(CheckedFieldDescription(smMiss, ShortNumberNote("50", 4))), "はずれ 桁が足りません");
    EXPECT_EQ(utf8(CheckedFieldDescription(smHit, std::nullopt)), "当せん");
    EXPECT_EQ(utf8(GridTitle(TableOf2004({}))), "当せん番号 （Ａ組Ｂ組共通）");
    TPrizeTable recent{{{"\x82\x50\x93\x99", 6, {"455756"}, {}}, {"\x82\x51\x93\x99", 4, {"5037"}, {}}}};
    EXPECT_EQ(utf8(GridTitle(recent)), "当せん番号 （各組共通）");
    EXPECT_FALSE(HasKumiCondition(recent));
    recent.Rows[1].Kumi.Letters = "C";
    EXPECT_EQ(utf8(GridTitle(recent)), "当せん番号");
    EXPECT_TRUE(HasKumiCondition(recent));
    // A 2004-shaped table with a 組 condition is no longer the 2004 set.
    TPrizeTable conditioned = TableOf2004({});
    // One condition on one row is enough to change the title, whether it is a letter, as above, or
    // a last digit.
    conditioned.Rows[4].Kumi.LastDigit = 3;
    EXPECT_EQ(utf8(GridTitle(conditioned)), "当せん番号");
}

}  // namespace

namespace {

struct TReshapeCase {
    const char* Name;
    std::vector<std::size_t> NewCounts;  // numbers of each row of the new shape
    // For each new row, the index of the shown row it came from, or none for an added row.
    TRowOrigins Origins;
    // How many fields each shown row has, in the old order; a source must lie within these.
    std::vector<std::size_t> ShownCounts;
    // One entry for each field of the new shape: the shown row and field to copy from, or none for
    // a field that starts empty.
    std::vector<std::vector<std::optional<TFieldSource>>> Sources;
};

std::ostream& operator<<(std::ostream& os, const TReshapeCase& c) { return os << c.Name; }

class ReshapeTest : public ::testing::TestWithParam<TReshapeCase> {};

TEST_P(ReshapeTest, EachFieldTakesTheTextOfItsOrigin)
{
    const TReshapeCase& c = GetParam();
    TPrizeTable shape;
    for (std::size_t r = 0; r < c.NewCounts.size(); ++r)
        shape.Rows.push_back({DefaultPrizeName(r + 1), 6, std::vector<std::string>(c.NewCounts[r]), {}});
    EXPECT_EQ(ReshapedFieldSources(shape, c.Origins, c.ShownCounts), c.Sources);
}

constexpr std::nullopt_t None = std::nullopt;

// In "rows swapped" the new row 0 has origin 1, so its one field takes {1, 0}, and the new row 1
// takes both fields of old row 0. An origin that is absent or out of range gives empty fields
// instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReshapeTest,
    ::testing::Values(
        TReshapeCase{"unchanged", {2, 1}, {0, 1}, {2, 1}, {{TFieldSource{0, 0}, TFieldSource{0, 1}}, {TFieldSource{1, 0}}}},
        TReshapeCase{"rows swapped", {1, 2}, {1, 0}, {2, 1}, {{TFieldSource{1, 0}}, {TFieldSource{0, 0}, TFieldSource{0, 1}}}},
        TReshapeCase{"a new row starts empty", {1, 2}, {0, std::nullopt}, {1}, {{TFieldSource{0, 0}}, {None, None}}},
        TReshapeCase{"more numbers than the origin had", {3}, {0}, {1}, {{TFieldSource{0, 0}, None, None}}},
        TReshapeCase{"fewer numbers keep the first", {1}, {0}, {3}, {{TFieldSource{0, 0}}}},
        TReshapeCase{"origins shorter than the shape", {1, 1}, {0}, {1}, {{TFieldSource{0, 0}}, {None}}},
        TReshapeCase{"an origin past the rows shown", {1}, {4}, {1}, {{None}}},
        TReshapeCase{"nothing shown", {2}, {std::nullopt}, {}, {{None, None}}}));

} // namespace
