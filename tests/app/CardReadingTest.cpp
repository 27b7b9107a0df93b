/*
 * Tests the list of cards read from images (row order, the user's row, confirming, recording, the
 * texts shown) and the helpers around the reader program: splitting its output into lines,
 * bounding its error output, dividing files into runs and wording how a run ended. Rows are
 * addressed by position, and an Add can move the rows already there, so the expected indices
 * depend on the order of the Add calls. Texts of the card list are CP932 and are compared with
 * converted literals; the reader's messages are compared with UTF-8 literals as they stand.
 */
#include "app/CardReading.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The number is put in directly rather than through SetNumber, which would also confirm the row.
TCardRow Row(const char* image, int card, const char* number, TCardStatus status)
{
    TCardRow row;
    row.Image = image;
    row.Card = card;
    row.Number.Digits = number;
    row.Status = status;
    return row;
}

// 2026: １等 455756, ２等 5037, ３等 73 44 84.
TPrizeTable Table2026()
{
    // Each row is name, digits, winning numbers and note, with the name in CP932 as in a stored
    // table.
    return {{{Utf8ToCp932Lossy("１等"), 6, {"455756"}, ""},
            {Utf8ToCp932Lossy("２等"), 4, {"5037"}, ""},
            {Utf8ToCp932Lossy("３等"), 2, {"73", "44", "84"}, ""}}};
}

std::vector<std::string> Numbers(const TCardReading& reading)
{
    std::vector<std::string> numbers;
    for (const TCardRow& row : reading.Rows())
        numbers.push_back(row.Number.Digits);
    return numbers;
}

TEST(CardReading, RowsToLookAtComeFirstEachKindInTheOrderRead)
{
    TCardReading reading;
    // Add returns the position the row went to. The Check row goes to 0 and pushes the first Read
    // row to 1, the next Read row goes to the end at 2, and the NotFound row goes to 1, behind the
    // Check row but ahead of both Read rows.
    EXPECT_EQ(reading.Add(Row("a.jpg", 1, "111111", TCardStatus::Read)), 0u);
    EXPECT_EQ(reading.Add(Row("a.jpg", 2, "222222", TCardStatus::Check)), 0u);
    EXPECT_EQ(reading.Add(Row("a.jpg", 3, "333333", TCardStatus::Read)), 2u);
    EXPECT_EQ(reading.Add(Row("b.jpg", 1, "", TCardStatus::NotFound)), 1u);
    EXPECT_EQ(Numbers(reading), (std::vector<std::string>{"222222", "", "111111", "333333"}));
    // Check and NotFound both need a look, which makes two; the summary counts them apart.
    EXPECT_EQ(reading.LooksNeeded(), 2u);
    EXPECT_EQ(reading.Summary(), Utf8ToCp932Lossy("はがき 4 枚（要確認 1 枚・未検出 1 枚）"));
}

TEST(CardReading, TheFocusGoesRoundTheRowsThatNeedALook)
{
    // After these three the order is 222222 at 0, the empty row at 1 and 111111 at 2, so rows 0
    // and 1 need a look.
    TCardReading reading;
    reading.Add(Row("a.jpg", 1, "111111", TCardStatus::Read));
    reading.Add(Row("a.jpg", 2, "222222", TCardStatus::Check));
    reading.Add(Row("a.jpg", 3, "", TCardStatus::NotFound));
    // With no row to start from, the search begins at the top. From 1 it wraps round to 0, and so
    // it does from 2, a row that needs no look itself.
    EXPECT_EQ(reading.NextToLook(std::nullopt), 0u);
    EXPECT_EQ(reading.NextToLook(0), 1u);
    EXPECT_EQ(reading.NextToLook(1), 0u);
    EXPECT_EQ(reading.NextToLook(2), 0u);
    // Giving the empty row a number confirms it. Row 0 is then the only one left, and a search
    // starting from it comes back to it.
    ASSERT_TRUE(reading.SetNumber(1, "300300"));
    EXPECT_EQ(reading.NextToLook(0), 0u);
    ASSERT_TRUE(reading.Confirm(0));
    // Once nothing needs a look there is no next row, and the summary drops its bracketed part.
    EXPECT_EQ(reading.NextToLook(std::nullopt), std::nullopt);
    EXPECT_EQ(reading.Summary(), Utf8ToCp932Lossy("はがき 3 枚"));
}

