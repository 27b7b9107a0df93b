#include "store/HostPath.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// "2004年の当せん番号.dat" in CP932 and in UTF-8.
const std::string Name2004Cp932 =
    "2004\x94\x4E\x82\xCC\x93\x96\x82\xB9\x82\xF1\x94\xD4\x8D\x86.dat";
const std::string Name2004Utf8 = "2004\xE5\xB9\xB4\xE3\x81\xAE\xE5\xBD\x93\xE3\x81\x9B\xE3\x82\x93"
                                 "\xE7\x95\xAA\xE5\x8F\xB7.dat";

struct NameCase {
    std::string label;
    std::string cp932;
    std::string host;  // UTF-8
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << c.label; }

// Names that have a form on both sides: each side gives the other.
class BothForms : public testing::TestWithParam<NameCase> {};

TEST_P(BothForms, ConvertEachWay)
{
    const NameCase& c = GetParam();
    const auto host = ToHostPath(c.cp932);
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(Utf8(*host), c.host);
    EXPECT_EQ(ToCp932Path(FromUtf8(c.host)), c.cp932);
}

INSTANTIATE_TEST_SUITE_P(
    HostPath, BothForms,
    testing::Values(NameCase{"ascii", "/tmp/a b/x.dat", "/tmp/a b/x.dat"},
                    NameCase{"empty", "", ""},
                    NameCase{"japanese", "/tmp/" + Name2004Cp932, "/tmp/" + Name2004Utf8},
                    // 構 ends in the byte of "\": still one character.
                    NameCase{"kou", "/tmp/\x8D\x5C.dat", "/tmp/\xE6\xA7\x8B.dat"},
#ifndef _WIN32
                    // 〜 (81 60) of a new file: in the form Linux input methods type, U+301C.
                    NameCase{"wave dash", "\x81\x60", "\xE3\x80\x9C"},
                    NameCase{"its kin", "\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C",
                             "\xE2\x80\x96\xE2\x88\x92\xC2\xA2\xC2\xA3\xC2\xAC\xE2\x80\x94"},  // ‖−¢£¬—
#else
                    // On Windows in Windows' own form, U+FF5E, as its ANSI functions name it.
                    NameCase{"fullwidth tilde", "\x81\x60", "\xEF\xBD\x9E"},
#endif
                    NameCase{"halfwidth katakana", "\xB1", "\xEF\xBD\xB1"},
                    NameCase{"nec special", "\x87\x40", "\xE2\x91\xA0"}));

TEST(ToHostPath, RefusesTextThatIsNoCp932)
{
    EXPECT_FALSE(ToHostPath("/tmp/a\x83"));      // lead byte at the end
    EXPECT_FALSE(ToHostPath("/tmp/\x85\x40"));   // undefined code
    EXPECT_FALSE(ToHostPath("/tmp/\xA0"));       // undefined single byte
    EXPECT_FALSE(ToHostPath(std::string("/tmp/a\0b", 8)));  // would open "/tmp/a"
}

TEST(ToCp932Path, RefusesNamesThatDoNotComeBackAndNamesTheCharacter)
{
    struct TRefused {
        const char* Name;  // UTF-8
        const char* Character;
    };
    for (const TRefused& refused : {TRefused{"/tmp/\xF0\x9F\x98\x80.dat", "\xF0\x9F\x98\x80"},  // U+1F600
                                    TRefused{"/tmp/a\xC3\xA9", "\xC3\xA9"},                      // é
#ifndef _WIN32
                                    // A new file named with Windows' ～: its form would make 〜.
                                    TRefused{"/tmp/no-such-folder/a\xEF\xBD\x9E.dat", "\xEF\xBD\x9E"},
#else
                                    TRefused{"C:\\no-such-folder\\a\xE3\x80\x9C.dat", "\xE3\x80\x9C"},
#endif
         }) {
        EXPECT_FALSE(ToCp932Path(FromUtf8(refused.Name))) << refused.Name;
        EXPECT_EQ(FirstCharacterWithoutCp932Form(FromUtf8(refused.Name)), refused.Character) << refused.Name;
    }
    EXPECT_EQ(FirstCharacterWithoutCp932Form(FromUtf8("/tmp/\xE5\xB9\xB4.dat")), std::nullopt);  // 年
}

// Whichever form of 〜 and its kin a file on disk has, its CP932 path names
// it: the host's own form first, else the other.
TEST(HostPath, AFileNamedInEitherFormOfTheWaveDashIsFound)
{
    TTempFolder folder;
    const std::string jis = "a\xE3\x80\x9C\xE2\x88\x92.dat";      // a〜−.dat
    const std::string windows = "b\xEF\xBD\x9E\xEF\xBC\x8D.dat";  // b～－.dat
    for (const std::string& name : {jis, windows}) {
        const fs::path file = folder.Path() / FromUtf8(name);
        WriteBytes(file, name);
        const std::optional<std::string> cp932 = ToCp932Path(file);
        ASSERT_TRUE(cp932) << name;
        EXPECT_EQ(cp932->substr(cp932->size() - 9), std::string(1, name[0]) + "\x81\x60\x81\x7C.dat");
        EXPECT_EQ(ToHostPath(*cp932), file);
        EXPECT_EQ(ReadBytes(*ToHostPath(*cp932)), name);
    }
}

#ifndef _WIN32
TEST(ToCp932Path, TakesLinuxNamesAsUtf8)
{
    EXPECT_FALSE(ToCp932Path(fs::path("/tmp/\xFF")));  // bytes that are no UTF-8
    // NEC-selected IBM extension ED 40 and IBM extension FA 5C are one
    // character: the host name comes back as FA 5C, so that is its form.
    EXPECT_EQ(ToCp932Path(fs::path("\xE7\xBA\x8A")), "\xFA\x5C");
}
#endif

TEST(HostPath, NamesAFileOnDiskThatListsBackAsItsCp932Path)
{
    TTempFolder folder;
    WriteBytes(folder.Host(Name2004Cp932), "x");
    const auto entries = folder.Names();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], Name2004Utf8);
    EXPECT_EQ(ToCp932Path(FromUtf8(entries[0])), Name2004Cp932);
}

}  // namespace
