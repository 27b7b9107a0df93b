/*
 * Checks how a prize table travels between memory and an INI-style file, mostly by comparing exact
 * bytes. The tests put bytes or a table into a temporary folder, call the load, plan and store
 * functions on it, then look at the result both as a table and as raw file content. Two views of
 * the same data run through them: rows in numbered Prize sections, and nine fixed keys that a save
 * derives from those rows by digit width. The later groups cover what a save must leave alone: the
 * file's own encoding, lines that no row was read from, hand-typed values that were not edited,
 * and changes made by another program. Refused tables must leave the file as it was.
 */
#include "store/WinningNumberFile.h"

#include "TempFolder.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Japanese text is spelled as CP932 bytes, so comparisons with file content do not depend on the
// source encoding. The second byte here, 5C, is also the ASCII backslash, which code that scans
// single bytes could mistake for one.
const std::string Kousei = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素
const std::string Header = "[" + Kousei + "]\r\n";
const std::string First = "\x82\x50\x93\x99";   // １等
const std::string Second = "\x82\x51\x93\x99";  // ２等
const std::string Third = "\x82\x52\x93\x99";   // ３等
const std::string Tokubetsu = "\x93\xC1\x95\xCA\x8F\xDC";  // 特別賞
// The start of an error about one section; InvalidTable adds the section name and "]: " to it.
const std::string SectionWord = "\x83\x5A\x83\x4E\x83\x56\x83\x87\x83\x93 [";  // セクション [

// The slots follow the order of the keys in NineKeys, not the order of the prizes: index 5 is
// Fifth1 ("411") and comes before the three Fourth keys at 6 to 8. By index the widths are 6, 6,
// 5, 4, 4, 3, 2, 2, 2.
const TWinningNumbers Set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

// The nine keys as SaveWinningNumbers writes them into a new file.
std::string NineKeys(const TWinningNumbers& n)
{
    // A slot without a number still gets its key with an empty value, so a new file has nine lines
    // whatever the table holds.
    return Header + "First1=" + n[0] + "\r\nFirst2=" + n[1] + "\r\nSecond=" + n[2] +
           "\r\nThird1=" + n[3] + "\r\nThird2=" + n[4] + "\r\nFifth1=" + n[5] +
           "\r\nFourth1=" + n[6] + "\r\nFourth2=" + n[7] + "\r\nFourth3=" + n[8] + "\r\n";
}

// A valid table with one six-digit, one four-digit and three two-digit numbers. RefusedTable
// relies on it being valid, since each case there breaks it in one way.
TPrizeTable Table2026()
{
    // Each row gives its name, digit width, numbers and note, in that order.
    return {{{First, 6, {"455756"}, {}}, {Second, 4, {"5037"}, {}}, {Third, 2, {"73", "44", "84"}, {}}}};
}

// Path and Host name the same file, once as CP932 text for the store functions and once as a
// filesystem path for direct access. Folder has to stay the first member, because members are
// initialized in order of declaration and the other two are built from it. No file exists there
// until a test makes one.
class PrizeTableFile : public testing::Test {
protected:
    TTempFolder Folder;
    const std::string Path = Folder.Cp932("set.dat");
    const fs::path Host = Folder.Host("set.dat");
};

TEST_F(PrizeTableFile, WritesRowsAfterTheNineKeys)
{
    ASSERT_TRUE(SavePrizeTable(Path, Table2026()));
    // The nine keys are filled by width: 455756 goes to First1, 5037 to Third1 and the three
    // two-digit numbers to the Fourth keys. Second and Fifth1 stay empty, as no row has five or
    // three digits.
    EXPECT_EQ(ReadBytes(Host),
              NineKeys({"455756", "", "", "5037", "", "", "73", "44", "84"}) +
                  "[Prize1]\r\nName=" + First + "\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n"
                  "[Prize2]\r\nName=" + Second + "\r\nDigits=4\r\nCount=1\r\nNumber1=5037\r\n"
                  "[Prize3]\r\nName=" + Third + "\r\nDigits=2\r\nCount=3\r\nNumber1=73\r\n"
                  "Number2=44\r\nNumber3=84\r\n");
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Table, Table2026());
    EXPECT_EQ(loaded.Error, std::nullopt);
    EXPECT_EQ(loaded.Fault, TStoreFault::None);
}

// A table to save and the nine slots expected from it, in the index order of Set2004.
struct WidthCase {
    const char* name;
    TPrizeTable table;
    TWinningNumbers nine;
};

// Lets GoogleTest print a failing case by its name instead of dumping the bytes of the object.
std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class NineKeysByWidth : public PrizeTableFile, public testing::WithParamInterface<WidthCase> {};

TEST_P(NineKeysByWidth, HoldWhatAReaderOfNineKeysCanWin)
{
    // One save is read back in two ways: the nine keys may lose numbers that have no slot, while
    // the rows must come back complete.
    ASSERT_TRUE(SavePrizeTable(Path, GetParam().table));
    EXPECT_EQ(LoadWinningNumbers(Path), GetParam().nine);
    EXPECT_EQ(LoadPrizeTable(Path).Table, GetParam().table);
}