struct TNumberCase {
    const char* Name;
    const char* Typed;
    bool Taken;
};

class TypedNumber : public testing::TestWithParam<TNumberCase> {};

TEST_P(TypedNumber, IsTakenOnlyAsOneToSixDigits)
{
    const TNumberCase& c = GetParam();
    TCardReading reading;
    reading.Add(Row("a.jpg", 1, "123456", TCardStatus::Check));
    EXPECT_EQ(reading.SetNumber(0, c.Typed), c.Taken);
    // A refused text leaves the old number untouched.
    EXPECT_EQ(reading.Rows()[0].Number.Digits, c.Taken ? c.Typed : "123456");
    // An emptied field is accepted and clears the number, but does not confirm the row: there is
    // nothing to confirm.
    EXPECT_EQ(reading.Rows()[0].Confirmed, c.Taken && *c.Typed);
}

// Numbers are kept as text, so the leading zeros of "000417" and "07" must survive.
INSTANTIATE_TEST_SUITE_P(Texts, TypedNumber,
                         testing::Values(TNumberCase{"six", "000417", true}, TNumberCase{"two", "07", true},
                                         TNumberCase{"emptied", "", true}, TNumberCase{"seven", "1234567", false},
                                         TNumberCase{"letter", "12a456", false},
                                         TNumberCase{"full_width", "\x82\x50\x82\x51", false},
                                         TNumberCase{"blank", "12 456", false}),
                         [](const testing::TestParamInfo<TNumberCase>& info) { return std::string(info.param.Name); });

TEST(CardReading, ARowWithoutANumberCannotBeConfirmed)
{
    TCardReading reading;
    reading.Add(Row("a.jpg", 1, "", TCardStatus::NotFound));
    // Confirming fails without a number, and the row goes on asking for a look.
    EXPECT_FALSE(reading.Confirm(0));
    EXPECT_TRUE(reading.NeedsLook(0));
}

// Read rows go in at once, the others only once confirmed; none twice; the
// record gets them in the order they were read.
TEST(CardReading, TheRecordTakesReadAndConfirmedRowsOnce)
{
    TCardReading reading;
    reading.Add(Row("a.jpg", 1, "111111", TCardStatus::Read));
    reading.Add(Row("a.jpg", 2, "222222", TCardStatus::Check));
    reading.Add(Row("a.jpg", 3, "", TCardStatus::NotFound));
    reading.Add(Row("b.jpg", 1, "444444", TCardStatus::Read));
    // TakeForRecord gives row positions; they are turned into numbers here, which stay readable
    // whatever the order of the rows.
    auto numbers = [&](const std::vector<std::size_t>& rows) {
        std::vector<std::string> out;
        for (std::size_t r : rows)
            out.push_back(reading.Rows()[r].Number.Digits);
        return out;
    };
    // The rows now stand as 222222, the empty one, 111111, 444444. Only the last two were read
    // without doubt, so only they are taken, and the second call finds nothing new.
    EXPECT_EQ(numbers(reading.TakeForRecord()), (std::vector<std::string>{"111111", "444444"}));
    EXPECT_TRUE(reading.TakeForRecord().empty());
    // Row 1 is confirmed by getting a number, row 0 by Confirm. Both can now be taken, while the
    // two rows taken earlier do not come back.
    ASSERT_TRUE(reading.SetNumber(1, "333333"));
    ASSERT_TRUE(reading.Confirm(0));
    EXPECT_EQ(numbers(reading.TakeForRecord()), (std::vector<std::string>{"222222", "333333"}));
    // A recorded row is no longer changed.
    EXPECT_FALSE(reading.SetNumber(0, "999999"));
    EXPECT_EQ(reading.Rows()[0].Number.Digits, "222222");
}

