// The record's CSV and book: the columns a record's lines bring, and the
// files read back into lines, through real files.

#include "core/RecordRows.h"
#include "store/CsvFile.h"
#include "store/FileBytes.h"
#include "store/RecordFileRead.h"
#include "store/TextCodec.h"
#include "store/XlsxFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the record of judged cards on its way out to CSV and .xlsx files and back in. The first
// tests change one line of a two-line record and look at the heading row it produces. The next
// ones save a full record, read it with ReadRecordFile and compare what the user had entered. The
// rest give the readers rows, cells, encodings and broken files directly. Texts in a record are
// CP932 while the files' cells are handled as UTF-8, so expectations are converted on one side or
// the other before they are compared.
std::string Cp932(std::string_view utf8) { return Utf8ToCp932Lossy(utf8); }

// The seconds are not zero, so a reader or writer that drops them is noticed.
const TRecordTime Noon{2026, 1, 15, 12, 0, 5};
// 012345 is the first prize's own number and 000073 ends in 73, so the two cards of TwoLines
// relate to different prizes.
const TPrizeTable Table{{{Cp932("１等"), 6, {"012345"}, ""}, {Cp932("３等"), 2, {"73"}, ""}}};

// Two typed cards, the second changed by each case.
TCheckRecord TwoLines(const std::function<void(TRecordedCheck&)>& change)
{
    TCheckRecord record;
    TPrizeTable table = Table;
    record.Check({"012345"}, table, Noon);
    record.Check({"000073"}, table, Noon);
    // Only the second line is changed. The first stays plain, so a column has to appear even when
    // a single line needs it.
    change(record.At(1));
    return record;
}

// Saves the record and returns its heading row as UTF-8, without the three-byte mark at the start
// of the file. For 番号,結果,時刻 the line end is found at byte 23, and 23 - 3 gives the 20 bytes of the
// headings.
std::string HeaderOf(const TCheckRecord& record)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function must return a
    // string.
    EXPECT_EQ(SaveRecordCsv(file, record), TStoreFault::None);
    const std::string csv = ReadBytes(file);
    return csv.substr(3, csv.find("\r\n") - 3);
}

struct TColumnCase {
    const char* Name;
    // Applied to the second line of the record by TwoLines.
    std::function<void(TRecordedCheck&)> Change;
    std::string Header;  // UTF-8
};

TEST(RecordExportColumns, ALineBringsOnlyTheColumnsItHasInAFixedOrder)
{
    // A read card brings 読み取り元 but no 入力元, while a pasted one brings 入力元. The first judgement's
    // two columns come together, and FirstResult decides whether they do.
    const std::vector<TColumnCase> cases = {
        {"typed cards", [](TRecordedCheck&) {}, "番号,結果,時刻"},
        {"a read card", [](TRecordedCheck& c) { c.Source = "a.jpg"; c.Origin = TLineSource::Read; },
         "番号,結果,時刻,読み取り元"},
        {"a read card with its place",
         [](TRecordedCheck& c) { c.Source = "a.jpg"; c.Origin = TLineSource::Read; c.Place = "2/3"; },
         "番号,結果,時刻,読み取り元,位置"},
        {"a pasted card", [](TRecordedCheck& c) { c.Origin = TLineSource::Pasted; }, "番号,結果,時刻,入力元"},
        {"a 組", [](TRecordedCheck& c) { c.Number.Group = "B12"; }, "番号,結果,時刻,組"},
        {"a pile", [](TRecordedCheck& c) { c.Pile = Cp932("家"); }, "番号,結果,時刻,束"},
        {"a sender", [](TRecordedCheck& c) { c.Sender = Cp932("母"); }, "番号,結果,時刻,差出人"},
        {"引換済み", [](TRecordedCheck& c) { c.Exchanged = true; }, "番号,結果,時刻,引換済み"},
        {"judged again", [](TRecordedCheck& c) { c.FirstResult = Cp932("はずれ"); c.FirstNumbers = "x"; },
         "番号,結果,時刻,最初の判定,最初の判定の当せん番号"},
        {"numbers of a first judgement alone bring nothing", [](TRecordedCheck& c) { c.FirstNumbers = "x"; },
         "番号,結果,時刻"},
        {"all of them", [](TRecordedCheck& c) {
             // The fields are set in another order than the headings come out: 組 stands between
             // 読み取り元 and 入力元 whatever the line was given first.
             c.Source = "a.jpg"; c.Origin = TLineSource::Imported; c.Place = "1"; c.Number.Group = "01";
             c.Pile = "p"; c.Sender = "s"; c.Exchanged = true; c.FirstResult = "r"; c.FirstNumbers = "n";
         }, "番号,結果,時刻,読み取り元,組,入力元,位置,束,差出人,引換済み,最初の判定,最初の判定の当せん番号"},
    };
    for (const TColumnCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(HeaderOf(TwoLines(c.Change)), c.Header);
    }
}

