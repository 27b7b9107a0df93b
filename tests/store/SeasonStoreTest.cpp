/*
 * Exercises the season store against real SQLite files, with a temporary folder for each test.
 * Many tests write through one store object, close or destroy it and read the record back, so that
 * what they compare comes from disk and not from memory. Others reach past the store: SQLite
 * itself ages a file to an earlier schema, raw bytes spoil it, and forked children are killed,
 * hold the record open or fill a small disk. A child's verdict returns through its exit status or
 * through what it left on disk, since a failed expectation inside a child would not count in the
 * parent.
 */
#include "store/SeasonStore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#ifndef _WIN32
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One fixed time for lines and seasons, so that whole lines and a season's Created can be compared
// for equality.
const TRecordTime Evening{2027, 1, 17, 20, 15, 3};

// Builds a new table on every call, so a test may change its copy without touching the next one.
TPrizeTable Table2004() { return TableOf2004({"455756", "", "", "5037", "", "", "73", "44", "84"}); }

// A line as a check would give it, with the fields a test sets.
TSeasonLine Line(std::string number, TCheckOutcome outcome = TCheckOutcome::Miss,
                 std::vector<std::string> prizes = {})
{
    TSeasonLine line;
    line.Number = std::move(number);
    line.Time = Evening;
    line.Now = {outcome, std::move(prizes), {}, 1};
    // A line judged for the first time carries the same judgement twice. Tests that need the two
    // to differ change one of them after this call.
    line.First = line.Now;
    return line;
}

// Keeps the order of the lines, so comparing the result checks both which lines are there and how
// the store sorts them.
std::vector<std::string> NumbersOf(const std::vector<TSeasonLine>& lines)
{
    std::vector<std::string> numbers;
    for (const TSeasonLine& line : lines)
        numbers.push_back(line.Number);
    return numbers;
}

// A value read by SQLite itself, past the store, on a closed store's file.
std::string Pragma(const fs::path& file, const char* sql)
{
    // Opened read-only, so a missing file is not created by the check itself. When opening or
    // preparing fails, the value stays empty and the caller's comparison fails instead of the
    // program crashing.
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(Utf8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // The text belongs to the statement and dies with it, so it is copied into the string
        // before the finalize below.
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Finalizing comes before closing, because sqlite3_close refuses a connection that still
        // has statements. A null statement, left by a failed prepare, is accepted here.
        sqlite3_finalize(s);
    }
    // Reached after a failed open too: SQLite usually hands out a handle even then, and it has to
    // be released.
    sqlite3_close(db);
    return value;
}

// Folder is declared before File because File's initializer reads it. Stores are locals of the
// test bodies, so they are closed before the fixture and its folder go away.
struct TSeasonFixture : ::testing::Test {
    TTempFolder Folder;
    fs::path File = Folder.Path() / std::string(SeasonFileName);

    // A store on the file with one season, and its id.
    std::int64_t NewSeason(TSeasonStore& store)
    {
        const auto season = store.AddSeason("\x96\xB3\x91\xE8", "", Evening);  // 無題
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one. On failure the caller gets id 0 instead of reading an empty
        // optional.
        EXPECT_TRUE(season);
        return season.value_or(0);
    }
};

using SeasonStore = TSeasonFixture;

TEST_F(SeasonStore, IsOpenedOnlyWhenFirstNeeded)
{
    // Constructing the store must touch nothing on disk. The first call that needs data, here
    // Seasons(), opens the record and creates the file.
    TSeasonStore store(File);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(fs::exists(File));
    EXPECT_TRUE(store.Seasons().empty());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(fs::exists(File));
}

TEST_F(SeasonStore, WritesItsSchemaVersionInWalMode)
{
    {
        TSeasonStore store(File);
        NewSeason(store);
    }
    EXPECT_EQ(Pragma(File, "PRAGMA user_version"), std::to_string(SeasonSchemaVersion));
    EXPECT_EQ(Pragma(File, "PRAGMA journal_mode"), "wal");
}

