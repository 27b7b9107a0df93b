#include "app/CardReading.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TCardRow Row(const char* image, int card, const char* number, TCardStatus status)
{
    TCardRow row;
    row.Image = image;
    row.Card = card;
    row.Number = number;
    row.Status = status;
    return row;
}

// 2026: １等 455756, ２等 5037, ３等 73 44 84.
TPrizeTable Table2026()
{
    return {{Utf8ToCp932Lossy("１等"), 6, {"455756"}, ""},
            {Utf8ToCp932Lossy("２等"), 4, {"5037"}, ""},
            {Utf8ToCp932Lossy("３等"), 2, {"73", "44", "84"}, ""}};
}

std::vector<std::string> Numbers(const TCardReading& reading)
{
    std::vector<std::string> numbers;
    for (const TCardRow& row : reading.Rows())
        numbers.push_back(row.Number);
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
    EXPECT_EQ(reading.Rows()[0].Number, c.Taken ? c.Typed : "123456");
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
            out.push_back(reading.Rows()[r].Number);
        return out;
    };
    EXPECT_EQ(numbers(reading.TakeForRecord()), (std::vector<std::string>{"111111", "444444"}));
    EXPECT_TRUE(reading.TakeForRecord().empty());
    ASSERT_TRUE(reading.SetNumber(1, "333333"));
    ASSERT_TRUE(reading.Confirm(0));
    EXPECT_EQ(numbers(reading.TakeForRecord()), (std::vector<std::string>{"222222", "333333"}));
    // A recorded row is no longer changed.
    EXPECT_FALSE(reading.SetNumber(0, "999999"));
    EXPECT_EQ(reading.Rows()[0].Number, "222222");
}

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