TEST(RecordExportColumns, TheNumbersJudgedAgainstReadAsTheirTable)
{
    // Prizes are joined by ／ and the numbers within one prize by ・, with a blank after the prize's
    // name.
    EXPECT_EQ(Cp932ToUtf8Lossy(JudgedNumbersText({{{Cp932("１等"), 6, {"834131"}, ""},
                                                   {Cp932("３等"), 4, {"4332", "7237"}, ""}}})),
              "１等 834131／３等 4332・7237");
}

// A record with everything a line can carry, in a file of each kind, read
// back: what the user gave comes back; results are not taken from the file.
TCheckRecord FullRecord()
{
    // The first line keeps its plain values, so empty fields have to come back as empty next to
    // the filled ones.
    return TwoLines([](TRecordedCheck& c) {
        c.Number.Group = "B12";
        c.Source = "/tmp/𠮷/画像 scan, \"1\".jpg";  // a host path, with a character CP932 lacks
        c.Origin = TLineSource::Read;
        c.Place = Cp932("2 枚目");
        c.Pile = Cp932("仕事場");
        c.Sender = Cp932("=山田さん\r\n（年賀）");  // a formula's mark and a line end inside
        c.Exchanged = true;
        // These two put the first judgement's columns into the file, but ExpectSameUserFields does
        // not compare them.
        c.FirstResult = Cp932("はずれ");
        c.FirstNumbers = Cp932("１等 111111");
    });
}

// Compares line by line what a file gave back with the record it was written from. Origin and
// Outcome are held against fixed values instead, because a line read from a file does not take
// them over.
void ExpectSameUserFields(const TReadRecord& read, const TCheckRecord& written)
{
    ASSERT_TRUE(read.Recognised);
    EXPECT_EQ(read.Skipped, 0u);
    // Stops here when the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(read.Lines.size(), written.Checks().size());
    for (std::size_t i = 0; i < read.Lines.size(); ++i) {
        SCOPED_TRACE(i);
        const TRecordedCheck& got = read.Lines[i];
        const TRecordedCheck& want = written.Checks()[i];
        EXPECT_EQ(got.Number, want.Number);
        EXPECT_EQ(got.Time, want.Time);
        EXPECT_EQ(got.Source, want.Source);
        EXPECT_EQ(got.Place, want.Place);
        EXPECT_EQ(got.Pile, want.Pile);
        EXPECT_EQ(Cp932ToUtf8Lossy(got.Sender), Cp932ToUtf8Lossy(want.Sender));
        EXPECT_EQ(got.Exchanged, want.Exchanged);
        // The second line was written with the origin Read, and still comes back as Imported.
        EXPECT_EQ(got.Origin, TLineSource::Imported);
        // The first card carries the first prize's number, so Miss here shows that the result
        // column was not believed.
        EXPECT_EQ(got.Outcome, TCheckOutcome::Miss);  // judged again where it goes
    }
}

