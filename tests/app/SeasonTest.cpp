/*
 * Runs the fake window, the checking, the document and the season store together over a temporary
 * folder, and compares the record on show with what a second run reads back from that folder.
 * Typed numbers go through the checking into the season of the prize numbers in use; deletions,
 * piles, senders and marks go to the season directly or through the choosers. A restart destroys
 * one run and builds another over the same folder, so what survives has come from files. Starting
 * a run leaves the season unread: a check, an import or a call to Ready has to come first.
 */
#include "app/Season.h"

#include "app/RecordSession.h"
#include "app/SeasonChoices.h"
#include "app/CardReading.h"
#include "app/WinnersPage.h"

#include "AppFixture.h"
#include "store/LocalTime.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One run of the program over a data folder: the window's fakes, the
// checking and the document, started as the program starts.
struct TRun {
    // The order of these members matters: each one below takes references to those above it, so
    // they are built first and destroyed last.
    TRecordingPrompts Prompts;
    TFakeView View;
    TShownTable Shown{View};
    // Checking and Document both get the fixture's fixed clock, so the expected list lines can
    // spell out the time, 10:20:30.
    TChecking Checking{Prompts, View, Shown, [] { return TAppFixture::Today; }};
    TDocument Document{Prompts, Shown, View, Checking, [] { return TAppFixture::Today; }};

    // Starting belongs to construction, so building a second TRun over the same folder is all a
    // restart takes.
    explicit TRun(const fs::path& folder) { Document.Start({folder, {}}); }

    // A number typed and checked; `answer` for the question a repeat asks.
    void Type(const std::string& number, TAnswer answer = TAnswer::No)
    {
        // The answer is queued before the check because the question comes up inside Check. A
        // number that is no repeat asks nothing and leaves its answer in the queue, so the queue
        // is emptied afterwards; otherwise the next question would take a stale answer.
        Prompts.Answers.push_back(answer);
        Checking.EntryEdited(number);
        Checking.Check();
        Prompts.Answers.clear();
    }
    void SetNumber(std::size_t row, std::size_t number, const std::string& text)
    {
        // Both halves of an edit are needed: the text in the fake view's field, and the notice to
        // the document that the field changed. Row and number count from 0, so (2, 0) is the first
        // number of ３等.
        View.Table.Rows[row].Numbers[number] = text;
        Document.FieldEdited(row, number, {text, true});
    }
    const TCheckRecord& Record() const { return Checking.Record(); }
    // The season brought to the numbers shown, as before a check: how many results changed.
    std::size_t Ready()
    {
        // Ready works on a local copy, so nothing it does to the table can reach the numbers
        // shown.
        TPrizeTable table = Shown.Table();
        return Checking.Season()->Ready(table);
    }
    TSeason& Season() { return *Checking.Season(); }
    std::vector<std::string> Lines() const
    {
        // The list lines are compared with the UTF-8 literals as they come, whereas the summary is
        // CP932 and has to be converted first.
        std::vector<std::string> lines;
        for (const TRecordedCheck& check : Record().Checks())
            lines.push_back(RecordListLine(check));
        return lines;
    }
    std::string Summary() const { return Cp932ToUtf8Lossy(Record().Summary()); }
};

struct SeasonRuns : ::testing::Test {
    // Folder stands before Run because Run is built from its path, and because Run must be
    // destroyed, with its files closed, before the folder goes.
    TTempFolder Folder;
    std::unique_ptr<TRun> Run = std::make_unique<TRun>(Folder.Path());

    void Restart()
    {
        // The old run has to be gone before the new one is built. Assigning make_unique alone
        // would construct the second run while the first still lived, and a season store held by
        // another instance is reported as busy.
        Run.reset();
        Run = std::make_unique<TRun>(Folder.Path());
    }
};

// The 2004 numbers the program starts with put 834131 at １等, 854332 at ３等 and 999999 nowhere.
TEST_F(SeasonRuns, TheRecordIsTheSameAfterARestart)
{
    EXPECT_FALSE(fs::exists(Folder.Path() / std::string(SeasonFileName)));  // start-up opened nothing
    Run->Type("834131");
    Run->Type("854332");
    Run->Type("999999");
    const std::vector<std::string> lines = Run->Lines();
    const std::string summary = Run->Summary();
    Restart();
    // Without this the new run's record would still be empty, since starting does not read the
    // season.
    Run->Ready();  // the record window opening
    EXPECT_EQ(Run->Lines(), lines);
    EXPECT_EQ(Run->Summary(), summary);
    EXPECT_EQ(summary, "確認 3 枚　当せん 2 枚（１等 1・３等 1）");
}

