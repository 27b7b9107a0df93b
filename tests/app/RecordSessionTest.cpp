// The record session: a paste checked in parts with its progress asked
// between them, the copy of row ranges in list order, a save that the user
// stops (nothing written) or that fails (its text), and the question before
// a clear.

#include "AppFixture.h"

#include "app/RecordSession.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A progress that stops the command after `StopAfter` questions; records
// what it was asked.
struct TScriptedProgress final : TRecordProgress {
    std::size_t StopAfter = SIZE_MAX;
    std::vector<TRecordTask> Begun;
    std::vector<std::size_t> Asked;
    int Open = 0;

    void Begin(TRecordTask task, std::size_t) override
    {
        Begun.push_back(task);
        ++Open;
    }
    bool GoOn(std::size_t done) override
    {
        Asked.push_back(done);
        return Asked.size() <= StopAfter;
    }
    void End() override { --Open; }
};

struct TSession {
    TCheckRecord Record;
    TPrizeTable Table = TableOf2004(Default2004Numbers());
    TScriptedProgress Progress;
    TRecordSession Session{Record, Progress, [this](std::span<const TCardNumber> numbers, bool) {
                               for (const TCardNumber& number : numbers)
                                   Record.Check(number, Table, {});
                           }};
};

std::string Lines(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(i % 1000000) + "\n";
    return text;
}

TEST(RecordSession, APasteShowsItsCountsFirstAndStopsBetweenParts)
{
    TSession s;
    s.Progress.StopAfter = 1;
    std::vector<std::string> shownFirst;
    const TPasteShown shown = s.Session.Paste(Lines(3 * RecordStepLines) + "abc",
                                              [&](const TPasteShown& first) { shownFirst.push_back(first.Counts); });
    ASSERT_EQ(shownFirst.size(), 1u);
    EXPECT_EQ(shownFirst[0], shown.Counts);
    EXPECT_EQ(Cp932ToUtf8Lossy(shown.Skipped), "読み飛ばし: 「abc」");
    // Two parts checked: the second GoOn said stop.
    EXPECT_EQ(s.Record.Checks().size(), 2 * RecordStepLines);
    EXPECT_EQ(shown.Stopped, PasteCancelledText(2 * RecordStepLines, RecordStepLines));
    EXPECT_EQ(s.Progress.Begun, std::vector<TRecordTask>{TRecordTask::Paste});
    EXPECT_EQ(s.Progress.Open, 0);
}

TEST(RecordSession, APastesLabelPutsRepeatsAndTheStopOnLinesOfTheirOwn)
{
    EXPECT_EQ(PasteLabelText({"c", "s", "", "", true}, "\n"), "c");
    EXPECT_EQ(PasteLabelText({"c", "s", "stop", "", true}, "\r\n"), "c\r\nstop");
    EXPECT_EQ(PasteLabelText({"c", "s", "stop", "rep", true}, "\n"), "c\nrep\nstop");
}

TEST(RecordSession, APasteOfNoNumbersChecksNothingAndShowsNoProgress)
{
    TSession s;
    const TPasteShown shown = s.Session.Paste("abc def", [](const TPasteShown&) {});
    EXPECT_FALSE(shown.Checked);
    EXPECT_TRUE(s.Record.Checks().empty());
    EXPECT_TRUE(s.Progress.Begun.empty());
}

// The paste's label tells of the paste while the record is as it left it,
// through the checks of the paste itself; a typed check, cards read from
// images, a deletion or a clear leave it stale.
TEST(RecordSession, APastesLabelLastsUntilTheRecordHasOtherLines)
{
    TSession s;
    EXPECT_FALSE(s.Session.PasteLabelCurrent());  // no paste yet
    std::vector<bool> duringPaste;
    s.Session.Paste("411 43", [&](const TPasteShown&) { duringPaste.push_back(s.Session.PasteLabelCurrent()); });
    EXPECT_EQ(duringPaste, std::vector<bool>{true});
    EXPECT_TRUE(s.Session.PasteLabelCurrent());

    s.Record.Check({"834131"}, s.Table, {});  // typed in the main window
    EXPECT_FALSE(s.Session.PasteLabelCurrent());

    s.Session.Paste("abc", [](const TPasteShown&) {});  // a paste of no numbers has its label too
    EXPECT_TRUE(s.Session.PasteLabelCurrent());
    s.Record.Add({"07"}, s.Table, CheckPrizeTable({"07"}, s.Table), {}, "/tmp/scan.png");  // a card read from an image
    EXPECT_FALSE(s.Session.PasteLabelCurrent());

    s.Session.Paste("5037", [](const TPasteShown&) {});
    EXPECT_TRUE(s.Session.PasteLabelCurrent());
    s.Record.Clear();
    EXPECT_FALSE(s.Session.PasteLabelCurrent());
}

TEST(RecordSession, CopiesRowRangesInListOrderEachOnce)
{
    TSession s;
    for (const char* number : {"1", "22", "333", "4444"})
        s.Record.Check({number}, s.Table, {});
    const auto& checks = s.Record.Checks();
    const std::optional<std::string> text = s.Session.CopyText({{2, 3}, {0, 0}, {3, 3}}, "\n");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, CopiedLine(checks[0], Cp932ToUtf8Lossy) + "\n" + CopiedLine(checks[2], Cp932ToUtf8Lossy) + "\n" + CopiedLine(checks[3], Cp932ToUtf8Lossy) + "\n");
    EXPECT_FALSE(s.Session.CopyText({}, "\n"));
}

TEST(RecordSession, ACopyStoppedGivesNothing)
{
    TSession s;
    s.Session.Paste(Lines(RecordStepLines + 1), [](const TPasteShown&) {});
    s.Progress.StopAfter = 0;
    EXPECT_FALSE(s.Session.CopyText({{0, RecordStepLines}}, "\r\n"));
    EXPECT_EQ(s.Progress.Open, 0);
}

TEST(RecordSession, ASaveStoppedWritesNothingAndAFailureIsWorded)
{
    TTempFolder folder;
    TSession s;
    s.Session.Paste(Lines(2 * RecordStepLines), [](const TPasteShown&) {});
    s.Progress.StopAfter = 0;
    const std::filesystem::path file = folder.Host("record.csv");
    const TRecordSaved stopped = s.Session.Save(TRecordFormat::Csv, file, "record.csv");
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_TRUE(stopped.FailureText.empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    s.Progress.StopAfter = SIZE_MAX;
    const TRecordSaved failed = s.Session.Save(TRecordFormat::Csv, folder.Host("missing") / "record.csv", "x.csv");
    EXPECT_FALSE(failed.Stopped);
    EXPECT_NE(failed.Fault, TStoreFault::None);
    EXPECT_EQ(failed.FailureText, RecordSaveFailureText("x.csv", failed.Fault));

    const TRecordSaved saved = s.Session.Save(TRecordFormat::Csv, file, "record.csv");
    EXPECT_EQ(saved.Fault, TStoreFault::None);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(RecordSession, AClearIsAskedOnlyOfARecordWithLines)
{
    TSession s;
    EXPECT_FALSE(s.Session.ClearQuestion());
    s.Session.Paste("455756 73", [](const TPasteShown&) {});
    const std::optional<TRecordQuestion> question = s.Session.ClearQuestion();
    ASSERT_TRUE(question);
    EXPECT_FALSE(question->DefaultYes);
}

} // namespace