TEST_F(SeasonStore, ARecordOfTheFirstSchemaIsMigratedAndKeepsItsLines)
{
    {
        TSeasonStore store(File);
        const std::int64_t season = NewSeason(store);
        // The judgement is a win with a prize text, so the test can tell a migration that keeps
        // the old columns' content from one that merely keeps the row.
        TSeasonLine line = Line("834131", TCheckOutcome::Won, {"\x82\x50\x93\x99"});
        ASSERT_TRUE(store.AddLine(season, line));
    }
    // The file as the first schema left it: no 組 notes.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8(File).c_str(), &db), SQLITE_OK);
    // Turns the current file back into one of version 1: both note columns go, and the version
    // number is lowered so that the next opening sees work to do.
    ASSERT_EQ(sqlite3_exec(db,
                           "ALTER TABLE lines DROP COLUMN kumi_note; ALTER TABLE lines DROP COLUMN first_kumi_note;"
                           " PRAGMA user_version=1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The raw connection has to be gone before the store opens the file, or the two would compete
    // for it.
    sqlite3_close(db);
    {
        TSeasonStore store(File);
        // A migration is an ordinary opening: no fault is reported and the old file is not set
        // aside.
        const TSeasonOpening opening = store.Open();
        EXPECT_EQ(opening.Fault, TSeasonFault::None);
        EXPECT_EQ(opening.SetAside, TSeasonSetAside::None);
        // The id from the first block is out of scope. The test relies on the first season of a
        // new record having id 1.
        const std::vector<TSeasonLine> lines = store.Lines(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Now.Prizes, std::vector<std::string>{"\x82\x50\x93\x99"});
        EXPECT_EQ(lines[0].Now.KumiNote, "");
        // Reading an empty note alone could also mean that the column is ignored. Writing one and
        // reading it back shows that the migrated file takes notes like a new one.
        TSeasonLine noted = Line("111111");
        noted.Now.KumiNote = "k";
        ASSERT_TRUE(store.AddLine(1, noted));
        EXPECT_EQ(store.Lines(1).back().Now.KumiNote, "k");
    }
    EXPECT_EQ(Pragma(File, "PRAGMA user_version"), std::to_string(SeasonSchemaVersion));
}

// Up to the second schema a read card's image was kept in CP932; it is a
// host path (UTF-8) now, so the kept ones are converted, and a typed line
// keeps its empty image.
TEST_F(SeasonStore, ARecordOfTheSecondSchemaKeepsItsImagesAsHostPaths)
{
    {
        TSeasonStore store(File);
        const std::int64_t season = NewSeason(store);
        TSeasonLine read = Line("834131", TCheckOutcome::Won, {"\x82\x50\x93\x99"});
        read.Source = TLineSource::Read;
        // The second byte of ソ is 5C, the code of a backslash. A conversion that went byte by byte
        // could take it for a delimiter, so this name checks that it goes by whole characters.
        read.Image = "/tmp/\x89\xE6\x91\x9C/\x83\x5C.png";  // /tmp/画像/ソ.png in CP932
        TSeasonLine typed = Line("111111");
        ASSERT_TRUE(store.AddLine(season, read));
        ASSERT_TRUE(store.AddLine(season, typed));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8(File).c_str(), &db), SQLITE_OK);
    // Lowering the number is enough here: the bytes in the Image column are already CP932, and the
    // version decides whether the next opening converts them.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    {
        TSeasonStore store(File);
        EXPECT_EQ(store.Open().Fault, TSeasonFault::None);
        const std::vector<TSeasonLine> lines = store.Lines(1);
        ASSERT_EQ(lines.size(), 2u);
        // The literal is UTF-8, the host form. The same text written as CP932 bytes above must
        // come out as this one.
        EXPECT_EQ(lines[0].Image, "/tmp/画像/ソ.png");
        EXPECT_EQ(lines[1].Image, "");
    }
    EXPECT_EQ(Pragma(File, "PRAGMA user_version"), std::to_string(SeasonSchemaVersion));
}

