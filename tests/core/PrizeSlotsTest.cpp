#include "core/PrizeSlots.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(PrizeSlots, FourthAndFifthPrizeFileKeysAreCrossed)
{
    // Existing files store the 3-digit slot as "Fifth1" and the 2-digit
    // slots as "Fourth1..3"; a tidied-up table would lose their numbers.
    EXPECT_EQ(PrizeSlots[5].ControlName, "Edit4_1");
    EXPECT_EQ(PrizeSlots[5].Width, 3);
    EXPECT_EQ(PrizeSlots[5].FileKey, "Fifth1");
    for (std::size_t i = 6; i < SlotCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PrizeSlots[i].Prize, 5);
        EXPECT_EQ(PrizeSlots[i].Width, 2);
        EXPECT_EQ(PrizeSlots[i].FileKey, "Fourth" + std::to_string(i - 5));
    }
}

TEST(PrizeSlots, SlotsRunFromFirstPrizeToFifth)
{
    // The check takes prizes in index order; widths shrink with the prize.
    for (std::size_t i = 1; i < SlotCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(PrizeSlots[i - 1].Prize, PrizeSlots[i].Prize);
        EXPECT_EQ(PrizeSlots[i].Width, 7 - PrizeSlots[i].Prize);
    }
}

TEST(MarkColour, EachMarkHasItsColour)
{
    EXPECT_EQ(MarkColour(smUnchecked), 0x00FFFFFFu);
    EXPECT_EQ(MarkColour(smMiss), 0x8000000Fu);
    EXPECT_EQ(MarkColour(smHit), 0x00FFFFAAu);
    EXPECT_EQ(MarkColour(smPossible), 0x00AAFFFFu);
}

struct NormaliseCase {
    std::size_t slot;
    std::string before;
    std::string after;
};

std::ostream& operator<<(std::ostream& os, const NormaliseCase& c)
{
    return os << "slot " << c.slot << ": " << testing::PrintToString(c.before);
}

class NormaliseSlotsTable : public testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseSlotsTable, BringsTextToItsSlotWidth)
{
    const NormaliseCase& c = GetParam();
    TWinningNumbers numbers{};
    numbers[c.slot] = c.before;
    NormaliseSlots(numbers);
    EXPECT_EQ(numbers[c.slot], c.after);
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (i != c.slot) {
            EXPECT_EQ(numbers[i], "") << "slot " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NormaliseSlotsTable,
    testing::Values(
        NormaliseCase{6, "7", "07"},               // fifth prize
        NormaliseCase{3, "12", "0012"},            // third prize
        NormaliseCase{0, "56", "000056"},          // first prize
        NormaliseCase{3, "7", "0007"},
        NormaliseCase{5, "411", "411"},            // already its width
        NormaliseCase{5, "90411", "411"},          // longer, from a file
        NormaliseCase{0, "1834131", "834131"},     // seven digits lose the first
        NormaliseCase{2, "", ""},                  // no winning number
        NormaliseCase{8, "x", "0x"},               // bytes, not digits
        NormaliseCase{4, "ab c", "ab c"},          // right length: kept whatever it holds
        NormaliseCase{7, "\x82\x50\x82\x4F", "\x82\x4F"},  // cut byte by byte: １０ -> ０
        NormaliseCase{1, " 1", "0000 1"}));

TEST(NormaliseSlots, EachSlotUsesItsOwnWidth)
{
    TWinningNumbers numbers{"5", "1234567", "", "4332", "7", "90411", "10", "3", "0083"};
    NormaliseSlots(numbers);
    const TWinningNumbers expected{"000005", "234567", "", "4332", "0007",
                                   "411",    "10",     "03", "83"};
    EXPECT_EQ(numbers, expected);
}

TEST(NormaliseSlots, SecondRunChangesNothing)
{
    TWinningNumbers numbers{"5", "1234567", "", "43", "7", "90411", "1", "3", "0083"};
    NormaliseSlots(numbers);
    const TWinningNumbers once = numbers;
    NormaliseSlots(numbers);
    EXPECT_EQ(numbers, once);
}

}  // namespace
