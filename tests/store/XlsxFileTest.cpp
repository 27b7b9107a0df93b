// The record as an .xlsx book, read back by a real reader (openpyxl under
// Debian's python), not by looking for strings in the zip.

#include "store/XlsxFile.h"

#include "store/CsvFile.h"
#include "store/FileBytes.h"
#include "TempFolder.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The literals here are UTF-8, but the prize tables and the record hold CP932.
std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

// A fixed time, so that the expected cells can spell it out.
const TRecordTime Noon{2026, 1, 15, 12, 0, 5};

// A record of the numbers a spreadsheet would spoil, a win with a note, a
// possible win and a miss.
TCheckRecord SampleRecord()
{
    TPrizeTable table{{{Cp932("１等"), 6, {"012345"}, ""},
                      {Cp932("２等"), 4, {"5037"}, ""},
                      {Cp932("特別賞"), 4, {"5037"}, Cp932("寄附金付のみ")},
                      {Cp932("３等"), 2, {"73"}, ""}}};
    TCheckRecord record;
    for (const char* entry : {"012345", "000073", "105037", "7", "99"})
        record.Check({entry}, table, Noon);
    return record;
}

// What openpyxl reads of a book, compared with what it should read. On
// Linux the reader runs now; a Windows test cannot start Linux's python, so
// the book, the script and the expected text are left in the folder that
// TAVINKO_BOOK_CHECKS names, and scripts/test-windows runs the same reader
// on each after the tests (scripts/read-back-books).
void ExpectReadBack(const fs::path& book, const std::string& script, const std::string& expected)
{
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
#ifdef _WIN32
    const char* checks = std::getenv("TAVINKO_BOOK_CHECKS");
    ASSERT_NE(checks, nullptr) << "TAVINKO_BOOK_CHECKS is not set: the book cannot be read back";
    const fs::path folder(checks);
    std::error_code error;
    fs::create_directories(folder, error);
    ASSERT_TRUE(fs::copy_file(book, folder / (name + ".xlsx"), fs::copy_options::overwrite_existing, error))
        << error.message();
    WriteBytes(folder / (name + ".py"), script);
    WriteBytes(folder / (name + ".expected"), expected);
#else
    const fs::path scriptFile = book.parent_path() / (name + ".py");
    WriteBytes(scriptFile, script);
    const std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' '" + book.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << "no reader";
    std::string out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << "(reader failed) " << out;
    EXPECT_EQ(out, expected);
#endif
}

const char* const SheetCells = "import sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "for row in sheet.iter_rows():\n"
                               "    print('|'.join(c.data_type + ':' + str(c.value) for c in row))\n";