TEST(RecordReadBack, TheCsvGivesBackEveryLineItWrote)
{
    TTempFolder folder;
    const TCheckRecord record = FullRecord();
    const fs::path file = folder.Path() / "record.csv";
    ASSERT_EQ(SaveRecordCsv(file, record), TStoreFault::None);
    ExpectSameUserFields(ReadRecordFile(file).Record, record);
}

TEST(RecordReadBack, TheBookGivesBackEveryLineItWrote)
{
    // Leaves before any file is made when the writer is not there or will not load.
    if (!XlsxWriterAvailable() || !LoadXlsxWriter())
        GTEST_SKIP() << "no .xlsx writer in this build";
    TTempFolder folder;
    const TCheckRecord record = FullRecord();
    // The extension is in capitals, and the file must still be read as a book.
    const fs::path file = folder.Path() / "record.XLSX";
    ASSERT_EQ(SaveRecordXlsx(file, record), TStoreFault::None);
    ExpectSameUserFields(ReadRecordFile(file).Record, record);
}

#ifndef _WIN32
// A book that a spreadsheet program saved again keeps its texts in a table
// of shared strings and the time as a date: openpyxl writes it so.
TEST(RecordReadBack, ABookSavedAgainBySpreadsheetProgramReads)
{
    TTempFolder folder;
    const fs::path book = folder.Path() / "again.xlsx";
    const fs::path script = folder.Path() / "make.py";
    // The sheet has its columns in another order and no 結果 at all. Its rows are the headings in 1,
    // a card in 2, nothing in 3, a card in 4 and the unreadable number x7 in 5.
    WriteBytes(script, "import sys, datetime, openpyxl\n"
                       "book = openpyxl.Workbook()\n"
                       "sheet = book.active\n"
                       "sheet.append(['時刻', '番号', '束', '引換済み'])\n"
                       "sheet.append([datetime.datetime(2026, 1, 15, 12, 0, 5), '012345', '家 & 母', '引換済み'])\n"
                       "sheet.append([])\n"
                       "sheet.append([datetime.datetime(2026, 12, 31, 23, 59, 59), '7', None, None])\n"
                       "sheet.append([datetime.datetime(2027, 1, 1, 0, 0, 0), 'x7', None, None])\n"
                       "book.save(sys.argv[1])\n");
    // Needs python3 with openpyxl at this path. A script that fails ends the test here, before a
    // book that does not exist is read.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + book.string() + "'").c_str()), 0);
    const TRecordFileRead read = ReadRecordFile(book);
    ASSERT_EQ(read.Fault, TStoreFault::None);
    ASSERT_TRUE(read.Record.Recognised);
    ASSERT_EQ(read.Record.Lines.size(), 2u);
    EXPECT_EQ(read.Record.Lines[0].Number.Digits, "012345");
    EXPECT_EQ(read.Record.Lines[0].Time, Noon);
    // The & is stored escaped in the book's XML and has to come back as one character.
    EXPECT_EQ(Cp932ToUtf8Lossy(read.Record.Lines[0].Pile), "家 & 母");
    EXPECT_TRUE(read.Record.Lines[0].Exchanged);
    // The last second of a year: a date cell holds the time as a fraction of a day, and careless
    // rounding would carry it into 2027.
    EXPECT_EQ(read.Record.Lines[1].Time, (TRecordTime{2026, 12, 31, 23, 59, 59}));
    EXPECT_FALSE(read.Record.Lines[1].Exchanged);
    EXPECT_EQ(read.Record.FirstSkipped, std::vector<std::size_t>{5});  // the empty row 3 is no line, and no fault
}
#endif

// The rules of reading the rows, cells as a CSV of the program gives them.
struct TRowsCase {
    const char* Name;
    std::vector<std::vector<std::string>> Rows;  // UTF-8
    bool Recognised;
    std::vector<std::string> Numbers;  // "組:digits" of the lines read
    std::size_t Skipped;
    // Row numbers as a spreadsheet shows them: the headings are row 1, so the first card is row 2.
    std::vector<std::size_t> FirstSkipped;
};

