#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

struct TLossyCase {
    const char* What;
    std::string (*Convert)(std::string_view);
    std::string_view Tail;      // after a run of ASCII of every length tried
    std::string_view Expected;  // what the tail becomes
};

std::string ToCp932Lossy(std::string_view text) { return Utf8ToCp932Lossy(text); }
std::string ToUtf8Lossy(std::string_view text) { return Cp932ToUtf8Lossy(text); }

// Each tail behind 0 to 300 ASCII bytes, so that its characters fall across
// every place where the conversion may cut its input into pieces.
const TLossyCase LossyCases[] = {
    {"kana and Hangul to CP932", ToCp932Lossy, "\xE3\x81\x82\xED\x95\x9C" "B", "\x82\xA0?B"},
#ifndef _WIN32  // the stand-ins for broken bytes or an emoji are each platform's own
    {"a lone lead byte at the end", ToUtf8Lossy, "\x82\xA0\x82", "\xE3\x81\x82\xEF\xBF\xBD"},
    {"an emoji", ToCp932Lossy, "\xF0\x9F\x98\x80", "?"},
    {"a broken UTF-8 sequence", ToCp932Lossy, "\xE3\x81" "B\xE3\x81\x82", "?B\x82\xA0"},
    {"a stray continuation run", ToCp932Lossy, "\x80\x80\x80" "B", "?B"},
    {"an undefined CP932 byte", ToUtf8Lossy, "\xFF" "B", "\xEF\xBF\xBD" "B"},
#endif
    {"double-byte CP932 to UTF-8", ToUtf8Lossy, "\x82\xA0\x88\x9F" "B", "\xE3\x81\x82\xE4\xBA\x9C" "B"},
};

TEST(TextCodecTest, LossyConversionsAtEveryOffset)
{
    for (const TLossyCase& c : LossyCases) {
        for (std::size_t ascii = 0; ascii <= 300; ++ascii) {
            const std::string padding(ascii, 'a');
            ASSERT_EQ(c.Convert(padding + std::string(c.Tail)), padding + std::string(c.Expected))
                << c.What << " after " << ascii << " bytes";
        }
    }
}

TEST(TextCodecTest, TextFullOfUnconvertibleCharactersConvertsWhole)
{
    std::string hangul;
    for (int i = 0; i < 300'000; ++i)
        hangul += "\xED\x95\x9C";
    EXPECT_EQ(Utf8ToCp932Lossy(hangul + "\xE3\x81\x82"), std::string(300'000, '?') + "\x82\xA0");
}

TEST(TextCodecTest, ExactConversionsRefuseWhatTheOtherSideLacks)
{
    EXPECT_FALSE(Utf8ToCp932(std::string(200, 'a') + "\xED\x95\x9C").has_value());
    EXPECT_FALSE(Cp932ToUtf8(std::string(200, 'a') + "\x82").has_value());
    EXPECT_EQ(Utf8ToCp932(std::string(200, 'a') + "\xE3\x81\x82"), std::string(200, 'a') + "\x82\xA0");
}

// 〜 and its kin: the JIS form (as Linux input methods type it) and Windows'
// form write one code, which reads back in Windows' form, on both hosts, in
// exact and lossy conversions, also inside other text and after a long run.
struct TKinCase {
    const char* What;
    std::string_view Jis;      // UTF-8
    std::string_view Windows;  // UTF-8
    std::string_view Cp932;
};

const TKinCase KinCases[] = {
    {"wave dash", "\xE3\x80\x9C", "\xEF\xBD\x9E", "\x81\x60"},
    {"double vertical line", "\xE2\x80\x96", "\xE2\x88\xA5", "\x81\x61"},
    {"minus sign", "\xE2\x88\x92", "\xEF\xBC\x8D", "\x81\x7C"},
    {"cent sign", "\xC2\xA2", "\xEF\xBF\xA0", "\x81\x91"},
    {"pound sign", "\xC2\xA3", "\xEF\xBF\xA1", "\x81\x92"},
    {"not sign", "\xC2\xAC", "\xEF\xBF\xA2", "\x81\xCA"},
    {"em dash", "\xE2\x80\x94", "\xE2\x80\x95", "\x81\x5C"},
};

TEST(TextCodecTest, BothFormsOfTheWaveDashAndItsKinWriteOneCode)
{
    for (const TKinCase& c : KinCases) {
        for (const std::string& padding : {std::string(), std::string(100, 'a')}) {
            const std::string cp932 = padding + "\x82\xA0" + std::string(c.Cp932) + "1";  // あ〜1
            for (std::string_view form : {c.Jis, c.Windows}) {
                const std::string utf8 = padding + "\xE3\x81\x82" + std::string(form) + "1";
                EXPECT_EQ(Utf8ToCp932(utf8), cp932) << c.What;
                EXPECT_EQ(Utf8ToCp932Lossy(utf8), cp932) << c.What;
            }
            const std::string windows = padding + "\xE3\x81\x82" + std::string(c.Windows) + "1";
            EXPECT_EQ(Cp932ToUtf8(cp932), windows) << c.What;
            EXPECT_EQ(Cp932ToUtf8Lossy(cp932), windows) << c.What;
            EXPECT_EQ(Cp932KinAs(windows, true), padding + "\xE3\x81\x82" + std::string(c.Jis) + "1") << c.What;
            EXPECT_EQ(Cp932KinAs(Cp932KinAs(windows, true), false), windows) << c.What;
        }
    }
    // A broken sequence before one stays as it is.
    EXPECT_EQ(Cp932KinAs("\xE3\x80" "\xEF\xBD\x9E", true), "\xE3\x80" "\xE3\x80\x9C");
}

// What a message names of a text no file can hold: its first character
// without a CP932 form, and that character's code.
TEST(TextCodecTest, TheFirstCharacterWithoutACp932FormIsNamedByItselfAndItsCode)
{
    struct TCase {
        std::string_view Text;
        std::optional<std::string> Character;
        std::string_view Code;
    };
    for (const TCase& c : {TCase{"1\xE2\x82\xAC" "2\xC3\xA9", "\xE2\x82\xAC", "U+20AC"},    // 1€2é
                           TCase{"\xE3\x81\x82\xF0\x9F\x8E\x8D", "\xF0\x9F\x8E\x8D", "U+1F38D"},  // あ🎍
                           TCase{"a\xC3\xA9", "\xC3\xA9", "U+00E9"},
                           TCase{"\xE3\x80\x9C\xE5\xB9\xB4", std::nullopt, ""}}) {  // 〜年: both have codes
        EXPECT_EQ(FirstCharacterWithoutCp932(c.Text), c.Character) << c.Text;
        if (c.Character) {
            EXPECT_EQ(CodePointName(*c.Character), c.Code);
        }
    }
}

}  // namespace