// What a repeated number does, typed, answered, or across a restart.
struct TDuplicateCase {
    const char* Name;
    // The numbers in order, each with the answer ready for it. The first answer goes unused, as
    // the first number has no earlier line to repeat.
    std::vector<std::pair<std::string, TAnswer>> Typed;
    // Restarts between the first and second number, so the repeat has to be found from the stored
    // season and not from memory.
    bool RestartAfterFirst;
    std::vector<std::string> Lines;  // the lines' marks: "" or "二重"
    std::string Summary;
    // Questions asked over the whole case, added up across the restart.
    std::size_t Questions;
};

TEST_F(SeasonRuns, ARepeatedNumberIsAskedAboutAndLeavesTheSummaryAsItWas)
{
    const std::vector<TDuplicateCase> cases = {
        {"a repeat recorded", {{"834131", TAnswer::No}, {"834131", TAnswer::Yes}}, false, {"", "二重"},
         "確認 1 枚　当せん 1 枚（１等 1）", 1},
        {"a repeat not recorded", {{"834131", TAnswer::No}, {"834131", TAnswer::No}}, false, {""},
         "確認 1 枚　当せん 1 枚（１等 1）", 1},
        {"a repeat of an earlier run", {{"834131", TAnswer::No}, {"834131", TAnswer::Yes}}, true, {"", "二重"},
         "確認 1 枚　当せん 1 枚（１等 1）", 1},
        {"fewer digits are another number", {{"4131", TAnswer::No}, {"834131", TAnswer::No}}, false, {"", ""},
         "確認 2 枚　当せん 1 枚（１等 1）", 0},
    };
    for (const TDuplicateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The run is dropped before its folder is wiped, so no store is open on the files being
        // removed. Each case then begins with an empty folder and no season.
        Run.reset();
        fs::remove_all(Folder.Path());
        fs::create_directory(Folder.Path());
        Run = std::make_unique<TRun>(Folder.Path());
        std::size_t asked = 0;
        for (std::size_t i = 0; i < c.Typed.size(); ++i) {
            if (i == 1 && c.RestartAfterFirst)
                Restart();
            Run->Type(c.Typed[i].first, c.Typed[i].second);
            // Counted after each number and then cleared: a restart destroys Prompts together with
            // its list, and without the clearing an earlier question would be counted twice. For a
            // repeat the sum is 0 + 1 = 1.
            asked += Run->Prompts.Questions.size();
            Run->Prompts.Questions.clear();
        }
        // One more restart, so that the marks and the summary below are those read back from the
        // store.
        Restart();
        Run->Ready();
        std::vector<std::string> marks;
        for (const TRecordedCheck& check : Run->Record().Checks())
            marks.push_back(check.Duplicate ? "二重" : "");
        EXPECT_EQ(marks, c.Lines);
        EXPECT_EQ(Run->Summary(), c.Summary);
        EXPECT_EQ(asked, c.Questions);
    }
}

// A line repeats another when both the digits and the 組 agree. Here 01, 02 and no 組 at all make
// three different cards with the same digits; only the fourth, 01 again, is a repeat, and the
// summary counts 3 cards and 3 winners out of 4 lines.
TEST(SeasonRecord, ANumberIsTheSameOnlyWithTheSame組)
{
    const TPrizeTable table = TableOf2004({"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"});
    TCheckRecord record;
    const TRecordTime time{2027, 1, 17, 9, 0, 0};
    for (const TCardNumber& number :
         {TCardNumber{"834131", "01"}, TCardNumber{"834131", "02"}, TCardNumber{"834131"}, TCardNumber{"834131", "01"}})
        record.Add(number, table, CheckPrizeTable(number, const_cast<TPrizeTable&>(table)), time);
    std::vector<bool> duplicates;
    for (const TRecordedCheck& check : record.Checks())
        duplicates.push_back(check.Duplicate);
    EXPECT_EQ(duplicates, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Cp932ToUtf8Lossy(record.Summary()), "確認 3 枚　当せん 3 枚（１等 3）");
}

