/*
 * Plays both partners of a TReadingSession: the window, through a view that writes down its calls,
 * and the reader, through JSON lines fed in as text. The usual order is Queue with the files,
 * NextRun for the arguments of a run, TakeOutput for its cards, then RunEnded, which may open a
 * box. Typing, confirming, recording and closing work on the rows this leaves. Row numbers in the
 * expectations rest on one rule: cards that need a look stand above read ones, and within either
 * group the first to arrive stays first.
 */
#include "app/ReadingSession.h"

#include "core/PrizeTable.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// 2026: １等 455756, ２等 5037, ３等 73 44 84.
TPrizeTable Table2026()
{
    // The second field is the length of the numbers beside it: 6, 4 and 2 digits. The prize names
    // go through CP932 because the session's texts are CP932 too; the tests turn them back to
    // UTF-8 to compare.
    return {{{Utf8ToCp932Lossy("１等"), 6, {"455756"}, ""},
            {Utf8ToCp932Lossy("２等"), 4, {"5037"}, ""},
            {Utf8ToCp932Lossy("３等"), 2, {"73", "44", "84"}, ""}}};
}

// What the window was told, in order, one word a call.
class TToldView final : public TReadingView {
public:
    // Tests compare this list whole or search it for a word, so a new word pushed by any override
    // can break an exact comparison.
    std::vector<std::string> Told;
    std::vector<std::string> Boxes;  // the boxes' texts (UTF-8)
    std::size_t Done = 0, Total = 0;

    void RowAdded(std::size_t row) override { Told.push_back("added " + std::to_string(row)); }
    // Row and summary repaints leave no word, so a test can expect exactly "beep" or "focus 1"
    // however often the session has them redrawn.
    void RowChanged(std::size_t) override {}
    void SummaryChanged() override {}
    void ProgressChanged(bool running, std::size_t done, std::size_t total) override
    {
        // The word keeps the order of starts and ends, while Done and Total hold just the latest
        // counts.
        Told.push_back(running ? "running" : "ended");
        Done = done;
        Total = total;
    }
    void FocusRow(std::size_t row) override { Told.push_back("focus " + std::to_string(row)); }
    void Beep() override { Told.push_back("beep"); }
    void Warn(const std::string& text) override { Boxes.push_back(text); }
    void Inform(const std::string& text) override { Boxes.push_back(text); }
    bool Ask(const std::string& text, bool yesByDefault) override
    {
        Questions.push_back(text);
        // The exchange empties Answers, so a preset answer serves one question and later ones fall
        // back to the default. With {false, true} the first question gets false and the true is
        // dropped. The other arm is a bool, so the list's element is copied out before the
        // temporary list is gone.
        return Answers.empty() ? yesByDefault : std::exchange(Answers, {}).front();
    }
    std::vector<std::string> Questions;
    std::vector<bool> Answers;  // the next question's answer, else the default
    // Compares whole entries: "focus 1" is not found in "focus 10".
    bool Saw(const std::string& word) const { return std::find(Told.begin(), Told.end(), word) != Told.end(); }
};

// The order of the members counts: Session is given View and a callback that writes to Recorded,
// so both are declared before it, are built first and outlive it. The callback holds this, so a
// copied fixture would still record into the one it was copied from.
struct TSessionFixture {
    TToldView View;
    std::vector<std::pair<std::string, std::string>> Recorded;
    // The table comes from a function, not as a value; it builds an equal table at any call.
    TReadingSession Session{View, [] { return Table2026(); },
                            [this](const TCardNumber& number, const std::string& image) {
                                Recorded.emplace_back(number.Digits, image);
                            }};
};

// A card line as tavinko-scan --json writes it.
std::string CardLine(const std::string& image, int card, const std::string& number, const std::string& status,
                     const std::string& reasonKey = "")
{
    return "{\"image\":\"" + image + "\",\"card\":" + std::to_string(card) +
           ",\"corners\":[[10,20],[300,20],[300,500],[10,500]],\"number\":" +
           (number.empty() ? "null" : "\"" + number + "\"") + ",\"status\":\"" + status +
           "\",\"status_text\":\"x\",\"reason\":\"x\",\"reason_key\":" +
           (reasonKey.empty() ? "null" : "\"" + reasonKey + "\"") + ",\"crop\":\"/tmp/c/" + std::to_string(card) +
           ".png\"}\n";
}

