/*
 * Runs one table of texts through ParseWholeNumber twice, once as TNumberForm::Digits and once as
 * TNumberForm::Integer, and compares each result with its own column. An empty optional means the
 * text is no number in that form. The rows pin where the two forms part: signs, the $ and 0x
 * prefixes, and values past the int range.
 */
#include "core/WholeNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TCase {
    std::string Text;
    std::optional<int> Digits;   // as TNumberForm::Digits reads it
    std::optional<int> Integer;  // as TNumberForm::Integer reads it
};

class WholeNumberTest : public ::testing::TestWithParam<TCase> {};

// EXPECT rather than ASSERT, so a miss in one form still lets the other be checked; the text is
// printed to name the row.
TEST_P(WholeNumberTest, ReadsEachFormAsItsTextsHaveAlwaysBeen)
{
    EXPECT_EQ(ParseWholeNumber(GetParam().Text, TNumberForm::Digits), GetParam().Digits) << GetParam().Text;
    EXPECT_EQ(ParseWholeNumber(GetParam().Text, TNumberForm::Integer), GetParam().Integer) << GetParam().Text;
}

// The smallest int is written -MaxInt - 1 in the table, because 2147483648 does not fit an int
// before it is negated.
constexpr int MaxInt = 2147483647;

// Hexadecimal is read as a 32-bit pattern: $FFFFFFFF gives -1, while $100000000 needs a 33rd bit
// and gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumberTest,
    ::testing::Values(
        TCase{"6", 6, 6}, TCase{"007", 7, 7}, TCase{"0", 0, 0},
        TCase{"2147483647", MaxInt, MaxInt},
        // Past the range: the file's digits read as the largest int, which no
        // limit takes; a setting is no number at all.
        TCase{"2147483648", MaxInt, std::nullopt},
        TCase{"99999999999999999999999", MaxInt, std::nullopt},
        TCase{"99999999999999999999999x", std::nullopt, std::nullopt},
        TCase{"-2147483648", std::nullopt, -MaxInt - 1},
        TCase{"-2147483649", std::nullopt, std::nullopt},
        TCase{"+3", std::nullopt, 3}, TCase{"-1", std::nullopt, -1},
        TCase{"$7FFFFFFF", std::nullopt, MaxInt}, TCase{"$FFFFFFFF", std::nullopt, -1},
        TCase{"0Xff", std::nullopt, 255}, TCase{"0x1a", std::nullopt, 26},
        TCase{"$100000000", std::nullopt, std::nullopt},
        TCase{"", std::nullopt, std::nullopt}, TCase{"$", std::nullopt, std::nullopt},
        TCase{"0x", std::nullopt, std::nullopt}, TCase{"$1G", std::nullopt, std::nullopt},
        TCase{"--1", std::nullopt, std::nullopt}, TCase{"+", std::nullopt, std::nullopt},
        TCase{" 6", std::nullopt, std::nullopt}, TCase{"6 ", std::nullopt, std::nullopt},
        TCase{"1 2", std::nullopt, std::nullopt}, TCase{"2.5", std::nullopt, std::nullopt},
        TCase{"\x82\x55", std::nullopt, std::nullopt}));  // "６": full-width digits are no number

}  // namespace