// The user's row while a reading goes on: cards arrive (each named by its
// image), the user goes to a row and types into it. The user's row stays
// with its card, a card that arrives never takes it, and only the card the
// user typed into is confirmed.
struct TUserRowStep {
    // Status and Number describe the card for Arrives; Types uses only Number, and GoesTo neither.
    enum { Arrives, GoesTo, Types } Kind;
    const char* Image;  // Arrives: the card; GoesTo, Types: the card the user means
    TCardStatus Status = TCardStatus::Check;
    const char* Number = "";
};

struct TUserRowCase {
    const char* Name;
    std::vector<TUserRowStep> Steps;
    const char* UserCard;         // the card of the user's row at the end; "" for none
    std::vector<std::string> Confirmed;
    const char* OpenedAfterwards; // the card the view goes to when the reading ends; "" for none
};

// GoogleTest prints a failing parameter through this operator, so the case's name appears instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TUserRowCase& c) { return os << c.Name; }

class UserRow : public testing::TestWithParam<TUserRowCase> {};

TEST_P(UserRow, StaysWithItsCardWhileCardsArrive)
{
    const TUserRowCase& c = GetParam();
    TCardReading reading;
    // Finds a card's present row anew for each step, since arrivals shift the rows. The image is
    // enough to tell cards apart because each case gives every card its own. The failure is
    // reported with ADD_FAILURE because ASSERT macros cannot be used in a function that returns a
    // value.
    const auto rowOf = [&](const char* image) {
        for (std::size_t r = 0; r < reading.Rows().size(); ++r)
            if (reading.Rows()[r].Image == image)
                return r;
        ADD_FAILURE() << image << " is not there";
        return std::size_t(0);
    };
    // No row gives an empty string, which is how the cases write "none".
    const auto cardAt = [&](std::optional<std::size_t> row) {
        return row ? reading.Rows().at(*row).Image : std::string();
    };
    for (const TUserRowStep& step : c.Steps) {
        switch (step.Kind) {
        case TUserRowStep::Arrives:
            reading.Add(Row(step.Image, 1, step.Number, step.Status));
            break;
        case TUserRowStep::GoesTo:
            reading.SetUserRow(rowOf(step.Image));
            break;
        case TUserRowStep::Types:
            // The editor's number goes to the row the user is on.
            ASSERT_EQ(cardAt(reading.UserRow()), step.Image);
            ASSERT_TRUE(reading.SetNumber(*reading.UserRow(), step.Number));
            break;
        }
    }
    EXPECT_EQ(cardAt(reading.UserRow()), c.UserCard);
    // Collected in the order of the rows, not in the order the cards came.
    std::vector<std::string> confirmed;
    for (const TCardRow& row : reading.Rows())
        if (row.Confirmed)
            confirmed.push_back(row.Image);
    EXPECT_EQ(confirmed, c.Confirmed);
    // A row is offered for opening only when the user has none; otherwise the view stays where the
    // user is.
    EXPECT_EQ(cardAt(reading.RowToOpenAfterReading()), c.OpenedAfterwards);
}