TEST_F(SeasonStore, EveryFieldOfALineReadsBackAfterARestart)
{
    // Texts are CP932 bytes, any of them: a colon, a line of its own, a lead byte.
    std::vector<TSeasonLine> lines;
    // The three lines differ in the fields they set, so a column that is swapped, dropped or
    // shared between lines shows up when the whole lines are compared.
    lines.push_back(Line("834131", TCheckOutcome::Won, {"\x82\x50\x93\x99"}));  // １等
    lines.back().Group = "12";
    lines.back().Pile = "\x89\xC6";  // 家
    lines.back().Sender = "\x8D\xB2\x93\xA1\x82\xB3\x82\xF1";  // 佐藤さん
    lines.back().Exchanged = true;
    lines.push_back(Line("5037", TCheckOutcome::Possible, {"\x82\x52\x93\x99", "\x82\x51\x93\x99"}));
    // Two prizes and two notes, the first of them empty. The empty note must survive, or the
    // second would move to the wrong prize.
    lines.back().Now.Notes = {"", "\x8A\xF1\x95\x74\x8B\xE0\x95\x74\x82\xCC\x82\xDD"};  // 寄附金付のみ
    lines.back().Source = TLineSource::Pasted;
    lines.back().Duplicate = true;
    lines.back().Now.KumiNote = "\x91\x67\x82\xAA\x88\xE1\x82\xA4";  // 組が違う
    // Set apart from Now's note, so that storing one of the two notes in both columns would be
    // noticed.
    lines.back().First.KumiNote = "x";
    // The leading zeros must come back, which holds as long as the number is stored as text and
    // not as an integer.
    lines.push_back(Line("000073"));
    lines.back().Source = TLineSource::Read;
    lines.back().Image = "/home/u/\x94\x4E\x89\xEA\x8F\xF3.jpg";  // 年賀状
    lines.back().Place = "3";
    // First and Now differ here in outcome, prizes and the last number, which proves that both
    // judgements are stored in full.
    lines.back().First = {TCheckOutcome::Won, {"\x82\x54\x93\x99"}, {}, 2};
    std::int64_t season = 0;
    {
        TSeasonStore store(File);
        season = NewSeason(store);
        // Goes through the lines by reference because AddLine sets the line's Id. The comparison
        // after the restart is made with these updated lines.
        for (TSeasonLine& line : lines)
            ASSERT_TRUE(store.AddLine(season, line));
    }
    TSeasonStore store(File);
    EXPECT_EQ(store.Lines(season), lines);
    const std::vector<TSeasonInfo> seasons = store.Seasons();
    ASSERT_EQ(seasons.size(), 1u);
    EXPECT_EQ(seasons[0].Lines, 3u);
    EXPECT_EQ(seasons[0].Created, Evening);
}

TEST_F(SeasonStore, SeasonsKeepTheirOwnLines)
{
    TSeasonStore store(File);
    const auto home = store.AddSeason("2026.dat", "/d/2026.dat", Evening);
    const auto office = store.AddSeason("2027.dat", "/d/2027.dat", Evening);
    ASSERT_TRUE(home && office);
    // Added in turn to the two seasons, a and c to home and b to office, so a query that forgot
    // the season would give three lines instead of two and one.
    TSeasonLine a = Line("111111"), b = Line("222222"), c = Line("333333");
    store.AddLine(*home, a);
    store.AddLine(*office, b);
    store.AddLine(*home, c);
    EXPECT_EQ(NumbersOf(store.Lines(*home)), (std::vector<std::string>{"111111", "333333"}));
    EXPECT_EQ(NumbersOf(store.Lines(*office)), std::vector<std::string>{"222222"});
    // No table was stored in this test, so the 7 shows that the id is kept as given. The season's
    // other fields, such as File, must not change with it.
    ASSERT_TRUE(store.SetSeasonTable(*office, 7));
    EXPECT_EQ(store.Seasons()[1].Table, 7);
    EXPECT_EQ(store.Seasons()[1].File, "/d/2027.dat");
}

