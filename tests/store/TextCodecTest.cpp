#include "store/TextCodec.h"

#include <gtest/gtest.h>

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

}  // namespace