using S = TUserRowStep;
// In the first case a1 is at row 0 when the user goes to it. Then b1, which needs a look, arrives
// at 0 and moves a1 to 1; the user's row must become 1, so that "12" goes to a1 and b1 stays
// unconfirmed. In the fourth case nobody chose a row, and after the reading b1 is opened, the
// first row that needs a look.
INSTANTIATE_TEST_SUITE_P(
    Steps, UserRow,
    testing::Values(
        TUserRowCase{"ACardToLookAtArrivingAboveMovesTheUsersRowDown",
                     {{S::Arrives, "a1", TCardStatus::Read, "111111"}, {S::GoesTo, "a1"},
                      {S::Arrives, "b1", TCardStatus::Check, "99"}, {S::Types, "a1", {}, "12"}},
                     "a1", {"a1"}, ""},
        TUserRowCase{"TheFirstCardToLookAtNeverTakesTheUsersRow",
                     {{S::Arrives, "a1", TCardStatus::Read, "111111"}, {S::Arrives, "a2", TCardStatus::Read, "222222"},
                      {S::GoesTo, "a2"}, {S::Arrives, "b1", TCardStatus::NotFound},
                      {S::Arrives, "b2", TCardStatus::Check, "9999"}},
                     "a2", {}, ""},
        TUserRowCase{"ACardArrivingBelowLeavesTheUsersRow",
                     {{S::Arrives, "a1", TCardStatus::Check, "12"}, {S::GoesTo, "a1"},
                      {S::Arrives, "b1", TCardStatus::Check, "99"}, {S::Arrives, "b2", TCardStatus::Read, "333333"},
                      {S::Types, "a1", {}, "120000"}},
                     "a1", {"a1"}, ""},
        TUserRowCase{"WithoutAUsersRowArrivalsMakeNone",
                     {{S::Arrives, "a1", TCardStatus::Read, "111111"}, {S::Arrives, "b1", TCardStatus::Check, "99"},
                      {S::Arrives, "b2", TCardStatus::NotFound}},
                     "", {}, "b1"},
        TUserRowCase{"ARowTypedIntoBeforeOthersArriveStaysTheOnlyConfirmedOne",
                     {{S::Arrives, "a1", TCardStatus::Check, "12"}, {S::GoesTo, "a1"}, {S::Types, "a1", {}, "000012"},
                      {S::Arrives, "b1", TCardStatus::Check, "99"}, {S::Arrives, "c1", TCardStatus::Check, "9999"}},
                     "a1", {"a1"}, ""}),
    [](const testing::TestParamInfo<TUserRowCase>& info) { return std::string(info.param.Name); });

// What the check says of a single number against the 2026 table, and whether the view shows it
// large.
struct TResultCase {
    const char* Name;
    const char* Number;
    const char* Result;  // UTF-8
    bool Large;
};

class RowResult : public testing::TestWithParam<TResultCase> {};

TEST_P(RowResult, ComesFromTheCheckAndAWinOrPossibleWinShowsLarge)
{
    const TResultCase& c = GetParam();
    TCardReading reading;
    reading.Add(Row("a.jpg", 1, c.Number, TCardStatus::Read));
    EXPECT_EQ(reading.ResultText(0, Table2026()), Utf8ToCp932Lossy(c.Result));
    EXPECT_EQ(reading.ShowsLarge(0, Table2026()), c.Large);
}