TEST(RecordReadBack, RowsBecomeLinesByTheseRules)
{
    const std::vector<std::string> header = {"番号", "結果", "時刻"};
    const std::string t = "2026-01-15 12:00:05";
    // A number has one to six digits, so 7 is read and 1234567 is skipped. A time needs a real
    // date: 2026/1/5 7:08 passes without seconds, while 30 February, hour 24 and a time alone do
    // not. Skipped rows are all counted, but only three are named: a, b, c and d give 4 and rows
    // 2, 3, 4. A 組 may stand in its own column or in the number, and the row is skipped when the
    // two disagree.
    const std::vector<TRowsCase> cases = {
        {"the program's own rows", {header, {"012345", "はずれ", t}, {"7", "", t}}, true, {":012345", ":7"}, 0, {}},
        {"columns in another order, headings with blanks", {{"時刻", " 番号 "}, {t, "834131"}}, true, {":834131"}, 0, {}},
        {"no 番号 heading", {{"番号x", "時刻"}, {"834131", t}}, false, {}, 0, {}},
        {"no 時刻 heading", {{"番号", "結果"}, {"834131", ""}}, false, {}, 0, {}},
        {"nothing at all", {}, false, {}, 0, {}},
        {"numbers that are none", {header, {"1234567", "", t}, {"12a", "", t}, {"", "x", t}, {"55", "", t}}, true,
         {":55"}, 3, {2, 3, 4}},
        {"only the first three skipped rows are named",
         {header, {"a", "", t}, {"b", "", t}, {"c", "", t}, {"d", "", t}}, true, {}, 4, {2, 3, 4}},
        {"empty rows are no lines and no faults", {header, {}, {"", "", ""}, {"1", "", t}}, true, {":1"}, 0, {}},
        {"full-width digits", {header, {"１２３", "", t}}, true, {":123"}, 0, {}},
        {"times", {header, {"1", "", "2026/1/5 7:08"}, {"2", "", "2026-02-30 10:00:00"}, {"3", "", "12:00:05"},
                   {"4", "", "2026-01-15 24:00:00"}, {"5", "", "2026-01-15T09:30:00"}}, true, {":1", ":5"}, 3, {3, 4, 5}},
        {"a 組 column", {{"番号", "時刻", "組"}, {"455756", t, "B12"}, {"455756", t, ""}, {"455756", t, "!!"}}, true,
         {"B12:455756", ":455756"}, 1, {4}},
        {"a 組 in the number", {header, {"12組455756", "", t}}, true, {"12:455756"}, 0, {}},
        {"a 組 in both that disagree", {{"番号", "時刻", "組"}, {"12組455756", t, "13"}}, true, {}, 1, {2}},
        {"a short row", {{"番号", "時刻", "束"}, {"1", t}}, true, {":1"}, 0, {}},
    };
    for (const TRowsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::vector<std::string>> rows;
        for (const auto& row : c.Rows) {
            rows.emplace_back();
            for (const std::string& cell : row)
                rows.back().push_back(cell);  // UTF-8, as both files hold them
        }
        // The rows go in as UTF-8, and the converter passed along turns their texts into the
        // record's CP932.
        const TReadRecord read = ReadRecordRows(rows, Utf8ToCp932Lossy);
        EXPECT_EQ(read.Recognised, c.Recognised);
        std::vector<std::string> numbers;
        // A line without a 組 gives an empty part before the colon, as in :012345, where the
        // leading zero is kept too.
        for (const TRecordedCheck& line : read.Lines)
            numbers.push_back(line.Number.Group.value_or("") + ":" + line.Number.Digits);
        EXPECT_EQ(numbers, c.Numbers);
        EXPECT_EQ(read.Skipped, c.Skipped);
        EXPECT_EQ(read.FirstSkipped, c.FirstSkipped);
    }
}