TEST(ReaderLine, TakesTheReadersCardAndErrorLines)
{
    const std::optional<TReaderLine> card = ParseReaderLine(
        R"({"image":"\u5e74\u8cc0\ud83c\udf8d \"a\".png","card":2,"corners":[[1,2],[3,4],[5,6],[7,8]],)"
        R"("number":"012345","status":"check","status_text":"要確認","reason":"番号が見つかりません",)"
        R"("reason_key":"unsure","damaged":true,"damage":"truncated","result":"はずれ","crop":"C:\\t\\1.png","page":3})");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Image, "年賀🎍 \"a\".png");
    EXPECT_FALSE(card->Error);
    EXPECT_EQ(card->Card, 2);
    // The number is kept as text, so its leading zero stays.
    EXPECT_EQ(card->Number, "012345");
    EXPECT_EQ(card->Status, TCardStatus::Check);
    EXPECT_EQ(card->Reason, TCheckReason::Unsure);
    // Filled only for a key the window does not know; "unsure" is known.
    EXPECT_EQ(card->UnknownReason, "");
    EXPECT_EQ(card->Damage, TImageDamage::Truncated);
    EXPECT_EQ(card->Crop, "C:\\t\\1.png");

    // An error line needs neither card nor status, and spaces around its tokens are allowed.
    const std::optional<TReaderLine> error = ParseReaderLine(R"( {"image":"b.png" , "error":"画像として読めません。"} )");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Image, "b.png");
    EXPECT_EQ(error->Error, "画像として読めません。");
}

class NotAReaderLine : public testing::TestWithParam<const char*> {};

TEST_P(NotAReaderLine, IsPassedOver)
{
    EXPECT_FALSE(ParseReaderLine(GetParam())) << GetParam();
}

// The cases fall into groups: text that is no JSON object, an object cut short or followed by
// more, an image that is absent, empty or no string, a status that is unknown or absent with no
// error in its place, strings JSON forbids (the escape \q, half a surrogate pair, a raw tab), and
// broken values in corners and card. The last group shows that a bad value spoils the line even
// where image and status are good.
INSTANTIATE_TEST_SUITE_P(Lines, NotAReaderLine,
                         testing::Values("", "tavinko-scan: a.png: 画像として読めません。", "[1,2]", "{",
                                         R"({"image":"a.png","status":"read")",
                                         R"({"image":"a.png","status":"read"} trailing)",
                                         R"({"image":"a.png","status":"read"}{})",
                                         R"({"card":1,"status":"read"})",
                                         R"({"image":"","status":"read"})",
                                         R"({"image":7,"status":"read"})",
                                         R"({"image":"a.png","status":"maybe"})",
                                         R"({"image":"a.png"})",
                                         R"({"image":"a\qb.png","status":"read"})",
                                         R"({"image":"a\ud800.png","status":"read"})",
                                         R"({"image":"a\udc00x.png","status":"read"})",
                                         "{\"image\":\"a\tb.png\",\"status\":\"read\"}",
                                         R"({"image":"a.png","status":"read","corners":[[1,2])",
                                         R"({"image":"a.png","status":"read","card":-})",
                                         R"({"image":"a.png","status":"read","card":nul})"));

struct TReasonCase {
    const char* Name;
    // Ends in a line feed, since TakeOutput takes a line only once it is whole.
    std::string Line;
    const char* Shown;  // the status column's text (UTF-8)
};

// GoogleTest finds this overload by the argument's type and names a failing case with it; without
// it the struct would be printed as raw bytes.
void PrintTo(const TReasonCase& c, std::ostream* out) { *out << c.Name; }

class ShownReason : public testing::TestWithParam<TReasonCase> {};