TEST(XlsxFile, NumbersAreTextAndResultsCarryTheirNotes)
{
    if (!XlsxWriterAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    TTempFolder folder;
    const fs::path book = folder.Path() / "record.xlsx";
    ASSERT_EQ(SaveRecordXlsx(book, SampleRecord()), TStoreFault::None);
    const std::string time = "d:2026-01-15 12:00:05";
    ExpectReadBack(book, std::string(SheetCells) + "for column in 'ABC':\n"
                                                    "    print(column, int(sheet.column_dimensions[column].width))\n",
                              "s:番号|s:結果|s:時刻\n"
                              "s:012345|s:１等 当せん|" + time + "\n"
                              "s:000073|s:３等 当せん|" + time + "\n"
                              "s:105037|s:２等・特別賞※（寄附金付のみ） 当せん|" + time + "\n"
                              "s:7|s:２等・特別賞※（寄附金付のみ） 当せんの可能性あり|" + time + "\n"
                              "s:99|s:はずれ|" + time + "\n"
                              // Each column as wide as its longest text and a margin: 6 digits,
                              // 49 half-widths, a date and time.
                              "A 8\nB 51\nC 21\n");
}

// A card read from an image gives the book and the CSV the column 読み取り元,
// empty for a typed card; a record of typed cards has none (above). The
// image is its host path, also where CP932 has no form of it (𠮷).
TEST(XlsxFile, AReadCardAddsTheColumnOfItsImageToTheBookAndTheCsv)
{
    TPrizeTable table{{{Cp932("１等"), 6, {"012345"}, ""}}};
    TCheckRecord record;
    record.Check({"99"}, table, Noon);
    const TTableCheckResult result = CheckPrizeTable({"012345"}, table);
    record.Add({"012345"}, table, result, Noon, "/tmp/画像/scan 1.jpg");
    record.Add({"012345"}, table, result, Noon, "/tmp/𠮷/𠮷野家.png");
    TTempFolder folder;
    ASSERT_EQ(SaveRecordCsv(folder.Path() / "record.csv", record), TStoreFault::None);
    EXPECT_EQ(ReadBytes(folder.Path() / "record.csv"), "\xEF\xBB\xBF番号,結果,時刻,読み取り元\r\n"
                                                     "99,はずれ,2026-01-15 12:00:05,\r\n"
                                                     "012345,１等 当せん,2026-01-15 12:00:05,/tmp/画像/scan 1.jpg\r\n"
                                                     "012345,１等 当せん,2026-01-15 12:00:05,/tmp/𠮷/𠮷野家.png\r\n");
    if (!XlsxWriterAvailable()) {
        GTEST_SKIP() << "built without libxlsxwriter";
    }
    const fs::path book = folder.Path() / "record.xlsx";
    ASSERT_EQ(SaveRecordXlsx(book, record), TStoreFault::None);
    const std::string time = "d:2026-01-15 12:00:05";
    ExpectReadBack(book, SheetCells,
                   "s:番号|s:結果|s:時刻|s:読み取り元\n"
                   "s:99|s:はずれ|" + time + "|n:None\n"
                   "s:012345|s:１等 当せん|" + time + "|s:/tmp/画像/scan 1.jpg\n"
                   "s:012345|s:１等 当せん|" + time + "|s:/tmp/𠮷/𠮷野家.png\n");
}

TEST(XlsxFile, FailsAsTheCsvDoesAndLeavesNothing)
{
    TTempFolder folder;
    // The parent folder does not exist, so neither export can create its file.
    const fs::path gone = folder.Path() / "gone" / "record.xlsx";
    const TStoreFault fault = SaveRecordXlsx(gone, SampleRecord());
    // With the library both exports must report the same fault. Without it the book still has to
    // fail, but the kind of fault is left open.
    if (XlsxWriterAvailable()) {
        EXPECT_EQ(fault, SaveRecordCsv(folder.Path() / "gone" / "record.csv", SampleRecord()));
    }
    EXPECT_NE(fault, TStoreFault::None);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(XlsxFile, ReplacesAnOldFileAtomically)
{
    if (!XlsxWriterAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    TTempFolder folder;
    const fs::path book = folder.Path() / "record.xlsx";
    WriteBytes(book, "old");
    ASSERT_EQ(SaveRecordXlsx(book, SampleRecord()), TStoreFault::None);
    EXPECT_EQ(ReadBytes(book).substr(0, 2), "PK");  // a zip
    // The name of a leftover temporary file would show up here.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"record.xlsx"});
}

// A record long enough for the exports to ask whether to go on.
TCheckRecord LongRecord(int lines)
{
    TPrizeTable table{{{Cp932("５等"), 2, {"43"}, ""}}};
    TCheckRecord record;
    for (int i = 0; i < lines; ++i)
        record.Check({std::to_string(i % 1000000)}, table, Noon);
    return record;
}

TEST(XlsxFile, ARecordLongerThanASheetGoesOnInTheNext)
{
    if (!XlsxWriterAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    constexpr int SheetRows = 1048576;  // the header and 1,048,575 checks
    const TCheckRecord record = LongRecord(SheetRows - 1 + 3);
    TTempFolder folder;
    const fs::path book = folder.Path() / "record.xlsx";
    ASSERT_EQ(SaveRecordXlsx(book, record), TStoreFault::None);
    ExpectReadBack(book, "import sys, openpyxl\n"
                         "book = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                         "first, second = book.worksheets\n"
                         "print(first.max_row)\n"
                         "for row in second.iter_rows(values_only=True):\n"
                         "    print(row[0], row[1])\n",
              std::to_string(SheetRows) + "\n"
                  "番号 結果\n"
                  + std::to_string((SheetRows - 1) % 1000000) + " はずれ\n"
                  + std::to_string(SheetRows % 1000000) + " はずれ\n"
                  + std::to_string((SheetRows + 1) % 1000000) + " はずれ\n");
}

TEST(RecordExports, AStoppedExportWritesNothingAndKeepsTheOldFile)
{
    const TCheckRecord record = LongRecord(50000);
    TTempFolder folder;
    for (const char* name : {"record.csv", "record.xlsx"}) {
        const fs::path file = folder.Path() / name;
        // Written before the check for the library, so that the list of names at the end is the
        // same in either build.
        WriteBytes(file, "old");
        std::size_t asked = 0;
        // The export passes the number of lines done so far, and false tells it to stop.
        const auto stop = [&](std::size_t done) {
            asked = done;
            return false;
        };
        const bool csv = std::string_view(name).ends_with(".csv");
        // Goes on to the next name instead of skipping, which would end the whole test.
        if (!csv && !XlsxWriterAvailable())
            continue;
        // A stop the caller asked for is no fault, so the result is None although nothing was
        // saved. Only the old bytes show that the stop was obeyed.
        EXPECT_EQ(csv ? SaveRecordCsv(file, record, stop) : SaveRecordXlsx(file, record, stop), TStoreFault::None)
            << name;
        // Still 0 if the export never asked. A count below the size of the record shows that it
        // asked while lines were left.
        EXPECT_GT(asked, 0u) << name;
        EXPECT_LT(asked, record.Checks().size()) << name;
        EXPECT_EQ(ReadBytes(file), "old") << name;
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"record.csv", "record.xlsx"}));
}

TEST(RecordExports, AStopAskedForAfterTheLastLineStillWritesNothing)
{
    // The user's click on 中止 while the last lines are packed: it is seen
    // only once the writer is done with them.
    for (const int lines : {5, 50000}) {
        const TCheckRecord record = LongRecord(lines);
        TTempFolder folder;
        for (const char* name : {"record.csv", "record.xlsx"}) {
            const bool csv = std::string_view(name).ends_with(".csv");
            if (!csv && !XlsxWriterAvailable())
                continue;
            const fs::path file = folder.Path() / name;
            WriteBytes(file, "old");
            // Agrees until every line is done, then refuses. For 5 lines the first refusal comes
            // at done == 5, so even a short export has to ask once more after its last line and
            // before it replaces the file.
            const auto stopAtTheEnd = [&](std::size_t done) { return done < static_cast<std::size_t>(lines); };
            EXPECT_EQ(csv ? SaveRecordCsv(file, record, stopAtTheEnd) : SaveRecordXlsx(file, record, stopAtTheEnd),
                      TStoreFault::None)
                << name << ' ' << lines;
            EXPECT_EQ(ReadBytes(file), "old") << name << ' ' << lines;
        }
    }
}

TEST(RecordExports, TheCsvMadeInPiecesIsTheRecordsCsvText)
{
    // Past several pieces, with a result that needs converting in each.
    const TCheckRecord record = LongRecord(30000);
    TTempFolder folder;
    const fs::path pieces = folder.Path() / "pieces.csv";
    std::vector<std::size_t> asked;
    ASSERT_EQ(SaveRecordCsv(pieces, record, [&](std::size_t done) {
                  asked.push_back(done);
                  return true;
              }),
              TStoreFault::None);
    EXPECT_TRUE(ReadBytes(pieces) == "\xEF\xBB\xBF" + record.CsvText(Cp932ToUtf8Lossy));
    EXPECT_FALSE(asked.empty());
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
    // An empty record is the header alone.
    const fs::path empty = folder.Path() / "empty.csv";
    ASSERT_EQ(SaveRecordCsv(empty, TCheckRecord{}), TStoreFault::None);
    EXPECT_EQ(ReadBytes(empty), "\xEF\xBB\xBF番号,結果,時刻\r\n");
}

}  // namespace