// In Of2014To2015 the first prize has five digits, so 12345 lands in Second and both First slots
// stay empty. In WithSpecialPrize the empty five-digit number uses up the single Second slot, so
// 22222 and 33333 find none; 4444 and 5555 fill Third1 and Third2, and 6666 is left over. The
// names become parts of test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NineKeysByWidth,
    testing::Values(
        WidthCase{"Of2004", TableOf2004(Set2004), Set2004},
        WidthCase{"Of2014To2015",
                  {{{First, 5, {"12345"}, {}}, {Second, 4, {"2345"}, {}}, {Third, 2, {"45", "67"}, {}}}},
                  {"", "", "12345", "2345", "", "", "45", "67", ""}},
        WidthCase{"Of2016To2018",
                  {{{First, 6, {"123456"}, {}}, {Second, 4, {"3456"}, {}}, {Third, 2, {"56", "78"}, {}}}},
                  {"123456", "", "", "3456", "", "", "56", "78", ""}},
        WidthCase{"Of2019On",
                  {{{First, 6, {"123456"}, {}},
                   {Second, 4, {"3456"}, {}},
                   {Third, 2, {"56", "78", "90"}, {}}}},
                  {"123456", "", "", "3456", "", "", "56", "78", "90"}},
        // An empty number takes its slot too; numbers past the free slots and
        // rows of one digit have none.
        WidthCase{"WithSpecialPrize",
                  {{{First, 6, {"111111"}, {}},
                   {Tokubetsu, 5, {"", "22222", "33333"}, "A"},
                   {Second, 4, {"4444", "5555", "6666"}, {}},
                   {"\x82\x56\x93\x99", 1, {"7"}, {}}}},
                  {"111111", "", "", "4444", "5555", "", "", "", ""}}),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(PrizeTableFile, Writes2004ShapeAsTheNineKeysAlone)
{
    const std::string byNine = Folder.Cp932("nine.dat");
    ASSERT_TRUE(SavePrizeTable(Path, TableOf2004(Set2004)));
    ASSERT_TRUE(SaveWinningNumbers(byNine, Set2004));
    // The two save functions are compared with each other first, then with a fixed text, so an
    // error common to both would still show.
    EXPECT_EQ(ReadBytes(Host), ReadBytes(Folder.Host("nine.dat")));
    EXPECT_EQ(ReadBytes(Host), NineKeys(Set2004));
}

TEST_F(PrizeTableFile, Writing2004ShapeOverNineKeysKeepsPrizeSectionsThatAreNoRows)
{
    // No "Digits" in "Prize1": the file is one of nine keys, and its Prize
    // sections are lines of the user's, which a save of nine keys keeps.
    for (const std::string rest : {"[Prize1]\r\nNote=mine\r\n", "[Prize2]\r\nDigits=2\r\n"}) {
        // Both files start from the same bytes, so any difference afterwards comes from the save
        // functions. In the second case "Prize2" does have "Digits", but without a "Prize1" row
        // before it the table never begins.
        WriteBytes(Host, Header + "First1=455756\r\n" + rest);
        WriteBytes(Folder.Host("nine.dat"), Header + "First1=455756\r\n" + rest);
        ASSERT_TRUE(SavePrizeTable(Path, TableOf2004(Set2004)));
        ASSERT_TRUE(SaveWinningNumbers(Folder.Cp932("nine.dat"), Set2004));
        EXPECT_EQ(ReadBytes(Host), ReadBytes(Folder.Host("nine.dat"))) << rest;
        EXPECT_TRUE(ReadBytes(Host).ends_with(rest)) << rest;
    }
}

TEST_F(PrizeTableFile, Writing2004ShapeOverATableRemovesWhatTheRowsWereReadFrom)
{
    // The keys the rows were read from go, and a section left empty with
    // them; sections after the gap (in any letter case), keys that no row
    // read and names that no row has stay, as do all other lines.
    WriteBytes(Host, "; by hand\r\n[Prize1]\r\nDigits=6\r\nNumber1=1\r\n\r\n" + Header +
                         "First1=455756\r\n[prize2]\r\nNote=old\r\n[Other]\r\nx=1\r\n"
                         "[Prize01]\r\nDigits=2\r\n[PRIZE7]\r\nDigits=2\r\n[Prize0]\r\ny=2\r\n"
                         "[ Prize12 ]\r\nDigits=3");
    // Just "Prize1" was read as a row here, because "[prize2]" has no "Digits" and ends the table.
    // Its two keys go, then its heading and the blank line that followed them.
    ASSERT_TRUE(SavePrizeTable(Path, TableOf2004(Set2004)));
    // First1 is changed where it stands and the eight absent keys follow it inside the same
    // section. The last line had no line end and still has none.
    EXPECT_EQ(ReadBytes(Host), "; by hand\r\n" + Header +
                                   "First1=834131\r\nFirst2=\r\nSecond=24826\r\nThird1=4332\r\n"
                                   "Third2=7237\r\nFifth1=411\r\nFourth1=10\r\nFourth2=43\r\n"
                                   "Fourth3=83\r\n[prize2]\r\nNote=old\r\n[Other]\r\nx=1\r\n"
                                   "[Prize01]\r\nDigits=2\r\n[PRIZE7]\r\nDigits=2\r\n"
                                   "[Prize0]\r\ny=2\r\n[ Prize12 ]\r\nDigits=3");
    // With "Prize1" gone the file reads as nine keys again, although "[PRIZE7]" still holds a
    // "Digits" key.
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Table, TableOf2004(Set2004));
    EXPECT_EQ(loaded.Error, std::nullopt);
}

TEST_F(PrizeTableFile, WritingASmallerTableLeavesNoStaleRow)
{
    // The first save leaves something of each kind to clean up: a fourth row, a note on the second
    // row and a fourth number in the third row.
    TPrizeTable big = Table2026();
    big.Rows.push_back({Tokubetsu, 5, {"11111", "22222", "33333"}, "A"});
    big.Rows[1].Note = "old note";
    big.Rows[2].Numbers.push_back("55");
    ASSERT_TRUE(SavePrizeTable(Path, big));

    TPrizeTable small = Table2026();
    small.Rows.pop_back();
    ASSERT_TRUE(SavePrizeTable(Path, small));
    EXPECT_EQ(LoadPrizeTable(Path).Table, small);
    // The nine keys must shrink as well: without the two-digit row the three Fourth slots are
    // written empty.
    EXPECT_EQ(LoadWinningNumbers(Path),
              (TWinningNumbers{"455756", "", "", "5037", "", "", "", "", ""}));
    // A leftover "Prize3" without "Digits" would not show in a load, since it would merely end the
    // table, so the bytes are searched too.
    const std::string bytes = ReadBytes(Host);
    EXPECT_EQ(bytes.find("Prize3"), std::string::npos);
    EXPECT_EQ(bytes.find("old note"), std::string::npos);
}

TEST_F(PrizeTableFile, KeepsTheFilesEncodingAndOtherLines)
{
    // A byte order mark marks the file as UTF-8, and its one section has nothing to do with
    // prizes. The save must add its own sections after these lines and convert the CP932 row names
    // to UTF-8.
    const std::string before = "\xEF\xBB\xBF[Data]\r\nFile=\xE3\x81\x82\r\n";
    WriteBytes(Host, before);
    ASSERT_TRUE(SavePrizeTable(Path, Table2026()));
    const std::string bytes = ReadBytes(Host);
    EXPECT_TRUE(bytes.starts_with(before)) << bytes;
    EXPECT_NE(bytes.find("Name=\xEF\xBC\x91\xE7\xAD\x89\r\n"), std::string::npos);  // １等 in UTF-8
    EXPECT_EQ(LoadPrizeTable(Path).Table, Table2026());
}