// 000084 wins third prize by its last two digits. 756 is too short to decide the first prize but
// matches the end of 455756, so a win is possible. 123456 ends neither in 5037 nor in 73, 44 or
// 84. A row without a number has no result text at all.
INSTANTIATE_TEST_SUITE_P(Numbers, RowResult,
                         testing::Values(TResultCase{"first", "455756", "１等 当せん", true},
                                         TResultCase{"third", "000084", "３等 当せん", true},
                                         TResultCase{"possible", "756", "１等 当せんの可能性あり", true},
                                         TResultCase{"miss", "123456", "はずれ", false},
                                         TResultCase{"none", "", "", false}),
                         [](const testing::TestParamInfo<TResultCase>& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// The reader's output in the pieces it came in; the lines the window takes.
struct TOutputCase {
    // Dropped tells whether a line over the limit was thrown away on the way.
    const char* Name;
    std::vector<std::string> Pieces;
    std::vector<std::string> Lines;
    bool Dropped;
};

std::ostream& operator<<(std::ostream& os, const TOutputCase& c) { return os << c.Name; }

class ReaderLines : public testing::TestWithParam<TOutputCase> {};

// One byte over the limit, the shortest line that must be dropped.
const std::string Long(MaxReaderLineBytes + 1, 'x');

} // namespace

TEST_P(ReaderLines, AreTakenWholeAndALineTooLongIsDropped)
{
    const TOutputCase& c = GetParam();
    // One object takes all the pieces in turn, since an unfinished line has to be carried over
    // from one call to the next.
    TReaderLines reader;
    std::vector<std::string> lines;
    for (const std::string& piece : c.Pieces)
        for (std::string& line : reader.Take(piece))
            lines.push_back(std::move(line));
    EXPECT_EQ(lines, c.Lines);
    EXPECT_EQ(reader.DroppedAny(), c.Dropped);
}

// An unfinished end, such as the last "{" of the second case, is not given out. In the case of the
// long line, "yy" still belongs to it, so dropping goes on to the line end and only then is "ok"
// taken. Without any line end, nothing comes out and the drop is still reported.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ReaderLines,
    testing::Values(
        TOutputCase{"LinesInOnePiece", {"{\"a\":1}\n{\"b\":2}\n"}, {"{\"a\":1}", "{\"b\":2}"}, false},
        TOutputCase{"ALineOverPieces", {"{\"a\"", ":1}", "\n{"}, {"{\"a\":1}"}, false},
        TOutputCase{"AnEmptyLine", {"\n\n"}, {"", ""}, false},
        TOutputCase{"ALineAtTheLimit", {std::string(MaxReaderLineBytes, 'x') + "\n"},
                    {std::string(MaxReaderLineBytes, 'x')}, false},
        TOutputCase{"ALineTooLongThenAGoodOne", {Long.substr(0, 10), Long.substr(10), "yy\nok\n"}, {"ok"}, true},
        TOutputCase{"NoLineEndEver", {Long, Long, Long}, {}, true}),
    [](const testing::TestParamInfo<TOutputCase>& info) { return std::string(info.param.Name); });

// A reader writing without end on standard error costs no more than the
// kept end, and the message shows its last lines, cut.
TEST(ReaderErrors, KeepTheEndAndGiveTheLastLinesCut)
{
    TReaderErrors errors;
    // Some 5 MB in all: 5000 lines of 1001 bytes.
    for (int i = 0; i < 5000; ++i)
        errors.Take(std::string(1000, 'e') + "\n");
    errors.Take("tavinko-scan: /tmp: 切り抜きのフォルダを作れません。\r\n\n  \n");
    // The blank lines at the end do not count, so the last two are one line of e, cut and marked
    // with "…", and the message. They are joined with \r\n, and the message loses its own line
    // end.
    EXPECT_EQ(errors.LastLines(2), std::string(MaxReaderErrorLineCharacters, 'e') + "…\r\n"
                                       "tavinko-scan: /tmp: 切り抜きのフォルダを作れません。");
    // The limit counts characters, not bytes. 画 takes three bytes in UTF-8, so a cut by bytes
    // would come too early and could split a character.
    TReaderErrors japanese;
    std::string line;
    for (std::size_t i = 0; i < MaxReaderErrorLineCharacters + 5; ++i)
        line += "画";
    japanese.Take(line);
    std::string cut;
    for (std::size_t i = 0; i < MaxReaderErrorLineCharacters; ++i)
        cut += "画";
    EXPECT_EQ(japanese.LastLines(3), cut + "…");
    EXPECT_EQ(TReaderErrors().LastLines(3), "");
}

TEST(ReaderErrors, AreBoundedWhateverThePieces)
{
    TReaderErrors errors;
    // One line three times as long as all that is kept, so its beginning must go while the end of
    // the output stays.
    errors.Take(std::string(3 * MaxReaderErrorBytes, 'a') + "\nlast");
    EXPECT_EQ(errors.LastLines(1), "last");
    // Asking for more lines than there are gives those there are: the cut line of a, then "last".
    // size() counts bytes, so the mark and line break are measured as a string too.
    EXPECT_EQ(errors.LastLines(5).size(), MaxReaderErrorLineCharacters + std::string("…\r\nlast").size());
}