// The reader's words are not what the window shows: the window words the
// reason's key, and takes the reader's words only for a key it does not know.
TEST_P(ShownReason, IsTheWindowsWordForTheKey)
{
    TSessionFixture f;
    f.Session.Queue({"a.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    f.Session.TakeOutput(GetParam().Line);
    // The row is there while the run still goes on: RunEnded is not needed for a card to show.
    ASSERT_EQ(f.Session.Cards().Rows().size(), 1u);
    EXPECT_EQ(Cp932ToUtf8Lossy(f.Session.ShownRow(0).Status), GetParam().Shown);
}

// KnownKey drops the reader's "unsure digit" for the window's own sentence, and NotFound gets its
// sentence though the reader gave none. NewerReadersKey has a key without a sentence, so the
// reader's words stand in. Damage follows the reason after a ・. A card with the status read shows
// neither, even when its image is truncated.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShownReason,
    testing::Values(
        TReasonCase{"KnownKey",
                    R"({"image":"a.png","card":1,"number":"123456","status":"check","reason":"unsure digit","reason_key":"unsure"})"
                    "\n",
                    "要確認\n読み取りに自信のない数字があります"},
        TReasonCase{"NotFound",
                    R"({"image":"a.png","card":1,"number":null,"status":"notfound","reason":"","reason_key":"no-number"})"
                    "\n",
                    "未検出\n番号が見つかりません"},
        TReasonCase{"NewerReadersKey",
                    R"({"image":"a.png","card":1,"number":"123456","status":"check","reason":"裏返しです","reason_key":"upside-down-label"})"
                    "\n",
                    "要確認\n裏返しです"},
        TReasonCase{"DamageAfterTheReason",
                    R"({"image":"a.png","card":1,"number":"123456","status":"check","reason":"?","reason_key":"mark-on-number","damaged":true,"damage":"corrupt"})"
                    "\n",
                    "要確認\n番号に別の線や印が重なっています・画像が壊れています（読めたところまでを読み取りました）。"},
        TReasonCase{"ReadCardShowsNoReason",
                    R"({"image":"a.png","card":1,"number":"123456","status":"read","reason":"","reason_key":null,"damaged":true,"damage":"truncated"})"
                    "\n",
                    "読み取り済み"}));

TEST(ReadingSession, ARunGivesItsFilesAfterTheOptionsAndTakesOutputInAnyPieces)
{
    TSessionFixture f;
    f.Session.Queue({"a b.png", "-c.png"});
    const std::optional<TReaderRun> run = f.Session.NextRun("/tmp/crops");
    ASSERT_TRUE(run);
    // The "--" ends the options, so the file -c.png is not taken for one. The files keep the order
    // they were queued in.
    EXPECT_EQ(run->Arguments, (std::vector<std::string>{"--json", "--crops", "/tmp/crops", "--", "a b.png", "-c.png"}));
    EXPECT_FALSE(f.Session.NextRun("/tmp/crops")) << "one run at a time";
    // Total counts images, not cards: the first image alone will bring two cards.
    EXPECT_EQ(f.View.Total, 2u);

    // Two cards of one image, a line that is no JSON and an error for the other image. Only the
    // cards become rows; the garbage adds neither a row nor a box.
    const std::string output = CardLine("a b.png", 1, "455756", "read") + CardLine("a b.png", 2, "", "notfound", "no-number") +
                               "garbage\n" + R"({"image":"-c.png","error":"画像として読めません。"})" + "\n";
    // A byte at a time: lines are whole only at their ends.
    for (const char c : output)
        f.Session.TakeOutput(std::string_view(&c, 1));
    EXPECT_EQ(f.Session.Cards().Rows().size(), 2u);
    // The error line finishes -c.png just as cards finish their image, so both images count as
    // done.
    EXPECT_EQ(f.View.Done, 2u);
    // The winner arrived first but is row 1, because the card without a number needs a look and
    // goes above it.
    EXPECT_EQ(Cp932ToUtf8Lossy(f.Session.ShownRow(1).Result), "１等 当せん");
    EXPECT_EQ(f.Session.ShownRow(1).CropScale, 2) << "a winner's crop large";
    EXPECT_EQ(f.Session.ShownRow(0).CropScale, 4) << "both ends of a card without a number";
    EXPECT_TRUE(f.Session.ShownRow(0).Look);
    EXPECT_EQ(f.Session.ShownRow(1).Image, "a b.png (1/2 枚)") << "the first card of two";

    // Exit code 2 brings no complaint about the reader here: both images were named in the output,
    // so the box holds the image's own error and nothing else.
    f.Session.RunEnded(TReaderEnd::Exited, 2);
    EXPECT_FALSE(f.Session.IsReading());
    ASSERT_EQ(f.View.Boxes.size(), 1u);
    EXPECT_EQ(f.View.Boxes[0], "-c.png: 画像として読めません。");
    EXPECT_TRUE(f.View.Saw("focus 0")) << "the first row to look at, with the user on none";
}

// One way a run can end. ExitCode matters for Exited; the Crashed and NotStarted cases leave it 0.
struct TEndCase {
    const char* Name;
    TReaderEnd End;
    int ExitCode;
    bool Cancel;
    const char* Says;  // a part of the box, or empty for no box
};

void PrintTo(const TEndCase& c, std::ostream* out) { *out << c.Name; }

class RunEnd : public testing::TestWithParam<TEndCase> {};

// The reader names a.png and never b.png, so b.png is what the box must list, without its folder.
// The reader's error output is repeated in the box, and the card already read keeps its row.
TEST_P(RunEnd, SaysHowTheReaderFailedAndWhichImagesItDidNotGet)
{
    const TEndCase& c = GetParam();
    TSessionFixture f;
    f.Session.Queue({"/p/a.png", "/p/b.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    f.Session.TakeOutput(CardLine("/p/a.png", 1, "111111", "read"));
    f.Session.TakeErrors("tavinko-scan: terminate called\n");
    // Cancel comes before RunEnded, as the session must know of it when the end arrives. The
    // Cancelled case ends with the same Crashed as the first case, yet no box opens.
    if (c.Cancel) {
        EXPECT_TRUE(f.Session.Cancel());
    }
    f.Session.RunEnded(c.End, c.ExitCode);
    if (!*c.Says) {
        // Boxes[0] is evaluated only when the check fails, and then there is a box to print.
        EXPECT_TRUE(f.View.Boxes.empty()) << f.View.Boxes[0];
        return;
    }
    ASSERT_EQ(f.View.Boxes.size(), 1u);
    EXPECT_NE(f.View.Boxes[0].find(c.Says), std::string::npos) << f.View.Boxes[0];
    EXPECT_NE(f.View.Boxes[0].find("読み取っていない画像:\r\nb.png"), std::string::npos) << f.View.Boxes[0];
    EXPECT_NE(f.View.Boxes[0].find("terminate called"), std::string::npos) << f.View.Boxes[0];
    EXPECT_EQ(f.Session.Cards().Rows().size(), 1u) << "what was read stays";
}

// Exit code 0 alone does not make a good run: with b.png never named, it is told as a stop on the
// way. Code 3 is reported with its number.
INSTANTIATE_TEST_SUITE_P(
    Ends, RunEnd,
    testing::Values(TEndCase{"Crashed", TReaderEnd::Crashed, 0, false, "異常終了しました"},
                    TEndCase{"NotStarted", TReaderEnd::NotStarted, 0, false, "起動できませんでした"},
                    TEndCase{"StrangeExit", TReaderEnd::Exited, 3, false, "終了コード 3"},
                    TEndCase{"ExitZeroWithAnImageUnnamed", TReaderEnd::Exited, 0, false, "途中で止まりました"},
                    TEndCase{"Cancelled", TReaderEnd::Crashed, 0, true, ""}));

TEST(ReadingSession, ARunThatCannotStartSaysSoOnceForAllItsRuns)
{
    TSessionFixture f;
    // Names long enough that the files go in several runs.
    std::vector<std::string> files;
    // A name is about 2,000 characters, so the 40 together come to some 80,000, more than the
    // session puts in one run.
    for (int i = 0; i < 40; ++i)
        files.push_back("/p/" + std::string(2000, 'x') + std::to_string(i) + ".png");
    f.Session.Queue(files);
    int runs = 0;
    // Each run must be ended before the next is asked for; the loop stops when no files are left.
    // The failures are gathered meanwhile, and the box opens at the last RunEnded.
    while (const std::optional<TReaderRun> run = f.Session.NextRun("/tmp/c")) {
        ++runs;
        EXPECT_TRUE(f.View.Boxes.empty()) << "no box before the last run";
        f.Session.RunEnded(TReaderEnd::NotStarted, 0);
    }
    EXPECT_GT(runs, 1);
    ASSERT_EQ(f.View.Boxes.size(), 1u);
    // The box names 10 of the 40 images and counts the others: 40 - 10 = 30.
    EXPECT_NE(f.View.Boxes[0].find("ほか 30 件"), std::string::npos) << f.View.Boxes[0];
}

// Rows that arrive never take the user's row, and the view is sent to the
// first row to look at only when the user is on none.
TEST(ReadingSession, ArrivingRowsLeaveTheUserWhereTheyAre)
{
    TSessionFixture f;
    f.Session.Queue({"a.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    f.Session.TakeOutput(CardLine("a.png", 1, "111111", "read"));
    // The user stands on 111111, then row 0. The next card needs a look and goes in above it, so
    // the same card becomes row 1 and the session must move the user's row along.
    f.Session.SetUserRow(0);
    f.Session.TakeOutput(CardLine("a.png", 2, "222222", "check", "unsure"));
    EXPECT_EQ(f.Session.Cards().UserRow(), 1u) << "still on the card 111111";
    f.Session.RunEnded(TReaderEnd::Exited, 1);
    // rfind from position 0 can match only at the start, so this finds a "focus" followed by any
    // row.
    for (const std::string& word : f.View.Told)
        EXPECT_EQ(word.rfind("focus", 0), std::string::npos) << word;

    // Enter confirms only the user's row: the read one is no row to look at.
    f.Session.Confirm();
    EXPECT_FALSE(f.Session.Cards().Rows()[0].Confirmed);
    EXPECT_TRUE(f.Session.Cards().Rows()[1].Confirmed);
    EXPECT_TRUE(f.View.Saw("focus 0")) << "on to the row that needs a look";
}

TEST(ReadingSession, ATypedNumberIsTakenOrRefusedWithABeep)
{
    TSessionFixture f;
    f.Session.Queue({"a.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    f.Session.TakeOutput(CardLine("a.png", 1, "111111", "check", "unsure") + CardLine("a.png", 2, "", "notfound", "no-number"));
    f.Session.RunEnded(TReaderEnd::Exited, 1);
    // Drops the words of the run itself, so that the lists below hold only what typing causes.
    f.View.Told.clear();

    f.Session.NumberTyped(0, "12345a");
    EXPECT_EQ(f.View.Told, (std::vector<std::string>{"beep"}));
    EXPECT_EQ(f.Session.Cards().Rows()[0].Number.Digits, "111111");
    // These are full-width digits in UTF-8, not ASCII ones, and the number stays as it was.
    f.Session.NumberTyped(0, "１２３４５６");
    EXPECT_EQ(f.Session.Cards().Rows()[0].Number.Digits, "111111");

    f.View.Told.clear();
    // Space and tab around the digits are cut off. A number that is taken also confirms its row
    // and sends the user on to the next row to look at; the row keeps its place at 0.
    f.Session.NumberTyped(0, " 455756\t");
    EXPECT_TRUE(f.Session.Cards().Rows()[0].Confirmed);
    EXPECT_EQ(f.Session.Cards().Rows()[0].Number.Digits, "455756");
    EXPECT_EQ(f.View.Told, (std::vector<std::string>{"focus 1"}));

    // Only the confirmed row goes to the record; the card without a number is left out. A second
    // call finds nothing new, so it opens a box and does not run the callback again.
    f.Session.Record();
    ASSERT_EQ(f.Recorded.size(), 1u);
    EXPECT_EQ(f.Recorded[0].first, "455756");
    EXPECT_TRUE(f.Session.ShownRow(0).Recorded);
    f.Session.Record();
    ASSERT_EQ(f.View.Boxes.size(), 1u) << "nothing more to record is said";
    EXPECT_EQ(f.Recorded.size(), 1u);
}

// The warnings of the season's record: a number it has or another row
// has is marked 二重 on both, until the row's number changes; a card this
// window put in the record is no duplicate of itself.
TEST(ReadingSession, ACardAlreadyInTheRecordOrReadTwiceIsMarkedTwice)
{
    TSessionFixture f;
    TCheckRecord record;
    TPrizeTable table = Table2026();
    // Puts 834131 in the record before anything is read, as an earlier check would have done.
    record.Check(TCardNumber{"834131"}, table, {});
    f.Session.SetRecord(&record);
    f.Session.Queue({"a.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    // None of the four needs a look, so they stay in the order of arrival: cards 1 to 4 are rows 0
    // to 3.
    f.Session.TakeOutput(CardLine("a.png", 1, "834131", "read") + CardLine("a.png", 2, "222222", "read") +
                         CardLine("a.png", 3, "222222", "read") + CardLine("a.png", 4, "333333", "read"));
    f.Session.RunEnded(TReaderEnd::Exited, 0);
    const auto note = [&](std::size_t row) {
        const std::optional<std::string> text = f.Session.DuplicateNote(row);
        return text ? Cp932ToUtf8Lossy(*text) : std::string("-");
    };
    EXPECT_EQ(note(0), "二重: 確認の記録にあります");
    EXPECT_EQ(note(1), "二重: この読み取りに 2 枚あります");
    EXPECT_EQ(note(2), "二重: この読み取りに 2 枚あります");
    EXPECT_EQ(note(3), "-");
    EXPECT_EQ(Cp932ToUtf8Lossy(f.Session.ShownRow(1).Status), "読み取り済み\n二重: この読み取りに 2 枚あります");

    // Corrected, the twin is one no more; the corrected one now meets the record.
    f.Session.SetUserRow(2);
    // Row 2 leaves 222222 with one holder, so row 1 loses its note. Its new number is both in the
    // record and on row 0, hence two reasons joined by ・.
    f.Session.NumberTyped(2, "834131");
    EXPECT_EQ(note(1), "-");
    EXPECT_EQ(note(2), "二重: 確認の記録にあります・この読み取りに 2 枚あります");

    // Recorded by this window, a card is its own line, not a duplicate of it.
    TSessionFixture g;
    TCheckRecord empty;
    g.Session.SetRecord(&empty);
    g.Session.Queue({"b.png"});
    ASSERT_TRUE(g.Session.NextRun("/tmp/c"));
    g.Session.TakeOutput(CardLine("b.png", 1, "444444", "read"));
    g.Session.RunEnded(TReaderEnd::Exited, 0);
    TPrizeTable t = Table2026();
    // The fixture's callback only fills Recorded, so the test writes the record's line itself. The
    // record then has 444444, but the session knows it recorded that row and gives no note.
    empty.Check(TCardNumber{"444444"}, t, {});  // as the record callback does
    g.Session.Record();
    EXPECT_FALSE(g.Session.DuplicateNote(0));
}

// Images read before, in this window or into the season's record, are
// offered to be passed over; はい passes them, いいえ reads them again.
TEST(ReadingSession, ImagesReadBeforeAreOfferedToBePassedOver)
{
    TSessionFixture f;
    TCheckRecord record;
    TPrizeTable table = Table2026();
    // Add keeps the image's path with the number; that is how the record can know an image this
    // window never read.
    record.Add(TCardNumber{"555555"}, table, CheckPrizeTable(TCardNumber{"555555"}, table), {}, "/p/記録.png");
    f.Session.SetRecord(&record);
    f.Session.Queue({"/p/a.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    f.Session.TakeOutput(CardLine("/p/a.png", 1, "111111", "read"));
    f.Session.RunEnded(TReaderEnd::Exited, 0);
    EXPECT_TRUE(f.View.Questions.empty());

    // Two of the three are known, a.png from this window and 記録.png from the record, and one
    // question covers both. Answers is empty, so the default holds, and the check on the run below
    // shows it is to pass them over.
    f.Session.Queue({"/p/a.png", "/p/new.png", "/p/記録.png"});
    ASSERT_EQ(f.View.Questions.size(), 1u);
    EXPECT_NE(f.View.Questions[0].find("2 件"), std::string::npos) << f.View.Questions[0];
    EXPECT_NE(f.View.Questions[0].find("a.png\r\n記録.png"), std::string::npos) << f.View.Questions[0];
    const std::optional<TReaderRun> run = f.Session.NextRun("/tmp/c");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Arguments.back(), "/p/new.png");
    // Four options, "--" included, and one file.
    EXPECT_EQ(run->Arguments.size(), 5u) << "only the new image";
    f.Session.RunEnded(TReaderEnd::Exited, 0);

    f.View.Answers = {false};
    f.Session.Queue({"/p/a.png"});
    const std::optional<TReaderRun> again = f.Session.NextRun("/tmp/c");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Arguments.back(), "/p/a.png") << "read again, as the user said";
}

// Closing asks only while cards wait for a look; いいえ keeps the window.
TEST(ReadingSession, ClosingWithCardsToLookAtAsksFirst)
{
    TSessionFixture f;
    EXPECT_TRUE(f.Session.MayClose());
    f.Session.Queue({"a.png"});
    ASSERT_TRUE(f.Session.NextRun("/tmp/c"));
    f.Session.TakeOutput(CardLine("a.png", 1, "111111", "read") + CardLine("a.png", 2, "", "notfound", "no-number"));
    f.Session.RunEnded(TReaderEnd::Exited, 1);
    EXPECT_TRUE(f.View.Questions.empty());
    f.View.Answers = {false};
    EXPECT_FALSE(f.Session.MayClose());
    ASSERT_EQ(f.View.Questions.size(), 1u);
    EXPECT_NE(f.View.Questions[0].find("1 枚"), std::string::npos) << f.View.Questions[0];
    // Row 0 is the card without a number, placed above the read one. Typing a number confirms it,
    // so closing asks no second question.
    f.Session.NumberTyped(0, "123456");
    EXPECT_TRUE(f.Session.MayClose()) << "nothing waits for a look";
    EXPECT_EQ(f.View.Questions.size(), 1u);
}

} // namespace