TEST(SeasonTexts, NameWhatChangedAndTheRepeats)
{
    EXPECT_EQ(Cp932ToUtf8Lossy(ResultsChangedText(3)), "3 枚の結果が変わりました");
    // Eight lines numbered 100000 to 100007, all repeats but the third, so the full text counts 7,
    // leaves out 100002, names the first five repeats and ends with ほか for the other two. A span
    // of two repeats is named in full, without ほか.
    std::vector<TRecordedCheck> checks(8);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        checks[i].Number = {std::to_string(100000 + i)};
        checks[i].Duplicate = i != 2;
    }
    EXPECT_EQ(Cp932ToUtf8Lossy(DuplicatesText(std::span(checks).first(2))), "二重 2 件: 100000、100001");
    EXPECT_EQ(Cp932ToUtf8Lossy(DuplicatesText(checks)),
              "二重 7 件: 100000、100001、100003、100004、100005 ほか");
    // A span holding just the line that is no repeat gives an empty text, not a count of 0.
    EXPECT_EQ(DuplicatesText(std::span(checks).subspan(2, 1)), "");
    EXPECT_NE(DuplicateQuestionText({"834131"}).find("834131"), std::string::npos);
}

// Deleting and bringing back, with the store's lines after a restart.
struct TDeleteCase {
    const char* Name;
    std::function<void(TSeason&)> Act;
    std::vector<std::string> Shown;     // the numbers shown after it
    std::vector<std::string> Restarted;  // and after a restart
    std::string Summary;
};

TEST_F(SeasonRuns, DeletedLinesComeBackWithCtrlZUntilTheProgramEnds)
{
    const std::vector<TDeleteCase> cases = {
        {"one line", [](TSeason& s) { const std::size_t one[] = {1}; s.Delete(one); },
         {"834131", "999999"}, {"834131", "999999"}, "確認 2 枚　当せん 1 枚（１等 1）"},
        {"one line and undo", [](TSeason& s) { const std::size_t one[] = {1}; s.Delete(one); s.Undo(); },
         {"834131", "854332", "999999"}, {"834131", "854332", "999999"}, "確認 3 枚　当せん 2 枚（１等 1・３等 1）"},
        {"記録を消去 and undo", [](TSeason& s) { s.DeleteAll(); s.Undo(); },
         {"834131", "854332", "999999"}, {"834131", "854332", "999999"}, "確認 3 枚　当せん 2 枚（１等 1・３等 1）"},
        {"two deletions, one undone", [](TSeason& s) {
             // Positions refer to the list as it stands at each call. Deleting 0 removes 834131
             // and leaves 854332 and 999999, so position 1 is now 999999. Undo brings back the
             // latest deletion alone, which leaves 834131 deleted.
             const std::size_t first[] = {0}; s.Delete(first);
             const std::size_t next[] = {1}; s.Delete(next);
             s.Undo();
         }, {"854332", "999999"}, {"854332", "999999"}, "確認 2 枚　当せん 1 枚（３等 1）"},
        {"記録を消去", [](TSeason& s) { s.DeleteAll(); }, {}, {}, "確認 0 枚　当せん 0 枚"},
    };
    for (const TDeleteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Run.reset();
        fs::remove_all(Folder.Path());
        fs::create_directory(Folder.Path());
        Run = std::make_unique<TRun>(Folder.Path());
        for (const char* number : {"834131", "854332", "999999"})
            Run->Type(number);
        c.Act(Run->Season());
        std::vector<std::string> shown;
        for (const TRecordedCheck& check : Run->Record().Checks())
            shown.push_back(check.Number.Digits);
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(Run->Summary(), c.Summary);
        // This has force only where all three lines are back: once the one deletion is undone,
        // nothing may be left to undo. With fewer lines shown it holds whatever CanUndo says.
        EXPECT_FALSE(Run->Season().CanUndo() && c.Shown.size() == 3);
        Restart();
        Run->Ready();
        std::vector<std::string> restarted;
        for (const TRecordedCheck& check : Run->Record().Checks())
            restarted.push_back(check.Number.Digits);
        EXPECT_EQ(restarted, c.Restarted);
        // The deletions themselves are kept over a restart, but the means to undo them is not.
        EXPECT_FALSE(Run->Season().CanUndo());
    }
}

TEST_F(SeasonRuns, ADeletedOriginalLetsItsRepeatCount)
{
    Run->Type("834131");
    Run->Type("834131", TAnswer::Yes);
    // Position 0 is the original. With it gone the remaining line has nothing to repeat, so its
    // mark must be taken off and it must enter the summary, from which repeats are left out.
    const std::size_t first[] = {0};
    Run->Season().Delete(first);
    ASSERT_EQ(Run->Record().Checks().size(), 1u);
    EXPECT_FALSE(Run->Record().Checks()[0].Duplicate);
    EXPECT_EQ(Run->Summary(), "確認 1 枚　当せん 1 枚（１等 1）");
}