TEST(RecordReadBack, CellsLoseOnlyTheMarkThatKeptThemFromBeingFormulas)
{
    // The apostrophe goes only when =, +, - or @ follows it directly. In 'abc, in a lone ' and in
    // x'= it is the user's own text and stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'=1+2", "=1+2"}, {"'+81", "+81"}, {"'-", "-"}, {"'@a", "@a"}, {"'abc", "'abc"}, {"'", "'"}, {"x'=", "x'="},
    };
    for (const auto& [cell, read] : cases)
        EXPECT_EQ(UnprotectedCell(cell), read) << cell;
}

TEST(RecordReadBack, CsvFieldsFollowTheQuotesRules)
{
    // Inside quotes a doubled quote is one quote, and commas and line ends are plain text. The
    // comma before the line end makes an empty third field, the blank line is a row of one empty
    // field, and x counts as a row without a line end.
    EXPECT_EQ(CsvRows("a,\"b,\"\"c\"\"\r\nd\",\r\n\r\nx"),
              (std::vector<std::vector<std::string>>{{"a", "b,\"c\"\r\nd", ""}, {""}, {"x"}}));
    // A lone line feed and a lone carriage return each end a row as well.
    EXPECT_EQ(CsvRows("1,2\n3,4\r5"), (std::vector<std::vector<std::string>>{{"1", "2"}, {"3", "4"}, {"5"}}));
    // No text gives no rows, not one row with an empty field.
    EXPECT_TRUE(CsvRows("").empty());
}

// A CSV a spreadsheet saved again: CP932 on Japanese Windows, UTF-8 without
// its mark elsewhere; both read as the program's own.
TEST(RecordReadBack, ACsvInEveryEncodingASpreadsheetSavesReads)
{
    const std::string utf8 = "番号,時刻,束\r\n834131,2026-01-15 12:00:05,仕事場\r\n";
    // The same text in three forms: UTF-8 with its mark, UTF-8 without it, and CP932. One
    // expectation serves them all.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, utf8, Cp932(utf8)}) {
        TTempFolder folder;
        WriteBytes(folder.Path() / "r.csv", bytes);
        const TRecordFileRead read = ReadRecordFile(folder.Path() / "r.csv");
        // Guards the access to the first line below.
        ASSERT_EQ(read.Record.Lines.size(), 1u);
        EXPECT_EQ(Cp932ToUtf8Lossy(read.Record.Lines[0].Pile), "仕事場");
    }
}

TEST(RecordReadBack, AFileThatCannotBeReadSaysWhy)
{
    TTempFolder folder;
    // Begins with the signature of a zip archive, but no archive follows.
    WriteBytes(folder.Path() / "not.xlsx", "PK\x03\x04 but no zip");
    WriteBytes(folder.Path() / "list.csv", "a,b\r\n1,2\r\n");
    // A folder with a file's name: the path exists, yet there are no bytes to read from it.
    fs::create_directory(folder.Path() / "folder.csv");
    EXPECT_NE(ReadRecordFile(folder.Path() / "missing.csv").Fault, TStoreFault::None);
    EXPECT_NE(ReadRecordFile(folder.Path() / "folder.csv").Fault, TStoreFault::None);
    const TRecordFileRead notABook = ReadRecordFile(folder.Path() / "not.xlsx");
    // The file itself was read, so Fault stays None and NotABook tells what was wrong with its
    // content.
    EXPECT_EQ(notABook.Fault, TStoreFault::None);
    EXPECT_TRUE(notABook.NotABook);
    const TRecordFileRead list = ReadRecordFile(folder.Path() / "list.csv");
    EXPECT_EQ(list.Fault, TStoreFault::None);
    // A readable CSV whose headings lack 番号 and 時刻 is no store fault either; only Recognised tells
    // it apart from a record.
    EXPECT_FALSE(list.Record.Recognised);
}

}  // namespace