// 10,000 files of long names go in runs that each stay within the limit,
// every file once, in order; a name longer than the limit still goes alone.
TEST(ReaderRuns, KeepEachArgumentListWithinTheLimit)
{
    const std::vector<std::size_t> names(10000, 250);
    std::size_t given = 0, runs = 0;
    while (given < names.size()) {
        // The callback's index counts from the start of this run, so it is shifted by the files
        // already given. 60 is what the argument list holds before the first name.
        const std::size_t files = FilesInNextRun(
            names.size() - given, [&](std::size_t i) { return names[given + i]; }, 60);
        // A run of no files would keep this loop going for ever, so the test stops here.
        ASSERT_GT(files, 0u);
        // Each name is counted with 16 bytes on top of its own length: 250 + 16 = 266.
        EXPECT_LE(60 + files * (250 + 16), MaxReaderArgumentBytes);
        given += files;
        ++runs;
    }
    EXPECT_EQ(given, names.size());
    // 60 + 120 × 266 = 31980 bytes fill a run. 10000 / 120 is 83.3, which the added 119 rounds up
    // to 84 runs.
    EXPECT_EQ(runs, (10000 + 119) / 120);  // 120 names of 266 bytes after the 60
    // A first name over the limit still makes a run of one, otherwise the files after it would
    // never get their turn. Only an empty list gives 0.
    EXPECT_EQ(FilesInNextRun(3, [](std::size_t) { return MaxReaderArgumentBytes * 2; }, 60), 1u);
    EXPECT_EQ(FilesInNextRun(0, [](std::size_t) { return std::size_t(1); }, 60), 0u);
}

TEST(ListedLines, ShowTenAndCountTheRest)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 1000; ++i)
        lines.push_back(std::to_string(i) + ".png: 画像として読めません。");
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += (i > 1 ? "\r\n" : "") + lines[static_cast<std::size_t>(i - 1)];
    // 1000 lines less the ten shown leave 990 to count; exactly ten lines get no count line.
    EXPECT_EQ(ListedLines(lines), ten + "\r\nほか 990 件");
    lines.resize(10);
    EXPECT_EQ(ListedLines(lines), ten);
    EXPECT_EQ(ListedLines({}), "");
}

namespace {

// How a run ended and the message for it; no Message means that the user is told nothing.
struct TRunEndCase {
    const char* Name;
    TReaderRunEnd End;
    std::optional<std::string> Message;
};

std::ostream& operator<<(std::ostream& os, const TRunEndCase& c) { return os << c.Name; }

class ReaderRun : public testing::TestWithParam<TRunEndCase> {};

// notGot are images the run gave no result for, refused the reader's own lines about images it
// could not read. The defaults let a case name only what matters to it.
TReaderRunEnd Ended(TReaderEnd how, int code, std::vector<std::string> notGot = {}, std::vector<std::string> refused = {},
                    std::string errors = {}, bool anyCard = false, bool cancelled = false)
{
    TReaderRunEnd end;
    end.End = how;
    end.ExitCode = code;
    end.NotGot = std::move(notGot);
    end.Refused = std::move(refused);
    end.Errors = std::move(errors);
    end.AnyCard = anyCard;
    end.Cancelled = cancelled;
    return end;
}

const std::string Refused = "notes.png: 画像として読めません。";

} // namespace

TEST_P(ReaderRun, SaysWhatFailedAndTheImagesNotRead)
{
    EXPECT_EQ(ReaderRunMessage(GetParam().End), GetParam().Message);
}

