/*
 * Runs CheckNumber on a typed entry and nine winning numbers and compares the marks, written as a
 * string with one letter per slot. The parameterised test starts from the 2004 set, replaces the
 * slots a case names, checks once and compares AnyMatched as well. Two single tests look at the
 * other output: CheckNumber changes the caller's numbers, padding or cutting their texts to the
 * slot widths.
 */
#include "core/NumberCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

// The 2004 set, the one a first start creates.
const TWinningNumbers Set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

// Marks written one letter per slot: '-' miss, 'H' hit, 'P' possible.
std::string MarkLetters(const TCheckResult& result)
{
    std::string letters;
    for (TSlotMark mark : result.Marks) {
        // Unchecked and near miss have letters of their own, so a slot left without a verdict
        // shows as a difference and does not pass for a miss.
        switch (mark) {
        case smMiss: letters += '-'; break;
        case smHit: letters += 'H'; break;
        case smPossible: letters += 'P'; break;
        case smUnchecked: letters += 'U'; break;
        case smNearMiss: letters += 'N'; break;
        }
    }
    return letters;
}

struct CheckCase {
    const char* name;
    std::string entry;
    std::map<std::size_t, std::string> changedSlots;  // on top of the 2004 set
    std::string marks;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

class CheckNumberTable : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckNumberTable, MarksEverySlot)
{
    const CheckCase& c = GetParam();
    TWinningNumbers numbers = Set2004;
    for (const auto& [slot, text] : c.changedSlots)
        numbers[slot] = text;

    const TCheckResult result = CheckNumber(c.entry, numbers);

    EXPECT_EQ(MarkLetters(result), c.marks) << "entry \"" << c.entry << '"';
    // A possible match counts as matched too: entry "3" gives -------PP and AnyMatched must be
    // true.
    EXPECT_EQ(result.AnyMatched, c.marks.find_first_not_of('-') != std::string::npos);
}

// An entry is compared by its end. 924826 hits 24826 on its last five digits, while 4826, shorter
// than that slot, is only possible there. Padding comes first: with slot 6 set to "7", entry "7"
// is possible on 07 and 007 hits it.
INSTANTIATE_TEST_SUITE_P(
    Set2004, CheckNumberTable,
    testing::Values(
        // Slots:                                        11 12 21 31 32 41 51 52 53
        CheckCase{"FirstPrize", "834131", {}, "H--------"},
        CheckCase{"SecondPrizeOnLastFive", "924826", {}, "--H------"},
        CheckCase{"FourthPrizeOnly", "411", {}, "-----H---"},
        CheckCase{"FifthPrizeOnly", "43", {}, "-------H-"},
        CheckCase{"FifthPrizeFromFiveDigits", "12343", {}, "-------H-"},
        CheckCase{"OneDigitTwoFifthPrizes", "3", {}, "-------PP"},
        CheckCase{"OneDigitFirstAndFourth", "1", {}, "P----P---"},
        CheckCase{"OneDigitNothing", "4", {}, "---------"},
        CheckCase{"TwoDigitsPossibleFirst", "31", {}, "P--------"},
        CheckCase{"FourDigitsPossibleSecond", "4826", {}, "--P------"},
        CheckCase{"NothingMatches", "999999", {}, "---------"},
        CheckCase{"EmptyEntry", "", {}, "---------"},
        CheckCase{"PossibleAndHitTogether", "56", {{0, "123456"}, {6, "56"}}, "P-----H--"},
        CheckCase{"HitsOnSeveralPrizes", "834131", {{5, "131"}, {6, "31"}}, "H----HH--"},
        CheckCase{"PaddedSlotHit", "07", {{6, "7"}}, "------H--"},
        CheckCase{"PaddedSlotPossible", "7", {{6, "7"}}, "----P-P--"},
        CheckCase{"LeadingZerosCount", "007", {{6, "7"}}, "------H--"},
        CheckCase{"CutSlotHit", "411", {{5, "90411"}}, "-----H---"},
        CheckCase{"PaddedFourthPrizeHit", "007", {{5, "7"}}, "-----H---"},
        CheckCase{"BytesComparedExactly", "4a", {{7, "4a"}, {8, "4A"}}, "-------H-"},
        CheckCase{"EmptySlotsNeverMatch", "0", {{0, ""}, {6, ""}, {7, ""}, {8, "0"}}, "--------P"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CheckNumber, NormalisesBeforeMarkingEvenForAnEmptyEntry)
{
    TWinningNumbers numbers = Set2004;
    numbers[5] = "90411";
    numbers[6] = "7";
    CheckNumber("", numbers);

    TWinningNumbers expected = Set2004;
    // Only slot 6 differs from the 2004 set, as 90411 cut to its last three digits is 411 again.
    expected[6] = "07";
    EXPECT_EQ(numbers, expected);
}

TEST(CheckNumber, LeavesNormalisedTextsAlone)
{
    TWinningNumbers numbers = Set2004;
    CheckNumber("834131", numbers);
    // The empty second slot must stay empty and not turn into zeros.
    EXPECT_EQ(numbers, Set2004);
}

}  // namespace