// A corrected winning number: the season's lines judged again, the first
// judgement kept beside the new one, and so after a restart.
struct TRejudgeCase {
    const char* Name;
    std::vector<std::string> ThirdNumbers;  // ３等's first number, set in turn
    // What the last Ready returned, not the sum over all the edits of the case.
    std::size_t LastChanged;
    std::vector<std::string> Lines;
};

TEST_F(SeasonRuns, ChangedNumbersJudgeTheSeasonAgainAndKeepTheFirstJudgement)
{
    // The first judgement is written after the line only while it differs from the present one.
    // With ３等 changed from 4332 to 4333, 854332 loses and 4333 wins, so two lines change and
    // 999999 does not. Correcting the number back changes the same two lines again and both notes
    // disappear.
    const std::vector<TRejudgeCase> cases = {
        {"a winner no more", {"4333"}, 2,
         {"10:20:30　854332　はずれ　最初の判定：３等 当せん", "10:20:30　4333　３等 当せん　最初の判定：はずれ",
          "10:20:30　999999　はずれ"}},
        {"corrected back", {"4333", "4332"}, 2,
         {"10:20:30　854332　３等 当せん", "10:20:30　4333　はずれ", "10:20:30　999999　はずれ"}},
        {"the same number again", {"4332"}, 0,
         {"10:20:30　854332　３等 当せん", "10:20:30　4333　はずれ", "10:20:30　999999　はずれ"}},
    };
    for (const TRejudgeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Run.reset();
        fs::remove_all(Folder.Path());
        fs::create_directory(Folder.Path());
        Run = std::make_unique<TRun>(Folder.Path());
        for (const char* number : {"854332", "4333", "999999"})
            Run->Type(number);
        std::size_t changed = 0;
        for (const std::string& third : c.ThirdNumbers) {
            // The season is judged after every edit. Setting both numbers before a single Ready
            // would hide the middle state, and the "corrected back" case would report 0 changes
            // instead of 2.
            Run->SetNumber(2, 0, third);
            changed = Run->Ready();
        }
        EXPECT_EQ(changed, c.LastChanged);
        // The notice carries the count of the latest change: in "corrected back" each edit alters
        // 2 lines, yet the text says 2 and not 4. With nothing changed it is empty.
        EXPECT_EQ(Cp932ToUtf8Lossy(Run->Season().TakeChangeNotice()),
                  changed ? std::to_string(changed) + " 枚の結果が変わりました" : "");
        EXPECT_EQ(Run->Lines(), c.Lines);
        Restart();
        // The test does not save the edited numbers, so they are entered again before the season
        // is judged. A result of 0 shows that the store kept the new judgements, and the unchanged
        // lines show that it kept the first ones too.
        Run->SetNumber(2, 0, c.ThirdNumbers.back());
        EXPECT_EQ(Run->Ready(), 0u);
        EXPECT_EQ(Run->Lines(), c.Lines);
    }
}

TEST_F(SeasonRuns, ThePileChosenGoesWithEachNewLineAndIsRemembered)
{
    // Piles and senders are handed to the season in CP932, so the literals are converted on the
    // way in.
    const std::string home = Cp932("家"), office = Cp932("仕事場");
    Run->Ready();
    Run->Type("999991");
    Run->Season().ChoosePile(home);
    Run->Type("999992");
    Run->Season().ChoosePile(office);
    Run->Type("999993");
    Run->Season().SetSender(1, Cp932("母"));
    Run->Season().SetExchanged(2, true);
    // Moves a line that was typed before any pile was chosen. The pile chosen at that moment is
    // also 仕事場, but choosing a pile affects new lines only; older lines need SetPile.
    Run->Season().SetPile(0, office);
    Restart();
    Run->Ready();
    EXPECT_EQ(Run->Lines(), (std::vector<std::string>{"10:20:30　999991　はずれ　束：仕事場",
                                                      "10:20:30　999992　はずれ　束：家　差出人：母",
                                                      "10:20:30　999993　はずれ　束：仕事場　引換済み"}));
    // Each pile is listed once, although two lines are in 仕事場.
    EXPECT_EQ(Run->Season().Piles(), (std::vector<std::string>{home, office}));
}