// Exits 0 and 1 are silent only when no image is missing: exit 0 with a.png not got is still a
// failure. Exit 2 with a refused image shows just that line, without the error output; with none
// named, the exit code and the error output explain it. Whether any card was read chooses between
// "could not read" and "stopped half way". A cancelled run says nothing, even when it crashed.
INSTANTIATE_TEST_SUITE_P(
    Ends, ReaderRun,
    testing::Values(
        TRunEndCase{"AllRead", Ended(TReaderEnd::Exited, 0, {}, {}, {}, true), std::nullopt},
        TRunEndCase{"SomeToLookAt", Ended(TReaderEnd::Exited, 1, {}, {}, {}, true), std::nullopt},
        TRunEndCase{"AnImageItCouldNotRead", Ended(TReaderEnd::Exited, 2, {}, {Refused}, "tavinko-scan: notes.png", true),
                    Refused},
        TRunEndCase{"AnErrorWithNoImageNamed",
                    Ended(TReaderEnd::Exited, 2, {"a.png", "b.png"}, {}, "tavinko-scan: /tmp/x: 切り抜きのフォルダを作れません。"),
                    "画像を読み取れませんでした。\r\n読み取りプログラムが終了コード 2 で終わりました。\r\n"
                    "tavinko-scan: /tmp/x: 切り抜きのフォルダを作れません。\r\n\r\n読み取っていない画像:\r\na.png\r\nb.png"},
        TRunEndCase{"GarbageAndExitZero", Ended(TReaderEnd::Exited, 0, {"a.png"}),
                    "画像を読み取れませんでした。\r\n読み取りプログラムが終了コード 0 で終わりました。"
                    "\r\n\r\n読み取っていない画像:\r\na.png"},
        TRunEndCase{"AnExitItNeverGives", Ended(TReaderEnd::Exited, 134, {}, {}, "Aborted", true),
                    "画像の読み取りが途中で止まりました。読み取れたはがきは一覧に残っています。\r\n"
                    "読み取りプログラムが終了コード 134 で終わりました。\r\nAborted"},
        TRunEndCase{"KilledHalfWay", Ended(TReaderEnd::Crashed, 9, {"c.png"}, {Refused}, {}, true),
                    "画像の読み取りが途中で止まりました。読み取れたはがきは一覧に残っています。\r\n"
                    "読み取りプログラムが異常終了しました。\r\n\r\n読み取っていない画像:\r\nc.png\r\n\r\n"
                    "読み取れなかった画像:\r\n" + Refused},
        TRunEndCase{"NotStarted", Ended(TReaderEnd::NotStarted, 0, {"a.png"}),
                    "画像を読み取れませんでした。\r\n読み取りプログラムを起動できませんでした。\r\n\r\n読み取っていない画像:\r\na.png"},
        TRunEndCase{"StoppedByTheUser", Ended(TReaderEnd::Crashed, 9, {"c.png"}, {}, {}, true, true), std::nullopt}),
    [](const testing::TestParamInfo<TRunEndCase>& info) { return std::string(info.param.Name); });

// A reading in several runs says one message: the first failure's end and
// words, and the images of every run.
TEST(ReaderRun, RunsOfOneReadingMakeOneMessage)
{
    // The refused image already explains this exit 2, so it does not count as the failure that
    // gives the message its words.
    TReaderRunEnd end = Ended(TReaderEnd::Exited, 2, {}, {"a.png: x"}, {}, true);
    end.Then(Ended(TReaderEnd::Exited, 1));
    EXPECT_EQ(ReaderRunMessage(end), "a.png: x");
    // The crash is the first real failure, so its end and "first" are shown and "second" is not,
    // while the missing images of both runs, c.png and d.png, are listed.
    end.Then(Ended(TReaderEnd::Crashed, 9, {"c.png"}, {}, "first"));
    end.Then(Ended(TReaderEnd::Exited, 2, {"d.png"}, {}, "second"));
    EXPECT_EQ(ReaderRunMessage(end), "画像の読み取りが途中で止まりました。読み取れたはがきは一覧に残っています。\r\n"
                                     "読み取りプログラムが異常終了しました。\r\nfirst\r\n\r\n読み取っていない画像:\r\n"
                                     "c.png\r\nd.png\r\n\r\n読み取れなかった画像:\r\na.png: x");
    // One cancelled run silences the whole reading, earlier failures included.
    end.Then(Ended(TReaderEnd::Crashed, 9, {}, {}, {}, false, true));
    EXPECT_EQ(ReaderRunMessage(end), std::nullopt);
}

