// The 組 conditions of special prizes, checked against the draws that had
// them: 2025's 特別賞 for C組 only, 2020's 特等 with its 組 per number and the
// tickets for B組 cards whose 組 ends in 3.

#include "core/CheckRecord.h"
#include "core/KumiCondition.h"
#include "core/PrizeTable.h"

#include <gtest/gtest.h>

namespace {

TPrizeRow Row(const char* name, int digits, std::vector<std::string> numbers, TKumiCondition kumi = {})
{
    TPrizeRow row{name, digits, std::move(numbers), {}};
    row.Kumi = std::move(kumi);
    return row;
}

// 2025: １等 176357, ２等 2832, ３等 86 65 32, 特別賞 下5 71632 56540 20161 (C組 only).
TPrizeTable Table2025()
{
    return {{Row("\x82\x50\x93\x99", 6, {"176357"}), Row("\x82\x51\x93\x99", 4, {"2832"}),
            Row("\x82\x52\x93\x99", 2, {"86", "65", "32"}),
            Row("\x93\xC1\x95\xCA\x8F\xDC", 5, {"71632", "56540", "20161"}, {"C", -1, {}})}};
}

// 2020: 特等 with its 組 per number, tickets for B組 ending in 3, and 3等 for any.
TPrizeTable Table2020()
{
    return {{Row("\x93\xC1\x93\x99", 6, {"854381", "301532", "668186", "894016"},
                {"", -1, {"B1246", "B1231", "B1231", "B1230"}}),
            Row("\x93\xC1\x95\xCA\x8F\xDC", 6, {"457391"}, {"B", 3, {}}),
            Row("\x82\x52\x93\x99", 2, {"67", "37", "16"})}};
}

// Marks by row: '-' miss, 'H' hit, 'P' possible, 'N' near miss; rows apart by '|'.
std::string Letters(const TTableCheckResult& result)
{
    std::string letters;
    for (const auto& row : result.Marks) {
        if (!letters.empty())
            letters += '|';
        for (const TSlotMark mark : row)
            letters += mark == smHit ? 'H' : mark == smPossible ? 'P' : mark == smNearMiss ? 'N' : '-';
    }
    return letters;
}

struct TKumiCase {
    const char* Name;
    TPrizeTable (*Table)();
    const char* Entry;
    std::optional<std::string> Kumi;
    const char* Marks;
    bool AnyMatched;
    const char* Result;  // ResultText, CP932; null: not compared
    bool Asked = false;  // the 組 is asked for
};

const TKumiCase KumiCases[] = {
    {"2025CardOfCWins", Table2025, "156540", "C08", "-|-|---|-H-", true, "\x93\xC1\x95\xCA\x8F\xDC \x93\x96\x82\xB9\x82\xF1"},
    // 特別賞は C組のみ（このはがきは B組）
    {"2025CardOfBIsANearMiss", Table2025, "156540", "B", "-|-|---|-N-", false,
     "\x93\xC1\x95\xCA\x8F\xDC\x82\xCD C\x91\x67\x82\xCC\x82\xDD\x81\x69\x82\xB1\x82\xCC\x82\xCD\x82\xAA\x82\xAB\x82\xCD B\x91\x67\x81\x6A"},
    // 組を確かめてください（特別賞は C組のみ）
    {"2025NoKumiGivenAsks", Table2025, "156540", std::nullopt, "-|-|---|-P-", true,
     "\x91\x67\x82\xF0\x8A\x6D\x82\xA9\x82\xDF\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x69\x93\xC1\x95\xCA\x8F\xDC\x82\xCD C\x91\x67\x82\xCC\x82\xDD\x81\x6A", true},
    {"2025DigitsMissWhateverTheKumi", Table2025, "171633", "B", "-|-|---|---", false, "\x82\xCD\x82\xB8\x82\xEA"},
    {"2025FirstPrizeIsForEveryKumi", Table2025, "176357", "B", "H|-|---|---", true, "\x82\x50\x93\x99 \x93\x96\x82\xB9\x82\xF1"},
    // ３等 当せん　特別賞は C組のみ（このはがきは A12組）: the win stands, the near miss is said too.
    {"2025ThirdWinsSpecialNearMiss", Table2025, "771632", "A12", "-|-|--H|N--", true,
     "\x82\x52\x93\x99 \x93\x96\x82\xB9\x82\xF1\x81\x40\x93\xC1\x95\xCA\x8F\xDC\x82\xCD C\x91\x67\x82\xCC\x82\xDD\x81\x69\x82\xB1\x82\xCC\x82\xCD\x82\xAA\x82\xAB\x82\xCD A12\x91\x67\x81\x6A"},
    {"2025PartialEntryOfOtherKumiIsNoPossibleWin", Table2025, "1632", "B", "-|-|--H|---", true, nullptr},
    {"2025PartialEntryOfCIsPossible", Table2025, "1632", "C", "-|-|--H|P--", true, nullptr},
    {"2020TokutouOwnKumiWins", Table2020, "854381", "B1246", "H---|-|---", true, "\x93\xC1\x93\x99 \x93\x96\x82\xB9\x82\xF1"},
    {"2020TokutouLeadingZerosAreTheSameKumi", Table2020, "894016", "B01230", "---H|-|--H", true, nullptr},
    // 特等は B1231組のみ（このはがきは B1246組）: the 組 of another of its numbers is no win.
    {"2020TokutouAnotherNumbersKumi", Table2020, "301532", "B1246", "-N--|-|---", false,
     "\x93\xC1\x93\x99\x82\xCD B1231\x91\x67\x82\xCC\x82\xDD\x81\x69\x82\xB1\x82\xCC\x82\xCD\x82\xAA\x82\xAB\x82\xCD B1246\x91\x67\x81\x6A"},
    {"2020TokutouOtherLetter", Table2020, "854381", "A1246", "N---|-|---", false, nullptr},
    {"2020TicketsBEndingIn3", Table2020, "457391", "B1233", "----|H|---", true, nullptr},
    // 特別賞は B組で末尾が 3 の組のみ（このはがきは B1234組）
    {"2020TicketsBEndingIn4", Table2020, "457391", "B1234", "----|N|---", false,
     "\x93\xC1\x95\xCA\x8F\xDC\x82\xCD B\x91\x67\x82\xC5\x96\x96\x94\xF6\x82\xAA 3 \x82\xCC\x91\x67\x82\xCC\x82\xDD\x81\x69\x82\xB1\x82\xCC\x82\xCD\x82\xAA\x82\xAB\x82\xCD B1234\x91\x67\x81\x6A"},
    {"2020TicketsAEndingIn3", Table2020, "457391", "A1233", "----|N|---", false, nullptr},
    {"2020TicketsLetterOnlyCannotTellTheEnding", Table2020, "457391", "B", "----|P|---", true, nullptr, true},
    {"2020TicketsDigitsOnlyNoLetter", Table2020, "457391", "1233", "----|N|---", false, nullptr},
    {"2020ThirdPrizeAnyKumi", Table2020, "111116", "Z9", "----|-|--H", true, nullptr},
};

class KumiConditions : public testing::TestWithParam<TKumiCase> {};

TEST_P(KumiConditions, MarkAndSay)
{
    const TKumiCase& c = GetParam();
    TPrizeTable table = c.Table();
    const TTableCheckResult result = CheckPrizeTable(TCardNumber{c.Entry, c.Kumi}, table);
    EXPECT_EQ(Letters(result), c.Marks);
    EXPECT_EQ(result.AnyMatched, c.AnyMatched);
    EXPECT_EQ(result.KumiAsked, c.Asked);
    const auto check = RecordedCheckOf(TCardNumber{c.Entry, c.Kumi}, table, result, {});
    ASSERT_TRUE(check.has_value());
    if (c.Result) {
        EXPECT_EQ(ResultText(*check), c.Result);
    }
    // A near miss alone is never a win.
    if (Letters(result).find('H') == std::string::npos) {
        EXPECT_NE(check->Outcome, TCheckOutcome::Won);
    }
}

INSTANTIATE_TEST_SUITE_P(PastDraws, KumiConditions, testing::ValuesIn(KumiCases),
                         [](const testing::TestParamInfo<TKumiCase>& info) { return info.param.Name; });

TEST(KumiConditions, ARecordCountsANearMissAsNoWin)
{
    TPrizeTable table = Table2025();
    TCheckRecord record;
    record.Add(TCardNumber{"156540", "B"}, table, CheckPrizeTable(TCardNumber{"156540", "B"}, table), {});
    record.Add(TCardNumber{"156540", "C"}, table, CheckPrizeTable(TCardNumber{"156540", "C"}, table), {});
    const std::string summary = record.Summary();
    // 確認 2 枚　当せん 1 枚（特別賞 1）
    EXPECT_NE(summary.find("\x93\x96\x82\xB9\x82\xF1 1 \x96\x87"), std::string::npos) << summary;
}

TEST(KumiConditions, A2004TableIgnoresTheKumi)
{
    TPrizeTable table = TableOf2004({"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"});
    TPrizeTable same = table;
    EXPECT_EQ(Letters(CheckPrizeTable(TCardNumber{"834131", "B12"}, table)),
              Letters(CheckPrizeTable(TCardNumber{"834131"}, same)));
    TPrizeTable conditioned = table;
    conditioned.Rows[0].Kumi.Letters = "A";
    EXPECT_TRUE(Has2004Shape(table));
    EXPECT_FALSE(Has2004Shape(conditioned));
}

TEST(Kumi, WrittenForms)
{
    struct TCase { std::string Text; std::optional<std::string> Kumi; };
    const TCase cases[] = {
        {"12\x91\x67", "12"},                                  // 12組
        {"B1234\x91\x67", "B1234"},                           // B1234組
        {"\x82\x62\x82\x4F\x82\x57\x91\x67", "C08"},          // Ｃ０８組
        {" b 12 ", "B12"},
        {"C", "C"},
        {"\x82\x82\x81\x40\x82\x50\x82\x52", "B13"},          // ｂ　１３
        {"", std::nullopt},
        {"\x91\x67", std::nullopt},                            // 組 alone
        {"BC12", std::nullopt},
        {"B12345", std::nullopt},                              // five digits
        {"12B", std::nullopt},
        {"B12\x91\x67x", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseKumi(c.Text), c.Kumi) << c.Text;
    EXPECT_EQ(KumiText("C08"), "C08\x91\x67");
}

// The table editor's cell: what a text gives, and that what a condition
// shows reads back as the same condition.
TEST(Kumi, ConditionCells)
{
    struct TCase {
        std::string Text;
        std::optional<TKumiCondition> Condition;
    };
    const std::string K = "\x91\x67";              // 組
    const std::string Ending = "\x96\x96\x94\xF6";  // 末尾
    const std::string Comma = "\x81\x41";          // 、
    const std::string Any = "\x81\x7C";            // －
    const TCase cases[] = {
        {"", TKumiCondition{}},
        {"  ", TKumiCondition{}},
        {"C" + K, TKumiCondition{"C", -1, {}}},
        {"\x82\x62", TKumiCondition{"C", -1, {}}},                       // Ｃ
        {"A" + K + Comma + "C" + K, TKumiCondition{"AC", -1, {}}},
        {"B" + K + " " + Ending + "3", TKumiCondition{"B", 3, {}}},
        {Ending + "\x82\xAA\x82\x52", TKumiCondition{"", 3, {}}},       // 末尾が３
        {"B1246" + K + Comma + Any + ",B1230" + K, TKumiCondition{"", -1, {"B1246", "", "B1230"}}},
        {Any + " -", TKumiCondition{}},                                   // every number for any 組
        {"A" + K + " A", std::nullopt},                                   // a letter twice
        {Ending + "3 " + Ending + "4", std::nullopt},                      // two endings
        {Ending + "12", std::nullopt},
        {"C" + K + "x", std::nullopt},
        {"B12345" + K, std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ParseKumiConditionCell(c.Text), c.Condition) << c.Text;
        if (c.Condition)
            EXPECT_EQ(ParseKumiConditionCell(KumiConditionCell(*c.Condition)), c.Condition) << c.Text;
    }
    EXPECT_EQ(KumiConditionCell({"B", 3, {"B1246", ""}}), "B" + K + Comma + Ending + "3" + Comma + "B1246" + K + Comma + Any);
    EXPECT_EQ(KumiConditionCell({}), "");
}

}  // namespace