TEST_F(SeasonStore, ATableIsStoredOncePerSeason)
{
    TSeasonStore store(File);
    const std::int64_t season = NewSeason(store);
    // TableId stores a table or finds the one already there. The same table gives the same id, one
    // changed number gives another, and the season is part of the key, so an equal table of
    // another season gets its own id.
    const auto first = store.TableId(season, Table2004());
    const auto again = store.TableId(season, Table2004());
    TPrizeTable corrected = Table2004();
    corrected.Rows[2].Numbers[0] = "5038";
    const auto changed = store.TableId(season, corrected);
    ASSERT_TRUE(first && again && changed);
    EXPECT_EQ(*first, *again);
    EXPECT_NE(*first, *changed);
    EXPECT_EQ(store.Table(*changed), corrected);
    const std::int64_t other = NewSeason(store);
    EXPECT_NE(store.TableId(other, Table2004()), first);
}

TEST(SeasonTableText, ReadsBackAnyTableAndRefusesBrokenText)
{
    // The texts hold what could upset the encoding: a colon within a name and at the end of a
    // number, an empty number, a line break, and a two-byte character whose second byte is an
    // ASCII bracket.
    TPrizeTable odd = {{{"1:2", 6, {"", "12345:"}, "a\nb"}, {"\x83\x5D", 1, {"7"}, ""}}};
    for (const TPrizeTable& table : {Table2004(), odd, TPrizeTable{}})
        EXPECT_EQ(DecodeTable(EncodeTable(table)), table);
    const std::string good = EncodeTable(odd);
    // One byte too few, one too many, a text that ends after two fields, a letter where a count is
    // due, and a length far beyond the text's end. Each must be refused as a whole, with no partly
    // filled table.
    for (const std::string& broken : {good.substr(0, good.size() - 1), good + "x", std::string("3:abc1:6"),
                                      std::string("1:a1:x0:1:0"), std::string("99999999999:a")})
        EXPECT_EQ(DecodeTable(broken), std::nullopt) << broken;
}

TEST_F(SeasonStore, ARejudgedLineKeepsItsFirstJudgement)
{
    TSeasonStore store(File);
    const std::int64_t season = NewSeason(store);
    TSeasonLine line = Line("835037", TCheckOutcome::Won, {"\x82\x52\x93\x99"});
    ASSERT_TRUE(store.AddLine(season, line));
    // The copy carries the Id that AddLine set, by which Rejudge finds the stored line. Its First
    // is still the win, and so must the stored one be.
    TSeasonLine rejudged = line;
    rejudged.Now = {TCheckOutcome::Miss, {}, {}, 2};
    ASSERT_TRUE(store.Rejudge(std::span(&rejudged, 1)));
    const std::vector<TSeasonLine> lines = store.Lines(season);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Now, rejudged.Now);
    EXPECT_EQ(lines[0].First, line.First);
}

TEST_F(SeasonStore, LineMarksAreKept)
{
    TSeasonStore store(File);
    const std::int64_t season = NewSeason(store);
    TSeasonLine line = Line("123456");
    ASSERT_TRUE(store.AddLine(season, line));
    EXPECT_TRUE(store.SetPile(line.Id, "\x8E\x64\x8E\x96\x8F\xEA"));  // 仕事場
    EXPECT_TRUE(store.SetSender(line.Id, "\x95\xEA"));                // 母
    EXPECT_TRUE(store.SetExchanged(line.Id, true));
    EXPECT_TRUE(store.SetDuplicate(line.Id, true));
    // After Close the next call opens the file again by itself, so the marks below are read from
    // disk.
    store.Close();
    // With at(), a missing line throws and fails this test, where an index would read past the
    // end.
    const TSeasonLine kept = store.Lines(season).at(0);
    EXPECT_EQ(kept.Pile, "\x8E\x64\x8E\x96\x8F\xEA");
    EXPECT_EQ(kept.Sender, "\x95\xEA");
    EXPECT_TRUE(kept.Exchanged);
    EXPECT_TRUE(kept.Duplicate);
}

