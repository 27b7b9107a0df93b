#include "app/CardReading.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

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
    EXPECT_EQ(reading.Add(Row("a.jpg", 1, "111111", TCardStatus::Read)), 0u);
    EXPECT_EQ(reading.Add(Row("a.jpg", 2, "222222", TCardStatus::Check)), 0u);
    EXPECT_EQ(reading.Add(Row("a.jpg", 3, "333333", TCardStatus::Read)), 2u);
    EXPECT_EQ(reading.Add(Row("b.jpg", 1, "", TCardStatus::NotFound)), 1u);
    EXPECT_EQ(Numbers(reading), (std::vector<std::string>{"222222", "", "111111", "333333"}));
    EXPECT_EQ(reading.LooksNeeded(), 2u);
    EXPECT_EQ(reading.Summary(), Utf8ToCp932Lossy("はがき 4 枚（要確認 1 枚・未検出 1 枚）"));
}

TEST(CardReading, TheFocusGoesRoundTheRowsThatNeedALook)
{
    TCardReading reading;
    reading.Add(Row("a.jpg", 1, "111111", TCardStatus::Read));
    reading.Add(Row("a.jpg", 2, "222222", TCardStatus::Check));
    reading.Add(Row("a.jpg", 3, "", TCardStatus::NotFound));
    EXPECT_EQ(reading.NextToLook(std::nullopt), 0u);
    EXPECT_EQ(reading.NextToLook(0), 1u);
    EXPECT_EQ(reading.NextToLook(1), 0u);
    EXPECT_EQ(reading.NextToLook(2), 0u);
    ASSERT_TRUE(reading.SetNumber(1, "300300"));
    EXPECT_EQ(reading.NextToLook(0), 0u);
    ASSERT_TRUE(reading.Confirm(0));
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
    EXPECT_EQ(reading.Rows()[0].Number.Digits, c.Taken ? c.Typed : "123456");
    EXPECT_EQ(reading.Rows()[0].Confirmed, c.Taken && *c.Typed);
}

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
    auto numbers = [&](const std::vector<std::size_t>& rows) {
        std::vector<std::string> out;
        for (std::size_t r : rows)
            out.push_back(reading.Rows()[r].Number.Digits);
        return out;
    };
    EXPECT_EQ(numbers(reading.TakeForRecord()), (std::vector<std::string>{"111111", "444444"}));
    EXPECT_TRUE(reading.TakeForRecord().empty());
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

std::ostream& operator<<(std::ostream& os, const TUserRowCase& c) { return os << c.Name; }

class UserRow : public testing::TestWithParam<TUserRowCase> {};

TEST_P(UserRow, StaysWithItsCardWhileCardsArrive)
{
    const TUserRowCase& c = GetParam();
    TCardReading reading;
    const auto rowOf = [&](const char* image) {
        for (std::size_t r = 0; r < reading.Rows().size(); ++r)
            if (reading.Rows()[r].Image == image)
                return r;
        ADD_FAILURE() << image << " is not there";
        return std::size_t(0);
    };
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
    std::vector<std::string> confirmed;
    for (const TCardRow& row : reading.Rows())
        if (row.Confirmed)
            confirmed.push_back(row.Image);
    EXPECT_EQ(confirmed, c.Confirmed);
    EXPECT_EQ(cardAt(reading.RowToOpenAfterReading()), c.OpenedAfterwards);
}

using S = TUserRowStep;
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

INSTANTIATE_TEST_SUITE_P(Numbers, RowResult,
                         testing::Values(TResultCase{"first", "455756", "１等 当せん", true},
                                         TResultCase{"third", "000084", "３等 当せん", true},
                                         TResultCase{"possible", "756", "１等 当せんの可能性あり", true},
                                         TResultCase{"miss", "123456", "はずれ", false},
                                         TResultCase{"none", "", "", false}),
                         [](const testing::TestParamInfo<TResultCase>& info) { return std::string(info.param.Name); });

} // namespace