TEST_F(SeasonRuns, EachSetHasItsSeasonAndOlderSeasonsStayAvailable)
{
    Run->Type("834131");
    Run->Document.New(TableOf2004({"111111"}));  // an untitled set: its numbers make its season
    Run->Type("111111");
    const std::vector<TSeasonInfo> seasons = Run->Season().Seasons();
    ASSERT_EQ(seasons.size(), 2u);
    EXPECT_EQ(seasons[0].Lines, 1u);
    EXPECT_EQ(seasons[0].Name, Cp932("2004年の当せん番号.dat"));
    EXPECT_NE(seasons[0].File, "");
    EXPECT_EQ(seasons[1].Name, Cp932("無題"));
    EXPECT_EQ(seasons[1].File, "");
    EXPECT_EQ(Run->Record().Checks().size(), 1u);
    // Showing an older season replaces the lines of the record, while the set in use stays the
    // untitled one.
    Run->Season().Show(seasons[0].Id);
    ASSERT_EQ(Run->Record().Checks().size(), 1u);
    EXPECT_EQ(Run->Record().Checks()[0].Number.Digits, "834131");
    // The next check against the set in use shows that set's season again.
    Run->Type("222222");
    EXPECT_EQ(Run->Record().Checks().size(), 2u);
    EXPECT_EQ(Run->Record().Checks()[0].Number.Digits, "111111");
}

// An untitled set's season follows the set to the file it is first saved
// as, lines and all; opening a file instead leaves it behind.
struct TSavedAsCase {
    const char* Name;
    std::function<void(TRun&, const fs::path& folder)> Act;
    std::vector<std::string> Shown;      // the numbers the record shows after it
    std::vector<std::string> Restarted;  // and after a restart, with the file it left in use
};

TEST_F(SeasonRuns, AnUntitledSetsSeasonGoesToTheFileItIsSavedAs)
{
    const auto save = [](TRun& run, const fs::path& file) {
        // The path answers the file dialog that saving an untitled set brings up; with nothing
        // queued the dialog counts as cancelled. A failing ASSERT in this lambda returns from the
        // lambda only, so the case would run on.
        run.Prompts.Files.push_back(file);
        ASSERT_TRUE(run.Document.Save());
    };
    const std::vector<TSavedAsCase> cases = {
        {"saved after checks", [&](TRun& run, const fs::path& folder) {
             run.Document.New(TableOf2004({"111111"}));
             run.Type("111111");
             run.Type("999999");
             save(run, folder / "a.dat");
         }, {"111111", "999999"}, {"111111", "999999"}},
        {"saved before any check", [&](TRun& run, const fs::path& folder) {
             run.Document.New(TableOf2004({"111111"}));
             save(run, folder / "a.dat");
             run.Type("111111");
         }, {"111111"}, {"111111"}},
        {"saved over a file with a season of its own", [&](TRun& run, const fs::path& folder) {
             run.Document.New(TableOf2004({"111111"}));
             run.Type("111111");
             run.Document.New(TableOf2004({"222222"}));
             save(run, folder / "a.dat");
             run.Type("222222");
             run.Document.New(TableOf2004({"111111"}));  // the first untitled season again
             run.Type("333333");
             // Saving over a.dat puts the season of the set being saved in the place of the one
             // the file had: 222222 is no longer shown, and 111111 and 333333 are.
             save(run, folder / "a.dat");
         }, {"111111", "333333"}, {"111111", "333333"}},
        {"another file opened instead", [&](TRun& run, const fs::path& folder) {
             run.Document.New(TableOf2004({"111111"}));
             save(run, folder / "a.dat");
             run.Type("444444");
             run.Document.New(TableOf2004({"111111"}));
             run.Type("111111");
             // Opening brings up a.dat's own season, with 444444. The 111111 just typed stays with
             // the untitled set and must not move into the file's season.
             run.Prompts.Files.push_back(folder / "a.dat");
             run.Document.Open();
         }, {"444444"}, {"444444"}},
    };
    for (const TSavedAsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Run.reset();
        fs::remove_all(Folder.Path());
        fs::create_directory(Folder.Path());
        Run = std::make_unique<TRun>(Folder.Path());
        c.Act(*Run, Folder.Path());
        const auto numbers = [&] {
            std::vector<std::string> shown;
            for (const TRecordedCheck& check : Run->Record().Checks())
                shown.push_back(check.Number.Digits);
            return shown;
        };
        Run->Ready();  // the record window looking again
        EXPECT_EQ(numbers(), c.Shown);
        Restart();
        // The new run opens the file that was last in use. The numbers expected after the restart
        // depend on this, since they belong to that file's season.
        EXPECT_EQ(Run->View.Caption, Cp932("a.dat - タビンコ"));
        Run->Ready();
        EXPECT_EQ(numbers(), c.Restarted);
    }
}

// A progress that never stops a command.
struct TSteadyProgress final : TRecordProgress {
    void Begin(TRecordTask, std::size_t) override {}
    bool GoOn(std::size_t) override { return true; }
    void End() override {}
};

