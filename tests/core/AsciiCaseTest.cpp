#include "core/AsciiCase.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct TFoldCase {
    std::string_view A;
    std::string_view B;
    bool Same;
};

// Only a-z and A-Z fold: bytes 0x20 apart that are no letters stay apart, and
// a CP932 trail byte in the letter range is compared as it is by callers that
// walk characters, never folded here into another character's byte.
const TFoldCase FoldCases[] = {
    {"Prize1", "PRIZE1", true},
    {".dat", ".DaT", true},
    {"@", "`", false},      // 0x40 and 0x60
    {"[", "{", false},      // 0x5B and 0x7B
    {"\xC1", "\xE1", false},  // half-width katakana, 0x20 apart
    {"abc", "abcd", false},
    {"", "", true},
};

TEST(AsciiCaseTest, FoldsOnlyAsciiLetters)
{
    for (const TFoldCase& c : FoldCases)
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.A, c.B), c.Same) << c.A << " / " << c.B;
}

TEST(AsciiCaseTest, PrefixInAnyCase)
{
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("pRiZe12", "Prize"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("Priz", "Prize"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("Pr1ze1", "Prize"));
}

}  // namespace