// UTF-8 and UTF-16 files keep their own text where a value did not change,
// though the table shows it with "?" for what CP932 lacks; a changed value
// is written as it is.
std::string Utf16Le(const std::u16string& text)
{
    // FF FE is the little-endian byte order mark, and each unit follows with its low byte first:
    // U+D55C becomes 5C D5. The emoji U+1F600 is two units, D83D and DE00, and becomes 3D D8 00
    // DE.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct TOwnTextCase {
    const char* Name;
    std::string Bytes;  // a table as a save writes it, with Hangul and an emoji
};

// The same text as in the UTF-8 case below, so one set of expectations serves both; change them
// together. First1 repeats the row's number and the other keys are empty because that is what a
// save derives from this row, otherwise an unedited save would not give the same bytes. It must be
// defined before OwnTextCases, whose initializer reads it.
const std::u16string OwnTextRows =
    u"[\u69CB\u6210\u8981\u7D20]\r\nFirst1=455756\r\nFirst2=\r\nSecond=\r\nThird1=\r\nThird2=\r\n"
    u"Fifth1=\r\nFourth1=\r\nFourth2=\r\nFourth3=\r\n"
    u"[Prize1]\r\nName=\uD55C\uC815\uD310\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n"
    u"Note=\uCE74\uB4DC \U0001F600\r\n";

const TOwnTextCase OwnTextCases[] = {
    {"Utf8WithMark",
     "\xEF\xBB\xBF[\xE6\xA7\x8B\xE6\x88\x90\xE8\xA6\x81\xE7\xB4\xA0]\r\nFirst1=455756\r\nFirst2=\r\n"
     "Second=\r\nThird1=\r\nThird2=\r\nFifth1=\r\nFourth1=\r\nFourth2=\r\nFourth3=\r\n"
     "[Prize1]\r\nName=\xED\x95\x9C\xEC\xA0\x95\xED\x8C\x90\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n"
     "Note=\xEC\xB9\xB4\xEB\x93\x9C \xF0\x9F\x98\x80\r\n"},
    {"Utf16", Utf16Le(OwnTextRows)},
};

class OwnText : public PrizeTableFile, public testing::WithParamInterface<TOwnTextCase> {};

TEST_P(OwnText, StaysForUnchangedValues)
{
    // Neither the Hangul name nor the note can be held in CP932, so the loaded table is a lossy
    // view of this file.
    WriteBytes(Host, GetParam().Bytes);
    TLoadedTable loaded = LoadPrizeTable(Path);
    // The message after the stream operator is evaluated only when the assertion fails, which is
    // when Error holds a value, so the dereference is valid.
    ASSERT_FALSE(loaded.Error) << *loaded.Error;
    ASSERT_EQ(loaded.Table.Rows.size(), 1u);
    // One "?" for each of the three Hangul syllables.
    EXPECT_EQ(loaded.Table.Rows[0].Name, "???");
    // The platform's own stand-ins: one "?" for the emoji here, two (one a unit) on Windows.
    EXPECT_EQ(loaded.Table.Rows[0].Note, Utf8ToCp932Lossy("\xEC\xB9\xB4\xEB\x93\x9C \xF0\x9F\x98\x80"));

    ASSERT_EQ(StorePrizeTable(Path, loaded.Table), TStoreFault::None);
    EXPECT_EQ(ReadBytes(Host), GetParam().Bytes);

    // A value changed in the window is the window's text.
    loaded.Table.Rows[0].Note = "new";
    // With just the note edited, the section is rewritten in part: the new note goes in while the
    // name beside it keeps the file's Hangul.
    ASSERT_EQ(StorePrizeTable(Path, loaded.Table), TStoreFault::None);
    const TLoadedTable again = LoadPrizeTable(Path);
    EXPECT_EQ(again.Table.Rows[0].Note, "new");
    EXPECT_EQ(again.Table.Rows[0].Name, "???");
    const std::string bytes = ReadBytes(Host);
    EXPECT_NE(bytes.find(GetParam().Bytes.starts_with("\xFF\xFE") ? std::string("\x5C\xD5", 2)
                                                                  : std::string("\xED\x95\x9C")),
              std::string::npos);
}