// The record window's session over a run's season: its saves and reads.
struct TRunSession {
    TSteadyProgress Progress;
    TRecordSession Session;
    // Pasted numbers go to the checking to be judged there, and lines read from a file go to it by
    // a separate way, as they bring marks of their own. The lambdas and the record refer to the
    // run, so a session must not be used once that run has been restarted.
    explicit TRunSession(TRun& run)
        : Session(run.Checking.Record(), Progress, [&run](std::span<const TCardNumber> numbers, bool last) {
              run.Checking.CheckPasted(numbers, last);
          }, [&run](const std::vector<TRecordedCheck>& lines) { run.Checking.TakeReadLines(lines); })
    {
    }
};

// A season's CSV read back: into the same season every line is 二重 and the
// summary stays; into another set's season the lines are judged against its
// numbers and kept, with the pile, sender and 引換済み the file gave.
TEST_F(SeasonRuns, ARecordFileReadsBackIntoASeasonWithItsRepeatsMarked)
{
    Run->Type("834131");
    Run->Type("999999");
    Run->Season().SetSender(0, Cp932("母"));
    Run->Season().SetExchanged(0, true);
    const fs::path csv = Folder.Path() / "record.csv";
    {
        // The exporting session lives in a block of its own so that it is gone before the restart
        // destroys the run it refers to.
        TRunSession exporter(*Run);
        ASSERT_EQ(exporter.Session.Save(TRecordFormat::Csv, csv, "record.csv").Fault, TStoreFault::None);
    }
    const std::string summary = Run->Summary();

    Restart();
    TRunSession same(*Run);
    // No Ready comes before this, so the import itself has to bring in the stored season;
    // otherwise the two lines would not be found as repeats. They are added all the same, 2 + 2 =
    // 4, and the summary stays as it was.
    const TRecordImported again = same.Session.Import(csv, "record.csv");
    EXPECT_EQ(again.FailureText, "");
    EXPECT_EQ(Cp932ToUtf8Lossy(again.Counts), "読み込み 2 件　読み飛ばし 0 件");
    EXPECT_EQ(Cp932ToUtf8Lossy(again.Repeats), "二重 2 件: 834131、999999");
    EXPECT_EQ(Run->Record().Checks().size(), 4u);
    EXPECT_EQ(Run->Summary(), summary);

    Run->Document.New(TableOf2004({"999999"}));  // another set: 999999 wins there
    TRunSession other(*Run);
    const TRecordImported into = other.Session.Import(csv, "record.csv");
    // Repeats are looked for in the season in use only, so the same two numbers are new to this
    // set.
    EXPECT_EQ(into.Repeats, "");
    Restart();
    // An untitled set is known by its numbers, so the same table finds its season again after the
    // restart.
    Run->Document.New(TableOf2004({"999999"}));
    Run->Ready();
    // The results are those of the new set, the reverse of the ones in the file, and no first
    // judgement from the other set is noted. The sender and 引換済み come through unchanged.
    EXPECT_EQ(Run->Lines(), (std::vector<std::string>{"10:20:30　834131　はずれ　差出人：母　引換済み",
                                                      "10:20:30　999999　１等 当せん"}));
    for (const TRecordedCheck& check : Run->Record().Checks())
        EXPECT_EQ(check.Origin, TLineSource::Imported);
}

TEST_F(SeasonRuns, AFileThatIsNoRecordIsNamedAndTakesNothing)
{
    // The second row begins with a usable number, so it is the heading that gets the file refused,
    // and none of its rows may be taken.
    WriteBytes(Folder.Path() / "list.csv", "a,b\r\n834131,x\r\n");
    TRunSession session(*Run);
    const TRecordImported imported = session.Session.Import(Folder.Path() / "list.csv", "list.csv");
    EXPECT_EQ(Cp932ToUtf8Lossy(imported.FailureText),
              "ファイル 'list.csv' を確認の記録として読み込めませんでした。\n"
              "このプログラムが保存した確認の記録ではありません（見出しに「番号」と「時刻」がありません）。");
    EXPECT_TRUE(Run->Record().Checks().empty());
    const TRecordImported missing = session.Session.Import(Folder.Path() / "gone.csv", "gone.csv");
    EXPECT_NE(missing.FailureText.find("gone.csv"), std::string::npos);
}

// The record window's choosers over a run's season.
TSeasonChoices ChoicesOf(TRun& run)
{
    // The season is passed as a function, so it can be looked up when a chooser needs it instead
    // of being fixed when the chooser is made. The function may return null.
    return TSeasonChoices(run.Checking.Record(), [&run] { return run.Checking.Season(); });
}