TEST_F(SeasonStore, DeletedLinesComeBackUntilTheNextOpening)
{
    TSeasonStore store(File);
    const std::int64_t season = NewSeason(store);
    std::vector<TSeasonLine> lines = {Line("1"), Line("2"), Line("3"), Line("4")};
    ASSERT_EQ(store.AddLines(season, lines), 4u);
    const std::int64_t some[] = {lines[1].Id, lines[2].Id};
    // Delete returns a value that stands for this one deletion. Restoring goes by that value, so
    // several deletions can be undone separately and in any order.
    const auto first = store.Delete(some);
    ASSERT_TRUE(first);
    EXPECT_EQ(NumbersOf(store.Lines(season)), (std::vector<std::string>{"1", "4"}));
    const auto all = store.DeleteSeasonLines(season);  // 記録を消去
    ASSERT_TRUE(all);
    EXPECT_TRUE(store.Lines(season).empty());
    EXPECT_EQ(store.Seasons()[0].Lines, 0u);
    // Brings back what this deletion removed, 1 and 4, and not 2 and 3, which were already gone.
    // Restoring the first deletion then puts 2 and 3 back between them, in their old places.
    ASSERT_TRUE(store.Restore(*all));
    EXPECT_EQ(NumbersOf(store.Lines(season)), (std::vector<std::string>{"1", "4"}));
    ASSERT_TRUE(store.Restore(*first));
    EXPECT_EQ(NumbersOf(store.Lines(season)), (std::vector<std::string>{"1", "2", "3", "4"}));
    const std::int64_t last[] = {lines[3].Id};
    const auto gone = store.Delete(last);
    ASSERT_TRUE(gone);
    store.Close();
    store.Restore(*gone);
    EXPECT_EQ(NumbersOf(store.Lines(season)), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SeasonStore, PilesAndValuesAreRemembered)
{
    {
        TSeasonStore store(File);
        // The first name comes twice and must be listed once. Remembering a known name still
        // counts as success.
        for (const char* pile : {"\x89\xC6", "\x95\xEA", "\x89\xC6"})
            EXPECT_TRUE(store.RememberPile(pile));
        EXPECT_TRUE(store.SetValue("season", "3"));
        EXPECT_TRUE(store.SetValue("season", "4"));
    }
    TSeasonStore store(File);
    EXPECT_EQ(store.Piles(), (std::vector<std::string>{"\x89\xC6", "\x95\xEA"}));
    EXPECT_EQ(store.Value("season"), "4");
    EXPECT_EQ(store.Value("pile"), std::nullopt);
}

TEST_F(SeasonStore, AStoppedPasteKeepsTheLinesAddedSoFar)
{
    TSeasonStore store(File);
    const std::int64_t season = NewSeason(store);
    std::vector<TSeasonLine> lines(3 * SeasonStepLines, Line("123456"));
    std::vector<std::size_t> asked;
    // The callback is asked after each step with the number of lines done so far. It says yes at
    // one step and no at two, so the third step is not started and two steps of lines remain
    // stored.
    const std::size_t added = store.AddLines(season, lines, [&](std::size_t done) {
        asked.push_back(done);
        return done < 2 * SeasonStepLines;
    });
    EXPECT_EQ(added, 2 * SeasonStepLines);
    EXPECT_EQ(asked, (std::vector<std::size_t>{SeasonStepLines, 2 * SeasonStepLines}));
    EXPECT_EQ(store.Lines(season).size(), added);
}

TEST_F(SeasonStore, OuterTransactionHoldsSeveralCalls)
{
    TSeasonStore store(File);
    const std::int64_t season = NewSeason(store);
    // AddLine works inside a transaction that the caller has begun, so Rollback takes both lines
    // away together and Commit keeps both.
    ASSERT_TRUE(store.Begin());
    TSeasonLine a = Line("1"), b = Line("2");
    store.AddLine(season, a);
    store.AddLine(season, b);
    store.Rollback();
    EXPECT_TRUE(store.Lines(season).empty());
    ASSERT_TRUE(store.Begin());
    store.AddLine(season, a);
    store.AddLine(season, b);
    ASSERT_TRUE(store.Commit());
    store.Close();
    EXPECT_EQ(store.Lines(season).size(), 2u);
}

// Files that are no database this program can use: each is moved aside whole,
// under a name that keeps the old one, and a new record begins.
struct TUnusableFile {
    const char* Name;
    // Gets the file of a closed store. Closing the last connection moves SQLite's write-ahead log
    // into the file, so the damage meets the whole record.
    std::function<void(const fs::path&)> Spoil;
    TSeasonSetAside Expected;
};

void Overwrite(const fs::path& file, std::size_t at, std::string_view bytes)
{
    std::string content = ReadBytes(file);
    // Replaces as many bytes as it writes, so the file keeps its size as long as the range lies
    // inside it. A start beyond the end throws.
    content.replace(at, bytes.size(), bytes);
    WriteBytes(file, content);
}

TEST_F(SeasonStore, AnUnusableFileIsSetAsideAndANewRecordBegins)
{
    // The second case replaces the 16 bytes with which an SQLite file starts. The third leaves the
    // header whole: with pages of 4096 bytes it spoils bytes 4104 to 7103, inside the second page.
    // The last file is sound and merely has a higher version number.
    const std::vector<TUnusableFile> cases = {
        {"not a database", [](const fs::path& f) { WriteBytes(f, std::string(5000, 'x')); }, TSeasonSetAside::Corrupt},
        {"header overwritten", [](const fs::path& f) { Overwrite(f, 0, "garbage garbage!"); },
         TSeasonSetAside::Corrupt},
        {"a page overwritten", [](const fs::path& f) { Overwrite(f, 4096 + 8, std::string(3000, '\xFF')); },
         TSeasonSetAside::Corrupt},
        {"a later program's", [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(Utf8(f).c_str(), &db);
             const std::string later = "PRAGMA user_version=" + std::to_string(SeasonSchemaVersion + 1);
             sqlite3_exec(db, later.c_str(), nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }, TSeasonSetAside::Newer},
    };
    for (const TUnusableFile& c : cases) {
        SCOPED_TRACE(c.Name);
        // Files set aside by the case before would still lie in the folder, so each case starts
        // with an empty one.
        fs::remove_all(Folder.Path());
        fs::create_directory(Folder.Path());
        {
            TSeasonStore store(File);
            const std::int64_t season = NewSeason(store);
            std::vector<TSeasonLine> lines(200, Line("123456"));
            store.AddLines(season, lines);
        }
        c.Spoil(File);
        // Read before Open, which moves the file away. The moved file must have exactly these
        // bytes.
        const std::string spoilt = ReadBytes(File);
        TSeasonStore store(File);
        const TSeasonOpening opening = store.Open();
        EXPECT_EQ(opening.Fault, TSeasonFault::None);
        EXPECT_EQ(opening.SetAside, c.Expected);
        EXPECT_TRUE(ReadBytes(opening.MovedTo) == spoilt);  // not EXPECT_EQ: no database in a message
        EXPECT_EQ(opening.MovedTo.parent_path(), Folder.Path());
        EXPECT_EQ(opening.MovedTo.extension(), ".db");
        // rfind with position 0 looks at the start of the name and nowhere else, so this is a test
        // for the prefix.
        EXPECT_EQ(Utf8(opening.MovedTo.filename()).rfind("tavinko-record.", 0), 0u);
        EXPECT_TRUE(store.Seasons().empty());
        const std::int64_t season = NewSeason(store);
        TSeasonLine line = Line("654321");
        EXPECT_TRUE(store.AddLine(season, line));
        EXPECT_NE(SeasonOpeningText(opening).find(Utf8(opening.MovedTo.filename())), std::string::npos);
    }
}

TEST_F(SeasonStore, AFileSetAsideTwiceKeepsBoth)
{
    // The second round overwrites the new record made by the first and spoils it again. Two files
    // set aside and one current record make three names, so the second must not take the first
    // one's name.
    for (int i = 0; i < 2; ++i) {
        WriteBytes(File, std::string(5000, static_cast<char>('a' + i)));
        TSeasonStore store(File);
        EXPECT_EQ(store.Open().SetAside, TSeasonSetAside::Corrupt);
    }
    EXPECT_EQ(Folder.Names().size(), 3u);
}

TEST(SeasonTexts, EveryFaultIsNamed)
{
    for (TSeasonFault fault :
         {TSeasonFault::Busy, TSeasonFault::DiskFull, TSeasonFault::ReadOnly, TSeasonFault::Failed})
        EXPECT_FALSE(SeasonFaultText(fault).empty());
    EXPECT_TRUE(SeasonFaultText(TSeasonFault::None).empty());
    EXPECT_TRUE(SeasonOpeningText({}).empty());
}

#ifndef _WIN32

// Runs `action` in a child process that ends however it ends (a kill
// included); true when it ran to its end with true.
bool InChild(const std::function<bool()>& action)
{
    // The child gets a copy of the test's memory and must not return into the test framework.
    // _exit ends it without running the parent's destructors, which would clear the shared folder.
    const pid_t child = fork();
    if (child == 0)
        _exit(action() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has not exited normally, so a killed one gives false. The tests
    // that kill it ignore the result and look at the file.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SeasonStore, AKilledProgramKeepsTheLineItJustAdded)
{
    InChild([&] {
        TSeasonStore store(File);
        const std::int64_t season = NewSeason(store);
        TSeasonLine line = Line("834131", TCheckOutcome::Won, {"\x82\x50\x93\x99"});
        store.AddLine(season, line);
        // SIGKILL cannot be caught: no destructor runs and the store is not closed. The line must
        // therefore be in the file, or in the log beside it, as soon as AddLine returns.
        raise(SIGKILL);
        return true;
    });
    TSeasonStore store(File);
    const std::vector<TSeasonInfo> seasons = store.Seasons();
    ASSERT_EQ(seasons.size(), 1u);
    EXPECT_EQ(NumbersOf(store.Lines(seasons[0].Id)), std::vector<std::string>{"834131"});
}

TEST_F(SeasonStore, APasteKilledHalfWayLeavesNoneOfIt)
{
    InChild([&] {
        TSeasonStore store(File);
        const std::int64_t season = NewSeason(store);
        TSeasonLine before = Line("111111");
        store.AddLine(season, before);
        std::vector<TSeasonLine> paste(5 * SeasonStepLines, Line("222222"));
        // Killed at the third of five steps. Unlike a callback that answers false, which keeps the
        // steps done, a process that dies in the middle must leave none of the paste, while the
        // line added before it stays.
        store.AddLines(season, paste, [](std::size_t done) {
            if (done >= 3 * SeasonStepLines)
                raise(SIGKILL);
            return true;
        });
        return true;
    });
    TSeasonStore store(File);
    ASSERT_EQ(store.Seasons().size(), 1u);
    EXPECT_EQ(NumbersOf(store.Lines(store.Seasons()[0].Id)), std::vector<std::string>{"111111"});
}

TEST_F(SeasonStore, AnotherInstanceHoldingTheRecordIsWaitedForThenNamed)
{
    // Two pipes order the processes: the child reports on ready that it has the record open, then
    // waits on release until the parent has made its checks.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        TSeasonStore store(File);
        const std::int64_t season = NewSeason(store);
        TSeasonLine line = Line("111111");
        store.AddLine(season, line);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        // Ends the child without destroying its store, so the record is released by the end of the
        // process itself.
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    {
        // The short wait keeps the test quick. The other store is idle by now, so merely having
        // the record open is enough to keep a second one out.
        TSeasonStore store(File, std::chrono::milliseconds(50));
        EXPECT_EQ(store.Open().Fault, TSeasonFault::Busy);
        EXPECT_FALSE(store.IsOpen());
        TSeasonLine line = Line("222222");
        EXPECT_FALSE(store.AddLine(1, line));
        EXPECT_EQ(store.LastFault(), TSeasonFault::Busy);
        (void)!write(release[1], &byte, 1);
        int status = 0;
        // Waits for the child's end, not just for the byte to be sent, because the record is free
        // once the process has gone.
        waitpid(child, &status, 0);
        // Once the other has gone, the same store opens, and nothing was lost or set aside.
        const TSeasonOpening& opening = store.Open();
        EXPECT_EQ(opening.Fault, TSeasonFault::None);
        EXPECT_EQ(opening.SetAside, TSeasonSetAside::None);
        EXPECT_EQ(NumbersOf(store.Lines(1)), std::vector<std::string>{"111111"});
    }
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

// A disk of its own, really full: a small tmpfs in a mount namespace of the
// child's (a user namespace too when not root). None: no such namespace here.
std::optional<bool> OnASmallDisk(const fs::path& folder, const std::function<bool(const fs::path&)>& action)
{
    const pid_t child = fork();
    if (child == 0) {
        // Root may make a mount namespace directly. Another user needs a user namespace of its own
        // first, which gives it the right to mount inside.
        const int flags = geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        // The mounts are made private before the tmpfs is added, so it does not spread to the rest
        // of the system. It disappears together with the child.
        if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") != 0)
            _exit(2);
        _exit(action(folder) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Exit status 2 means that the small disk could not be made, which says nothing about the
    // store. 0 and 1 are the action's answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

TEST_F(SeasonStore, AFullDiskIsNamedAndTheLinesBeforeItStay)
{
    const auto kept = OnASmallDisk(Folder.Path(), [](const fs::path& disk) {
        const fs::path file = disk / std::string(SeasonFileName);
        const fs::path filler = disk / "filler";
        // Runs in the child, so the checks are gathered in a bool and returned, not expected one
        // by one.
        bool ok = true;
        {
            TSeasonStore store(file);
            const auto season = store.AddSeason("a", "", Evening);
            TSeasonLine line = Line("111111");
            ok = season && store.AddLine(*season, line);
            // The disk filled up to its last byte by someone else.
            WriteBytes(filler, std::string(512 * 1024, 'x'));
            std::vector<TSeasonLine> paste(2000, Line("222222"));
            // The paste must fail as a whole, with 0 lines added, and not keep the few that might
            // still have fitted.
            ok = ok && store.AddLines(*season, paste) == 0 && store.LastFault() == TSeasonFault::DiskFull;
            TSeasonLine one = Line("333333");
            // Longer than a database page of 4096 bytes, so the line cannot fit into space the
            // file already has.
            one.Sender = std::string(8000, 's');
            ok = ok && !store.AddLine(*season, one) && store.LastFault() == TSeasonFault::DiskFull;
        }
        // Gives the disk room again, so that the reopening shows the state of the record and not a
        // second lack of space.
        fs::remove(filler);
        TSeasonStore store(file);
        const TSeasonOpening opening = store.Open();
        return ok && opening.Fault == TSeasonFault::None && opening.SetAside == TSeasonSetAside::None
               && NumbersOf(store.Lines(1)) == std::vector<std::string>{"111111"};
    });
    if (!kept)
        GTEST_SKIP() << "no mount namespace for a small disk";
    EXPECT_TRUE(*kept);
}

TEST_F(SeasonStore, AFolderThatMayNotBeWrittenIsNamed)
{
    GiveToTestUser(Folder.Path());
    // The folder can be entered and listed, but no file can be made in it. The store is tried as
    // an ordinary user because root is not bound by these permissions.
    fs::permissions(Folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto refused = RunAsTestUser([&] {
        TSeasonStore store(File);
        return store.Open().Fault == TSeasonFault::ReadOnly && !fs::exists(File);
    });
    // Restored before any skip or failure, so that the folder can be cleared at the end of the
    // test.
    fs::permissions(Folder.Path(), fs::perms::owner_all);
    if (!refused)
        GTEST_SKIP() << "no unprivileged user to try it as";
    EXPECT_TRUE(*refused);
}

#endif

}  // namespace