// A changed value that the file's encoding cannot hold is refused with its key named.
TEST_P(OwnText, ChangedValueTheEncodingCannotHoldIsNamed)
{
    WriteBytes(Host, GetParam().Bytes);
    TPrizeTable table = LoadPrizeTable(Path).Table;
    table.Rows[0].Note = "\xED\x40";  // reads back from Unicode as FA 5C, another text
    std::string field;
    // Passing std::nullopt for the expected bytes sets no condition on the file's present content,
    // so the refusal comes from the text alone.
    EXPECT_EQ(StorePrizeTableOver(Path, table, std::nullopt, &field), TStoreFault::NotInFileEncoding);
    EXPECT_EQ(field, "[Prize1] Note");
    EXPECT_EQ(ReadBytes(Host), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(Encodings, OwnText, testing::ValuesIn(OwnTextCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A save of the table as it was loaded removes only what it read and writes
// again: each file below comes back byte for byte, though it holds lines that
// no row was read from.
struct TKeptLinesCase {
    const char* Name;
    std::string Rows;  // after the nine keys of the 2026 table's first row
    std::vector<std::string> Ignored;  // rows the load names as left out
};

// Both end with a line break, so they can be joined or followed by further keys. Row1 followed by
// Row3 leaves a gap, as there is no "Prize2".
const std::string Row1 = "[Prize1]\r\nName=x\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n";
const std::string Row3 = "[Prize3]\r\nName=z\r\nDigits=2\r\nCount=1\r\nNumber1=73\r\n";

// Each case loads as exactly one row. After a gap "Prize3" is reported as ignored, while a second
// "[Prize1]" and numbers past Count=1 are kept without a report. In the last case a lone carriage
// return stands inside the name, and it must not be taken for the end of the line.
const TKeptLinesCase KeptLinesCases[] = {
    {"RowAfterAGap", Row1 + Row3, {"Prize3"}},
    {"SecondSectionOfAName", Row1 + "[Prize1]\r\nName=y\r\nDigits=4\r\nCount=1\r\nNumber1=5037\r\n", {}},
    {"NumbersBeyondTheCount", Row1 + "Number2=111111\r\nNumber3=222222\r\n", {}},
    {"CommentAndUnknownKey", Row1 + "; mine\r\nMemo=keep me\r\n", {}},
    {"NameWithACarriageReturn", "[Prize1]\r\nName=ab\rcd\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n", {}},
};

class KeptLines : public PrizeTableFile, public testing::WithParamInterface<TKeptLinesCase> {};

TEST_P(KeptLines, StayThroughASaveOfTheLoadedTable)
{
    // The nine keys already agree with the row, 455756 in First1 and nothing else. If they
    // differed, the save would bring them into line and the byte comparison would fail.
    const std::string bytes = NineKeys({"455756", "", "", "", "", "", "", "", ""}) + GetParam().Rows;
    WriteBytes(Host, bytes);
    const TLoadedTable loaded = LoadPrizeTable(Path);
    ASSERT_FALSE(loaded.Error) << *loaded.Error;
    ASSERT_EQ(loaded.Table.Rows.size(), 1u);
    EXPECT_EQ(loaded.IgnoredRows, GetParam().Ignored);

    // The plan returns the bytes it was made from. Handing them to the store ties the save to that
    // content, so a file changed in between is refused.
    const TPrizeTableSavePlan plan = PlanPrizeTableSave(Path, loaded.Table);
    EXPECT_EQ(plan.Fault, TStoreFault::None);
    EXPECT_EQ(plan.FileBytes, bytes);
    EXPECT_TRUE(plan.RowsReadOtherwise.empty());
    ASSERT_EQ(StorePrizeTableOver(Path, loaded.Table, plan.FileBytes), TStoreFault::None);
    EXPECT_EQ(ReadBytes(Host), bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeptLines, testing::ValuesIn(KeptLinesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A second row written before a kept "Prize3" makes the next read reach it:
// the plan names it, and the save goes on only over the bytes it was made for.
TEST_F(PrizeTableFile, SaveThatMakesAKeptSectionARowIsPlannedAndConditional)
{
    const std::string bytes = NineKeys({"455756", "", "", "", "", "", "", "", ""}) + Row1 + Row3;
    WriteBytes(Host, bytes);
    TPrizeTable table = LoadPrizeTable(Path).Table;
    // The new row is written as "Prize2" and closes the gap, so the "Prize3" that the load had
    // ignored will be read as the third row.
    table.Rows.push_back({Second, 4, {"5037"}, {}});

    const TPrizeTableSavePlan plan = PlanPrizeTableSave(Path, table);
    EXPECT_EQ(plan.RowsReadOtherwise, std::vector<std::string>{"Prize3"});
    // One extra ";" is enough for the expected bytes to differ from the file, and the store then
    // returns FileChanged without writing.
    EXPECT_EQ(StorePrizeTableOver(Path, table, plan.FileBytes + ";"), TStoreFault::FileChanged);
    EXPECT_EQ(ReadBytes(Host), bytes);

    ASSERT_EQ(StorePrizeTableOver(Path, table, plan.FileBytes), TStoreFault::None);
    const TLoadedTable saved = LoadPrizeTable(Path);
    ASSERT_EQ(saved.Table.Rows.size(), 3u);
    // This row was not in the table that was saved; 73 comes from the kept section.
    EXPECT_EQ(saved.Table.Rows[2].Numbers, std::vector<std::string>{"73"});
    // Once the third row is part of the loaded table, saving it again changes nothing about what
    // is read, so the plan has no rows to name.
    EXPECT_EQ(PlanPrizeTableSave(Path, saved.Table).Fault, TStoreFault::None);
    EXPECT_TRUE(PlanPrizeTableSave(Path, saved.Table).RowsReadOtherwise.empty());
}

TEST_F(PrizeTableFile, ReadsWhatTheKeysLeaveOut)
{
    // No Count: one number; no Name or an empty one: "N等"; a Count beyond
    // the NumberK keys: empty numbers; names matched in any letter case.
    WriteBytes(Host, "[PRIZE1]\r\ndigits=5\r\nnumber1=12345\r\n"
                     "[Prize2]\r\nName=\r\nDigits=3\r\nCount=3\r\nNumber2=456\r\nNumber9=9\r\n"
                     "[Prize3]\r\nName=\"" + Tokubetsu + " \"\r\nDigits=2\r\nCount=1\r\n"
                     "Number1=77\r\nNumber2=88\r\nNote=A" + Kousei + "\r\n");
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Error, std::nullopt);
    // In the second row Count=3 asks for Number1 to Number3, of which Number2 alone exists, giving
    // an empty, 456 and an empty number; Number9 is past the count. In the third the quotes are
    // removed but the space inside them stays, and Number2=88 is not read because Count is 1.
    EXPECT_EQ(loaded.Table, (TPrizeTable{{{First, 5, {"12345"}, {}},
                                         {Second, 3, {"", "456", ""}, {}},
                                         {Tokubetsu + " ", 2, {"77"}, "A" + Kousei}}}));
}

TEST_F(PrizeTableFile, EndsTheTableAtAGap)
{
    // "Prize2" lacks "Digits" and ends the table. The widths 99 and 0 in the later sections would
    // be errors in a row that is read, so the absent Error shows that they are not even checked.
    WriteBytes(Host, "[Prize1]\r\nDigits=2\r\nNumber1=1\r\n[Prize2]\r\nName=x\r\nCount=1\r\n"
                     "[Prize3]\r\nDigits=99\r\n[Prize9]\r\nDigits=0\r\n");
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Error, std::nullopt);
    EXPECT_EQ(loaded.Table, (TPrizeTable{{{First, 2, {"1"}, {}}}}));
}

TEST_F(PrizeTableFile, ReadsAFileWithoutRowsAsTheNineKeys)
{
    // A "Prize1" without "Digits" is no row.
    const std::string bytes = Header + "Fifth1=90411\r\nFourth1=7\r\n[Prize1]\r\nName=x\r\n"
                                       "Count=2\r\n[Prize2]\r\nDigits=2\r\n";
    WriteBytes(Host, bytes);
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Error, std::nullopt);
    // "Prize2" has "Digits" but is never reached, because the table has to start at "Prize1".
    EXPECT_EQ(loaded.Table, TableOf2004(LoadWinningNumbers(Path)));
    // Row 3 of the 2004 table holds Fifth1, a three-digit prize. The five digits are loaded as
    // they stand, not cut to the width.
    EXPECT_EQ(loaded.Table.Rows[3].Numbers, std::vector<std::string>{"90411"});
}

TEST_F(PrizeTableFile, ReadsNoFileAsAnEmpty2004Table)
{
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Table, TableOf2004({}));
    EXPECT_EQ(loaded.Error, std::nullopt);
    // A folder under the file's name cannot be read as a file, and the load still has to give the
    // empty table.
    fs::create_directory(Host);
    EXPECT_EQ(LoadPrizeTable(Path).Table, TableOf2004({}));
}

struct BadCase {
    const char* name;
    std::string rows;      // the Prize sections
    std::string section;   // the one Error names
    std::string problem;   // the Error's end, when one is given
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

// A row section of Name, Digits, Count and the numbers as given.
std::string Row(int n, const std::string& digits, const std::string& count = "1",
                const std::string& name = "x")
{
    // The text ends inside its section, so a case can append a line such as "Note=..." and have it
    // belong to this row.
    return "[Prize" + std::to_string(n) + "]\r\nName=" + name + "\r\nDigits=" + digits +
           "\r\nCount=" + count + "\r\nNumber1=1\r\n";
}

// As many rows as a table may have, so that one more section is what breaks the limit.
std::string EightRows()
{
    std::string rows;
    for (int n = 1; n <= 8; ++n)
        rows += Row(n, "2");
    return rows;
}

// 桁数 (Digits) が整数ではありません。
const std::string DigitsNotWhole =
    "\x8C\x85\x90\x94 (Digits) \x82\xAA\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC"
    "\x82\xB9\x82\xF1\x81\x42";
// 番号の数 (Count) が整数ではありません。
const std::string CountNotWhole =
    "\x94\xD4\x8D\x86\x82\xCC\x90\x94 (Count) \x82\xAA\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0"
    "\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// 桁数は１～６にしてください。
const std::string DigitsOutOfRange =
    "\x8C\x85\x90\x94\x82\xCD\x82\x50\x81\x60\x82\x55\x82\xC9\x82\xB5\x82\xC4\x82\xAD\x82\xBE"
    "\x82\xB3\x82\xA2\x81\x42";
// 等級は８つまでです。
const std::string TooManyRows =
    "\x93\x99\x8B\x89\x82\xCD\x82\x57\x82\xC2\x82\xDC\x82\xC5\x82\xC5\x82\xB7\x81\x42";

// " の値に NUL 文字があります。"
const std::string HoldsNul =
    " \x82\xCC\x92\x6C\x82\xC9 NUL \x95\xB6\x8E\x9A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42";

class InvalidTable : public PrizeTableFile, public testing::WithParamInterface<BadCase> {};

TEST_P(InvalidTable, GivesAnErrorAndTheNineKeys)
{
    // The nine keys come before the faulty rows and are valid on their own, which makes them the
    // table the load falls back to.
    WriteBytes(Host, NineKeys(Set2004) + GetParam().rows);
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Table, TableOf2004(Set2004));
    // This has to be an ASSERT, since the lines below dereference Error.
    ASSERT_TRUE(loaded.Error);
    EXPECT_EQ(loaded.Fault, TStoreFault::InvalidTable);
    // For a fault in "Prize2" the message starts with the section word, then "[Prize2]: ". Cases
    // with an empty problem are checked up to this point only.
    const std::string start = SectionWord + GetParam().section + "]: ";
    EXPECT_TRUE(loaded.Error->starts_with(start)) << *loaded.Error;
    if (!GetParam().problem.empty()) {
        EXPECT_EQ(*loaded.Error, start + GetParam().problem);
    }
}

// A number too long for an integer type still counts as whole, so "DigitsHuge" is out of range
// rather than not a number. 4294967297 is 2 to the 32nd plus 1 and would wrap to a valid count of
// 1 in 32 bits. A full-width digit is refused in "Digits", although prize numbers do accept them.
// When several rows are bad the earliest is named: a NUL in the note of "Prize1" wins over
// Digits=9 in "Prize2". The s suffix keeps the bytes after a NUL, which a plain literal would
// lose.
INSTANTIATE_TEST_SUITE_P(
    Rows, InvalidTable,
    testing::Values(
        BadCase{"DigitsNotANumber", Row(1, "2") + Row(2, "abc"), "Prize2", DigitsNotWhole},
        BadCase{"DigitsEmpty", Row(1, ""), "Prize1", DigitsNotWhole},
        BadCase{"DigitsWithAPoint", Row(1, "6.0"), "Prize1", DigitsNotWhole},
        BadCase{"DigitsNegative", Row(1, "-1"), "Prize1", DigitsNotWhole},
        BadCase{"DigitsFullWidth", Row(1, "\x82\x55"), "Prize1", DigitsNotWhole},
        BadCase{"DigitsZero", Row(1, "0"), "Prize1", DigitsOutOfRange},
        BadCase{"DigitsSeven", Row(1, "2") + Row(2, "2") + Row(3, "7"), "Prize3", DigitsOutOfRange},
        BadCase{"DigitsHuge", Row(1, "99999999999999999999"), "Prize1", DigitsOutOfRange},
        BadCase{"CountNotANumber", Row(1, "2", "1e3"), "Prize1", CountNotWhole},
        BadCase{"CountEmpty", Row(1, "2", ""), "Prize1", CountNotWhole},
        BadCase{"CountZero", Row(1, "2", "0"), "Prize1", ""},
        BadCase{"CountSeven", Row(1, "2", "7"), "Prize1", ""},
        BadCase{"CountHuge", Row(1, "2", "4294967297"), "Prize1", ""},
        BadCase{"NameOf17Bytes", Row(1, "2", "1", std::string(17, 'n')), "Prize1", ""},
        BadCase{"NameOf1023Bytes", Row(1, "2") + Row(2, "2", "1", std::string(1023, 'n')),
                "Prize2", ""},
        BadCase{"NoteOf201Bytes", Row(1, "2") + "Note=" + std::string(201, 'n') + "\r\n", "Prize1", ""},
        // Read cut to 1023 bytes: still too long, never taken cut.
        BadCase{"NoteOf2000Bytes", Row(1, "2") + Row(2, "2") + "Note=" + std::string(2000, 'n') + "\r\n",
                "Prize2", ""},
        BadCase{"NinthRow", EightRows() + Row(9, "2"), "Prize9", TooManyRows},
        BadCase{"FirstBadRowNamed", Row(1, "2") + Row(2, "x") + Row(3, "9"), "Prize2",
                DigitsNotWhole},
        // A read ends a value at a NUL: the key is named, no number is taken cut.
        BadCase{"NulInANumber", "[Prize1]\r\nName=x\r\nDigits=6\r\nCount=1\r\nNumber1=12\0 3456\r\n"s,
                "Prize1", "Number1" + HoldsNul},
        BadCase{"NulInALaterName", Row(1, "2") + "[Prize2]\r\nName=a\0b\r\nDigits=2\r\nNumber1=1\r\n"s,
                "Prize2", "Name" + HoldsNul},
        BadCase{"NulInANote", Row(1, "2") + "Note=\0\r\n"s, "Prize1", "Note" + HoldsNul},
        BadCase{"NulBeforeALaterLimit", Row(1, "2") + "Note=n\0\r\n"s + Row(2, "9"), "Prize1",
                "Note" + HoldsNul}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(PrizeTableFile, TakesTheLargestTable)
{
    // Each limit is reached at once: rows, name length, width, numbers in a row and note length.
    // The loop that follows overwrites a note two bytes at a time, so MaxPrizeNoteBytes has to be
    // even; with an odd limit the last replacement would make the note one byte too long.
    TPrizeTable table{std::vector<TPrizeRow>(MaxPrizeRows, TPrizeRow{std::string(16, 'n'), 6,
                                              std::vector<std::string>(MaxRowNumbers, "123456"),
                                              std::string(MaxPrizeNoteBytes, 'a')})};
    // A note of whole double-byte characters up to the limit: 特 repeated.
    for (std::size_t i = 0; i < MaxPrizeNoteBytes; i += 2)
        table.Rows[3].Note.replace(i, 2, "\x93\xC1");
    // The very last number differs from the others, so a load that stopped early or repeated an
    // earlier value would be noticed. Index 7 needs a limit of at least eight rows.
    table.Rows[7].Numbers.back() = "654321";
    ASSERT_TRUE(SavePrizeTable(Path, table));
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Error, std::nullopt);
    EXPECT_EQ(loaded.Table, table);
    // The second number of the first row fills First2, the other six-digit slot.
    EXPECT_EQ(LoadWinningNumbers(Path)[1], "123456");
}

// The change is a plain function pointer, so the lambdas in the cases cannot capture anything.
struct RefusedCase {
    const char* name;
    void (*change)(TPrizeTable&);
    TStoreFault fault;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

class RefusedTable : public PrizeTableFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTable, IsNotSaved)
{
    TPrizeTable table = Table2026();
    GetParam().change(table);
    // Without a file the refused save must not leave one behind, not even an empty one.
    EXPECT_FALSE(SavePrizeTable(Path, table));
    EXPECT_FALSE(fs::exists(Host));

    // An existing file with a row of its own must come through the refusal byte for byte, so the
    // table has to be checked before anything is written.
    const std::string before = NineKeys(Set2004) + "[Prize1]\r\nDigits=2\r\n";
    WriteBytes(Host, before);
    EXPECT_EQ(StorePrizeTable(Path, table), GetParam().fault);
    EXPECT_EQ(ReadBytes(Host), before);
}

// Breaking a limit on rows, widths, counts or lengths gives InvalidTable. Text that would not
// survive as one value on a line, with a line break or a NUL in it, gives UnstorableText.
INSTANTIATE_TEST_SUITE_P(
    Tables, RefusedTable,
    testing::Values(
        RefusedCase{"NoRows", [](TPrizeTable& t) { t.Rows.clear(); }, TStoreFault::InvalidTable},
        RefusedCase{"NinthRow", [](TPrizeTable& t) { t.Rows.resize(9, t.Rows[0]); }, TStoreFault::InvalidTable},
        RefusedCase{"SevenDigits", [](TPrizeTable& t) { t.Rows[1].Digits = 7; }, TStoreFault::InvalidTable},
        RefusedCase{"NoNumbers", [](TPrizeTable& t) { t.Rows[2].Numbers.clear(); }, TStoreFault::InvalidTable},
        RefusedCase{"LongName", [](TPrizeTable& t) { t.Rows[0].Name = std::string(17, 'n'); },
                    TStoreFault::InvalidTable},
        RefusedCase{"NoteOf1024Bytes", [](TPrizeTable& t) { t.Rows[2].Note = std::string(1024, 'n'); },
                    TStoreFault::InvalidTable},
        RefusedCase{"NoteOverTheLimit",
                    [](TPrizeTable& t) { t.Rows[0].Note = std::string(MaxPrizeNoteBytes + 1, 'n'); },
                    TStoreFault::InvalidTable},
        RefusedCase{"LineBreakInANote", [](TPrizeTable& t) { t.Rows[2].Note = "a\r\nb"; },
                    TStoreFault::UnstorableText},
        RefusedCase{"NulInANumber", [](TPrizeTable& t) { t.Rows[1].Numbers[0] = "50\0"s; },
                    TStoreFault::UnstorableText},
        RefusedCase{"LineBreakIn2004Slot",
                    [](TPrizeTable& t) {
                        // A table of the 2004 shape is written as nine keys without Prize
                        // sections, so this case covers the text check on that path.
                        t = TableOf2004(Set2004);
                        // Row 4 holds the two-digit prizes, and its third number is the Fourth3
                        // slot.
                        t.Rows[4].Numbers[2] = "8\n3";
                    },
                    TStoreFault::UnstorableText}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// What a file is taken for by its bytes: a table, an empty one, or none.
struct TKindCase {
    const char* Name;
    std::string Bytes;
    TStoreFault Fault;
    // An empty file is not a fault: Empty is true only together with TStoreFault::None, which lets
    // a caller tell it from a file of another kind.
    bool Empty;
};

std::ostream& operator<<(std::ostream& os, const TKindCase& c) { return os << c.Name; }

class FileKind : public testing::TestWithParam<TKindCase> {};

TEST_P(FileKind, IsATableOnlyWithItsSections)
{
    const TKindCase& c = GetParam();
    TTempFolder folder;
    WriteBytes(folder.Host("x.dat"), c.Bytes);
    const TLoadedTable loaded = LoadPrizeTable(folder.Cp932("x.dat"));
    EXPECT_EQ(loaded.Fault, c.Fault);
    EXPECT_EQ(loaded.Error.has_value(), c.Fault != TStoreFault::None);
    if (loaded.Error) {
        // A file of the wrong kind gets the general text of its fault, unlike an invalid row,
        // whose message names the section.
        EXPECT_EQ(*loaded.Error, StoreFaultText(c.Fault));
    }
    EXPECT_EQ(loaded.Empty, c.Empty);
    // Where there is nothing to read, the caller still gets a usable table of the 2004 shape with
    // empty numbers.
    if (c.Fault != TStoreFault::None || c.Empty) {
        EXPECT_EQ(loaded.Table, TableOf2004({}));
    }
}

// The sections decide, not the keys: the nine-key heading alone makes a table that is not Empty,
// while First1 without its heading makes none. An INI file with other sections is refused as well.
// Blank lines, a tab or a lone byte order mark count as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileKind,
    testing::Values(
        TKindCase{"NineKeys", Header + "First1=834131\r\n", TStoreFault::None, false},
        TKindCase{"AnEmptyNineKeysSection", Header, TStoreFault::None, false},
        TKindCase{"PrizeRowsAlone", "[Prize1]\r\nDigits=6\r\nNumber1=455756\r\n", TStoreFault::None, false},
        TKindCase{"ACsv", "\xEF\xBB\xBF番号,結果,時刻\r\n834131,はずれ,2026-01-15 09:05:07\r\n",
                  TStoreFault::NotAPrizeTable, false},
        TKindCase{"APng", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s, TStoreFault::NotAPrizeTable, false},
        TKindCase{"TheSettingsFile", "[Data]\r\nFile=C:\\x.dat\r\nAuto=6\r\n", TStoreFault::NotAPrizeTable, false},
        TKindCase{"KeysWithoutTheirSection", "First1=834131\r\n", TStoreFault::NotAPrizeTable, false},
        TKindCase{"Empty", "", TStoreFault::None, true},
        TKindCase{"OnlyBlankLines", "\r\n \r\n\t", TStoreFault::None, true},
        TKindCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", TStoreFault::None, true}),
    [](const testing::TestParamInfo<TKindCase>& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// Hand-made values: full-width digits fold, what is no number of its width
// is named, and a save of what was not edited gives the file back as it was.
const std::string Wide1234 = "\x82\x50\x82\x51\x82\x52\x82\x53";  // １２３４
const std::string Wide123 = "\x82\x50\x82\x51\x82\x52";           // １２３
// First1 has eight digits where six belong, Third1 is right but full-width, Third2 contains a
// letter, and Fourth1 has three full-width digits where two belong. The other values are in order.
const std::string HandMade = Header + "First1=12345678\r\nFirst2=\r\nSecond=24826\r\nThird1=" + Wide1234 +
                             "\r\nThird2=72a7\r\nFifth1=411\r\nFourth1=" + Wide123 + "\r\nFourth2=43\r\nFourth3=83\r\n";

TEST(HandMadeValues, FoldAndAreNamedAtLoad)
{
    TTempFolder folder;
    WriteBytes(folder.Host("x.dat"), HandMade);
    const TLoadedTable loaded = LoadPrizeTable(folder.Cp932("x.dat"));
    // Full-width digits are folded to ASCII, but wrong lengths and letters stay in the table as
    // they are.
    EXPECT_EQ(NineSlotsOf(loaded.Table),
              (TWinningNumbers{"12345678", "", "24826", "1234", "72a7", "411", "123", "43", "83"}));
    // Each entry gives the key, the text as it stands in the file and the width expected. Third1
    // is absent because it folds to four good digits, and the empty First2 is not an error.
    // Fourth1 is listed with its full-width text, not with the folded "123".
    EXPECT_EQ(loaded.BadNumbers, (std::vector<TBadNumber>{{"First1", "12345678", 6},
                                                          {"Third2", "72a7", 4},
                                                          {"Fourth1", Wide123, 2}}));
    // Loading just the nine keys has to fold in the same way; index 3 is Third1.
    EXPECT_EQ(LoadWinningNumberFile(folder.Cp932("x.dat")).Numbers[3], "1234");
}

TEST(HandMadeValues, PrizeRowsFoldAndAreNamed)
{
    TTempFolder folder;
    WriteBytes(folder.Host("x.dat"), "[Prize1]\r\nDigits=4\r\nCount=2\r\nNumber1=" + Wide1234 +
                                         "\r\nNumber2=12345\r\n[Prize2]\r\nDigits=2\r\nNumber1=7x\r\n");
    const TLoadedTable loaded = LoadPrizeTable(folder.Cp932("x.dat"));
    ASSERT_EQ(loaded.Table.Rows.size(), 2u);
    EXPECT_EQ(loaded.Table.Rows[0].Numbers, (std::vector<std::string>{"1234", "12345"}));
    // Keys from a row carry their section, as in "[Prize1] Number2", while the nine keys are named
    // bare. Number1 of the first row folds to 1234 and fits, so it is not listed.
    EXPECT_EQ(loaded.BadNumbers, (std::vector<TBadNumber>{{"[Prize1] Number2", "12345", 4},
                                                          {"[Prize2] Number1", "7x", 2}}));
}

// What the window hands a save: the table as loaded, or as a check left it
// (every number brought to its width), or with one field typed over.
TEST(HandMadeValues, ASaveWritesBackTheFilesTextForWhatWasNotEdited)
{
    TTempFolder folder;
    const std::string path = folder.Cp932("x.dat");
    WriteBytes(folder.Host("x.dat"), HandMade);
    TPrizeTable table = LoadPrizeTable(path).Table;
    // The table holds "1234" where the file has full-width digits, so a plain comparison of texts
    // would see an edit here; the save must not.
    ASSERT_EQ(StorePrizeTable(path, table), TStoreFault::None);
    EXPECT_EQ(ReadBytes(folder.Host("x.dat")), HandMade);

    // The check changes the table it is given: a number that is too long keeps its last digits, so
    // 12345678 becomes 345678 for a width of six.
    CheckPrizeTable({"123456"}, table);
    ASSERT_EQ(table.Rows[0].Numbers[0], "345678");
    ASSERT_EQ(StorePrizeTable(path, table), TStoreFault::None);
    // The shortened number is what the check makes of the file's own text, so it does not count as
    // an edit and the eight digits stay.
    EXPECT_EQ(ReadBytes(folder.Host("x.dat")), HandMade);

    // These are the first six digits of the old value, whereas the check would give the last six,
    // so this is a real edit and has to be written.
    table.Rows[0].Numbers[0] = "123456";
    table.Rows[2].Numbers[0] = "4321";
    ASSERT_EQ(StorePrizeTable(path, table), TStoreFault::None);
    // The expected file differs in the two typed values alone. Third2 and Fourth1 keep their
    // faulty texts, though the check has been over them.
    std::string edited = HandMade;
    edited.replace(edited.find("12345678"), 8, "123456");
    edited.replace(edited.find(Wide1234), Wide1234.size(), "4321");
    EXPECT_EQ(ReadBytes(folder.Host("x.dat")), edited);
}

TEST(HandMadeValues, APrizeRowKeepsItsOwnTextsToo)
{
    TTempFolder folder;
    const std::string path = folder.Cp932("x.dat");
    const std::string rows = "[Prize1]\r\nName=" + First + "\r\nDigits=6\r\nCount=1\r\nNumber1=0455756\r\n"
                             "[Prize2]\r\nName=" + Second + "\r\nDigits=4\r\nCount=1\r\nNumber1=" + Wide1234 + "\r\n";
    // The nine keys already hold the numbers at their proper width, so they match what the save
    // derives, and the row texts 0455756 and the full-width 1234 are what is under test.
    WriteBytes(folder.Host("x.dat"), NineKeys({"455756", "", "", "1234", "", "", "", "", ""}) + rows);
    TPrizeTable table = LoadPrizeTable(path).Table;
    // Brings 0455756 to 455756 in the table; the save must still leave the leading zero in the
    // file.
    CheckPrizeTable({"455756"}, table);
    ASSERT_EQ(StorePrizeTable(path, table), TStoreFault::None);
    EXPECT_EQ(ReadBytes(folder.Host("x.dat")), NineKeys({"455756", "", "", "1234", "", "", "", "", ""}) + rows);
}

}  // namespace

namespace {

// What a save compares to tell another program's change: the bytes a load
// read and the bytes a save wrote, against what the file holds now.
struct TChangedSinceCase {
    const char* Name;
    // Returns the bytes the program would remember from its last load or save, or std::nullopt for
    // no file. It may change the file itself, as the cases that save or remove it do.
    std::function<std::optional<std::string>(const std::string& path, const fs::path& host)> Known;
    std::function<void(const fs::path& host)> Meanwhile;  // what another program did since
    bool Changed;
};

std::ostream& operator<<(std::ostream& os, const TChangedSinceCase& c) { return os << c.Name; }

const auto Loaded = [](const std::string& path, const fs::path&) { return LoadPrizeTable(path).FileBytes; };
// The bytes come from the store's last argument and not from reading the file again. EXPECT is
// used because an ASSERT cannot stand in a function that returns a value.
const auto Saved = [](const std::string& path, const fs::path&) {
    std::string written;
    EXPECT_EQ(StorePrizeTableOver(path, Table2026(), std::nullopt, nullptr, TInvalidPrizeSections::Replace, &written),
              TStoreFault::None);
    return std::optional<std::string>(written);
};
const auto OtherSave = [](const fs::path& host) { WriteBytes(host, NineKeys(Set2004)); };
const auto Nobody = [](const fs::path&) {};

// The comparison is by bytes, so one added line end counts as a change. A file that has since been
// removed does not count as changed, but one that appears where none was known does.
const TChangedSinceCase ChangedSinceCases[] = {
    {"LoadedAndUntouched", Loaded, Nobody, false},
    {"LoadedThenSavedByAnother", Loaded, OtherSave, true},
    {"SavedAndUntouched", Saved, Nobody, false},
    {"SavedThenSavedByAnother", Saved, OtherSave, true},
    {"ALineEndChangedByAnother", Loaded, [](const fs::path& host) { WriteBytes(host, ReadBytes(host) + "\r\n"); }, true},
    {"RemovedByAnother", Loaded, [](const fs::path& host) { fs::remove(host); }, false},
    {"MissingThenMadeByAnother", [](const std::string& path, const fs::path& host) {
         // The test body has already written the file, so it is removed first to make the load
         // find nothing.
         fs::remove(host);
         return LoadPrizeTable(path).FileBytes;
     }, OtherSave, true},
};

class FileChanged : public testing::TestWithParam<TChangedSinceCase> {};

}  // namespace

TEST_P(FileChanged, SinceItWasLastReadOrWritten)
{
    const TChangedSinceCase& c = GetParam();
    TTempFolder folder;
    const std::string path = folder.Cp932("set.dat");
    const fs::path host = folder.Host("set.dat");
    WriteBytes(host, "; mine\r\n" + NineKeys({"455756", "", "", "", "", "", "", "", ""}));
    // Must run before Meanwhile, as it stands for what was known before the other program acted.
    const std::optional<std::string> known = c.Known(path, host);
    // Confirms first that the remembered bytes are those on disk, or none for a missing file;
    // otherwise the answer below would prove nothing.
    if (fs::exists(host))
        EXPECT_EQ(known, ReadBytes(host));
    else
        EXPECT_EQ(known, std::nullopt);
    c.Meanwhile(host);
    // The plan reads the file at this moment, so it has to be made after the other program's
    // change to see it.
    EXPECT_EQ(FileChangedSince(PlanPrizeTableSave(path, Table2026()), known), c.Changed);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileChanged, testing::ValuesIn(ChangedSinceCases),
                         [](const auto& info) { return std::string(info.param.Name); });