TEST_F(SeasonRuns, TheSeasonChooserNamesEachSeasonAndShowsTheOneChosen)
{
    Run->Type("834131");
    Run->Type("999999");
    Run->Document.New(TableOf2004({"111111"}));
    Run->Type("111111");
    TSeasonChoices choices = ChoicesOf(*Run);
    const TRecordTime today = LocalNow();  // a season is dated by the system's clock
    char made[40];
    std::snprintf(made, sizeof made, "（%04d-%02d-%02d から）", today.Year, today.Month, today.Day);
    // The last value is the position of the season shown: 1, the untitled set just checked
    // against.
    EXPECT_EQ(choices.Seasons(),
              (TChoices{{Cp932(std::string("2004年の当せん番号.dat") + made), Cp932(std::string("無題") + made)}, 1}));
    choices.ChooseSeason(0);
    EXPECT_EQ(Run->Lines(), (std::vector<std::string>{"10:20:30　834131　１等 当せん", "10:20:30　999999　はずれ"}));
    EXPECT_EQ(choices.Seasons().Current, 0u);
    choices.ChooseSeason(7);  // no such season: nothing changes
    EXPECT_EQ(Run->Record().Checks().size(), 2u);
}

struct TPileCase {
    const char* Typed;  // UTF-8
    std::string Pile;   // the pile new lines go into, UTF-8
};

TEST_F(SeasonRuns, ThePileChooserTakesATypedNameAndOffersItNextTime)
{
    // Spaces around a name are dropped, the full-width one included. An empty name, one of spaces
    // only and the entry （束なし） all mean no pile. 家 comes twice to show that a known name is not
    // offered a second time.
    const std::vector<TPileCase> cases = {
        {"家", "家"}, {"　仕事場 ", "仕事場"}, {"（束なし）", ""}, {"", ""}, {"  ", ""}, {"家", "家"},
    };
    TSeasonChoices choices = ChoicesOf(*Run);
    for (const TPileCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        choices.ChoosePile(Cp932(c.Typed));
        EXPECT_EQ(Cp932ToUtf8Lossy(Run->Season().Pile()), c.Pile);
    }
    Restart();
    TSeasonChoices again = ChoicesOf(*Run);
    // The names outlive the restart although no line was put in either pile. The choice does not:
    // 家 was chosen last, yet the new run stands at entry 0, no pile.
    EXPECT_EQ(again.Piles(), (TChoices{{Cp932("（束なし）"), Cp932("家"), Cp932("仕事場")}, 0}));
    again.ChoosePile(Cp932("仕事場"));
    EXPECT_EQ(again.Piles().Current, 2u);
}

TEST_F(SeasonRuns, SenderAndExchangedGoToTheSelectedLinesAndStay)
{
    for (const char* number : {"834131", "854332", "999999"})
        Run->Type(number);
    TSeasonChoices choices = ChoicesOf(*Run);
    // Position 99 lies past the end of the record; a selection without a real line gives marks
    // that cannot be edited.
    const std::size_t firstTwo[] = {0, 1}, last[] = {2}, none[] = {99};
    EXPECT_FALSE(choices.MarksOf(none).Editable);
    choices.SetSender(firstTwo, Cp932(" 母 "));
    choices.SetExchanged(last, true);
    EXPECT_EQ(choices.MarksOf(firstTwo), (TSelectedMarks{true, Cp932("母"), TTick::Off}));
    const std::size_t all[] = {0, 1, 2};
    // Over several lines a value is shown only if they share it: 母, 母 and none give an empty
    // sender, and off, off and on give a mixed tick.
    EXPECT_EQ(choices.MarksOf(all), (TSelectedMarks{true, "", TTick::Mixed}));
    Restart();
    Run->Ready();
    EXPECT_EQ(Run->Lines(), (std::vector<std::string>{"10:20:30　834131　１等 当せん　差出人：母",
                                                      "10:20:30　854332　３等 当せん　差出人：母",
                                                      "10:20:30　999999　はずれ　引換済み"}));
}