// Each row counts the cards of its own image, and a card that comes in later
// raises the count of the rows already shown from that image.
TEST(CardReading, EachRowCountsTheCardsOfItsImage)
{
    TCardReading reading;
    reading.Add(Row("a.png", 1, "455756", TCardStatus::Read));
    EXPECT_EQ(reading.CardPlaceText(0), Utf8ToCp932Lossy("(1/1 枚)"));
    reading.Add(Row("b.png", 1, "123456", TCardStatus::Read));
    reading.Add(Row("a.png", 2, "", TCardStatus::NotFound));  // comes first: it needs a look
    // The rows are now card 2 of a.png, card 1 of a.png, then b.png. The total for a.png has risen
    // to 2 on both its rows, and b.png keeps its own count of 1.
    ASSERT_EQ(reading.Rows()[0].Image, "a.png");
    EXPECT_EQ(reading.CardPlaceText(0), Utf8ToCp932Lossy("(2/2 枚)"));
    EXPECT_EQ(reading.CardPlaceText(1), Utf8ToCp932Lossy("(1/2 枚)"));
    EXPECT_EQ(reading.CardPlaceText(2), Utf8ToCp932Lossy("(1/1 枚)"));
}

// The window is as wide as its columns or its summary, whichever is wider,
// with the frame around, and never wider than the work area.
TEST(CardReading, TheWindowOpensWideEnoughForEveryColumnAndTheSummary)
{
    // The five columns add up to 970, and with the frame of 40 to 1010. In the second case the
    // columns need only 190, so the summary decides: 500 + 40 = 540. The third would need 1010
    // again and is held to 800.
    struct TCase {
        std::vector<int> Columns;
        int Summary, Chrome, Available, Width;
    } const cases[] = {
        {{240, 90, 300, 180, 160}, 400, 40, 1900, 1010},  // the columns
        {{100, 90}, 500, 40, 1900, 540},                 // the summary
        {{240, 90, 300, 180, 160}, 400, 40, 800, 800},    // the work area
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ReadingWindowWidth(c.Columns, c.Summary, c.Chrome, c.Available), c.Width);
    TCardReading reading;
    // One card to check and two not found, so that the real summary has both bracketed counts. The
    // longest text must not be shorter than it, in CP932 bytes.
    for (int i = 0; i < 3; ++i)
        reading.Add(Row("a.png", i + 1, "", i ? TCardStatus::NotFound : TCardStatus::Check));
    EXPECT_GE(LongestSummaryText().size(), reading.Summary().size());
}

// The kept size comes back as written; anything else kept under its key
// (another version's text, a hand edit, a size no one could use) is none.
TEST(CardReading, TheKeptSizeIsReadBackOrNone)
{
    const TWindowSize kept{900, 520};
    EXPECT_EQ(ReadingSizeOfText(ReadingSizeText(kept)), kept);
    // Signs, blanks, a third part and trailing letters are refused, and so are sizes out of range:
    // a height of 199 is too small, while 200 by 200 below is accepted.
    for (const char* text : {"", "900", "900x", "x520", "900x520x1", "-900x520", "900 x 520", "100x520",
                             "900x199", "9999999x520", "0x0", "900x52a"})
        EXPECT_EQ(ReadingSizeOfText(text), std::nullopt) << text;
    EXPECT_EQ(ReadingSizeOfText("200x200"), (TWindowSize{200, 200}));
}
