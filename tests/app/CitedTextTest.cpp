/*
 * Runs CitedText over one table of CP932 inputs and the excerpts expected for them, and compares
 * the bytes exactly. Japanese literals pass through Cp932 first, because the source holds them as
 * UTF-8.
 */
#include "app/CitedText.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

struct TCase {
    const char* Name;
    std::string Text;   // CP932
    std::string Cited;  // CP932
};

// GoogleTest prints a failing parameter with this, so a message shows the case's name and not
// twenty thousand characters.
std::ostream& operator<<(std::ostream& os, const TCase& c) { return os << c.Name; }

class CitedTextTest : public ::testing::TestWithParam<TCase> {};

TEST_P(CitedTextTest, CutsAtFortyCharactersAndShowsLineEndsAsBlanks)
{
    EXPECT_EQ(CitedText(GetParam().Text), GetParam().Cited);
}

// The limit counts characters of the input, and the ellipsis comes on top: 41 letters give 40 and
// "…". CR and LF each become a blank, so "a\r\nb" has two.
INSTANTIATE_TEST_SUITE_P(
    Table, CitedTextTest,
    ::testing::Values(
        TCase{"Short", Cp932("特別賞"), Cp932("特別賞")},
        TCase{"Empty", "", ""},
        TCase{"FortyKeptWhole", std::string(40, 'a'), std::string(40, 'a')},
        TCase{"FortyOneCut", std::string(41, 'a'), std::string(40, 'a') + Cp932("…")},
        // Characters, not bytes: forty double-byte characters are 80 bytes.
        TCase{"DoubleByteCharacters", Cp932("賞") + std::string(20000, 'x'),
              Cp932("賞") + std::string(39, 'x') + Cp932("…")},
        TCase{"FortyWideCharacters", [] { std::string s; for (int i = 0; i < 45; ++i) s += Cp932("賞"); return s; }(),
              [] { std::string s; for (int i = 0; i < 40; ++i) s += Cp932("賞"); return s + Cp932("…"); }()},
        TCase{"LineEndsAndTabs", "a\r\nb\tc", "a  b c"},
        // A lead byte at the very end stands alone, as the path scanner takes it.
        TCase{"LoneLeadByteAtTheEnd", "ab\x82", "ab\x82"}),
    [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

}  // namespace