TEST(SeasonChoicesUnkept, MarksStayInTheRunsRecordWithoutASeason)
{
    TCheckRecord record;
    TPrizeTable table = TableOf2004({"834131"});
    record.Check({"834131"}, table, {});
    // With no season to write to, the marks go into the record alone. The chooser then has no
    // seasons to list, and the only pile it offers is the entry for none.
    TSeasonChoices choices(record, [] { return static_cast<TSeason*>(nullptr); });
    const std::size_t one[] = {0};
    choices.SetSender(one, "x");
    choices.SetExchanged(one, true);
    EXPECT_EQ(choices.MarksOf(one), (TSelectedMarks{true, "x", TTick::On}));
    EXPECT_TRUE(choices.Seasons().Items.empty());
    EXPECT_EQ(choices.Piles(), (TChoices{{Cp932("（束なし）")}, 0}));
}

// Alt and a letter reach one command only: within the list's menu, and
// among the record window's own controls.
TEST(SeasonTexts, AccessKeysAreDistinctWhereTheyAreShownTogether)
{
    const auto keys = [](const std::vector<std::string>& captions) {
        std::vector<char> letters;
        for (const std::string& caption : captions) {
            // Searching the CP932 text byte by byte is sound here, because the second byte of a
            // two-byte character is 0x40 or above and so cannot be "(" or "&". A caption without
            // the mark fails the test and is skipped, as npos + 2 would be no position in it.
            const std::size_t at = caption.find("(&");
            EXPECT_NE(at, std::string::npos) << Cp932ToUtf8Lossy(caption);
            if (at != std::string::npos)
                letters.push_back(caption[at + 2]);
        }
        std::sort(letters.begin(), letters.end());
        // Sorting brings equal letters side by side, so finding no equal neighbours means that all
        // the letters differ.
        return std::adjacent_find(letters.begin(), letters.end()) == letters.end();
    };
    EXPECT_TRUE(keys({DeleteLinesCaption(), UndoDeleteCaption(), WinnersOnlyCaption(), ByPrizeCaption(),
                      CopyWinnersCaption(), PrintWinnersCaption(), RecordCommandCaption(TRecordCommand::Import)}));
    EXPECT_TRUE(keys({SeasonChooserCaption(), PileChooserCaption(), SenderCaption(), ExchangedCaption(),
                      RecordCommandCaption(TRecordCommand::Paste), RecordCommandCaption(TRecordCommand::SaveCsv),
                      RecordCommandCaption(TRecordCommand::SaveXlsx), RecordCommandCaption(TRecordCommand::Clear),
                      ReadImagesCommandCaption()}));
}

TEST_F(SeasonRuns, ARecordHeldByAnotherInstanceStillShowsTheCheckAndSaysItIsNotKept)
{
    // This second store keeps the file open until the test ends, so the run finds it held at its
    // first check and on every later try.
    TSeasonStore other(Folder.Path() / std::string(SeasonFileName));
    ASSERT_EQ(other.Open().Fault, TSeasonFault::None);
    Run->Type("834131");  // waits SeasonBusyWait, then goes on
    EXPECT_EQ(Run->View.Spoken, Cp932("834131 １等 当せん"));
    EXPECT_EQ(Run->Record().Checks().size(), 1u);
    EXPECT_EQ(Run->Season().NotKeptText(), SeasonFaultText(TSeasonFault::Busy));
    EXPECT_EQ(Run->Checking.SeasonNotes(), SeasonFaultText(TSeasonFault::Busy));
    // The holder's own view is still empty: the check reached the screen and the run's record but
    // left no season behind.
    EXPECT_TRUE(other.Seasons().empty());
}

TEST_F(SeasonRuns, ACorruptRecordIsNamedOnceAndANewOneBegins)
{
    // The run that the fixture made is dropped first, so the file is written while no run exists
    // and is met by a fresh one.
    Run.reset();
    WriteBytes(Folder.Path() / std::string(SeasonFileName), std::string(4096, 'x'));
    Run = std::make_unique<TRun>(Folder.Path());
    Run->Type("834131");
    // The record window says so, in the lines of its notes, for the rest of the run.
    const std::string notes = Cp932ToUtf8Lossy(Run->Checking.SeasonNotes());
    EXPECT_NE(notes.find("壊れていました"), std::string::npos);
    // A single line without a break means one note. The second check below must neither repeat it
    // nor remove it, although by then lines are being kept again.
    EXPECT_EQ(notes.find('\n'), std::string::npos);
    Run->Type("999999");
    EXPECT_EQ(Cp932ToUtf8Lossy(Run->Checking.SeasonNotes()), notes);
    EXPECT_EQ(Run->Season().NotKeptText(), "");
    Restart();
    Run->Ready();
    // Both numbers are back after the restart, so the first check, the one that met the broken
    // file, was already written to the new store.
    EXPECT_EQ(Run->Record().Checks().size(), 2u);
}

}  // namespace
