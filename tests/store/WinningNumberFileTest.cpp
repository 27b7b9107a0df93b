/*
 * Checks how nine winning numbers are loaded from and saved to one section of an ini-style file,
 * and which paths count as .dat files. The fixture gives a test its own temporary folder and one
 * file in it, named both as the CP932 path that the store functions take and as the host path for
 * raw bytes. Load tests write bytes and compare the nine slots; save tests compare the bytes on
 * disk, then in some cases load them again. ReadIniString and WriteIniString, called key by key
 * over PrizeSlots, serve as the reference that the whole-file load and save must match.
 */
#include "store/WinningNumberFile.h"

#include "store/IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The second byte, 5C, is also the ASCII backslash, so code that looks at single bytes could
// mistake half of this character for a separator or an escape.
const std::string Kousei = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素
const std::string Header = "[" + Kousei + "]\r\n";

// In slot order, which is the order of the keys First1, First2, Second, Third1, Third2, Fifth1,
// Fourth1, Fourth2, Fourth3. First2 is empty, so comparisons with this set also cover an empty
// slot.
const TWinningNumbers Set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

class WinningNumberFile : public testing::Test {
protected:
    // Must stay declared before Path and Host: members are initialised in declaration order, and
    // both are built from it.
    TTempFolder Folder;
    const std::string Path = Folder.Cp932("set.dat");
    const fs::path Host = Folder.Host("set.dat");
};

TEST_F(WinningNumberFile, LoadsTheCrossedKeysIntoTheirSlots)
{
    // Keys out of order and in other letter cases, one padded with blanks.
    WriteBytes(Host, "[Other]\r\nFirst1=999999\r\n" + Header +
                         "fourth3=83\r\nFOURTH1=10\r\nFifth1=411\r\nFourth2=43\r\n"
                         "Third2=7237\r\nThird1 = 4332 \r\nSecond=24826\r\nFirst2=\r\n"
                         "First1=834131\r\n");
    const TWinningNumbers numbers = LoadWinningNumbers(Path);
    EXPECT_EQ(numbers, Set2004);
    EXPECT_EQ(numbers[5], "411");  // the fourth prize, Edit4_1, under "Fifth1"
    EXPECT_EQ(numbers[6], "10");   // the first fifth prize, Edit5_1, under "Fourth1"
}

TEST_F(WinningNumberFile, LoadsValuesUnchanged)
{
    // The quotes around the second value are taken off but the blanks inside them stay, so slot 2
    // holds two blanks and a 5. Neither the ten digits nor the letters are refused on loading.
    WriteBytes(Host, Header + "First1=1234567890\r\nSecond=\"  5\"\r\nFifth1=abc\r\n");
    const TWinningNumbers numbers = LoadWinningNumbers(Path);
    EXPECT_EQ(numbers[0], "1234567890");  // only a check trims it
    EXPECT_EQ(numbers[2], "  5");
    EXPECT_EQ(numbers[5], "abc");
}

struct EmptyCase {
    std::string label;
    std::optional<std::string> file;  // none: no file
};

std::ostream& operator<<(std::ostream& os, const EmptyCase& c) { return os << c.label; }

// WithParamInterface adds only the parameter, because the fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class NothingToLoad : public WinningNumberFile, public testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingToLoad, GivesNineEmptyTexts)
{
    // Without a file the path stays missing, since the folder is fresh for each case.
    if (GetParam().file)
        WriteBytes(Host, *GetParam().file);
    EXPECT_EQ(LoadWinningNumbers(Path), TWinningNumbers{});
}

// The binary case needs the s suffix: a plain literal would end at its first NUL. In "keys of
// another section" the right section exists but is empty, and First1 below [x] must not be taken
// for its own.
INSTANTIATE_TEST_SUITE_P(
    WinningNumberFile, NothingToLoad,
    testing::Values(EmptyCase{"no file", std::nullopt},
                    EmptyCase{"no section", "[Data]\r\nFirst1=1\r\nFourth3=2\r\n"},
                    EmptyCase{"no ini text", "\x89\x50\x4E\x47\r\n\x1A\n\0\0\x83"s},
                    EmptyCase{"keys of another section", Header + "[x]\r\nFirst1=1\r\n"},
                    EmptyCase{"empty keys", Header + "First1=\r\nFourth3=  \r\n"}));

TEST_F(WinningNumberFile, LoadsNothingFromAFolder)
{
    fs::create_directory(Host);
    EXPECT_EQ(LoadWinningNumbers(Path), TWinningNumbers{});
}

// Loading reads the file once; it must give what nine reads of the keys give.
TEST_F(WinningNumberFile, LoadsWhatNineReadsGive)
{
    // Holds a key twice in different letter case, a quoted value and the section split in two
    // around [x]. The expected values come from ReadIniString, so the test fixes agreement between
    // the two and not which duplicate wins.
    WriteBytes(Host, Header + "First1=1\r\nfirst1=2\r\nFifth1=\"3\"\r\n[x]\r\nSecond=4\r\n" +
                         Header + "Second=5\r\n");
    const TWinningNumbers numbers = LoadWinningNumbers(Path);
    for (std::size_t i = 0; i < SlotCount; ++i)
        EXPECT_EQ(numbers[i], ReadIniString(Kousei, PrizeSlots[i].FileKey, "", Path)) << i;
}

TEST_F(WinningNumberFile, SavesNineEmptyFieldsAsNineKeys)
{
    ASSERT_TRUE(SaveWinningNumbers(Path, TWinningNumbers{}));
    EXPECT_EQ(ReadBytes(Host), Header + "First1=\r\nFirst2=\r\nSecond=\r\nThird1=\r\nThird2=\r\n"
                                        "Fifth1=\r\nFourth1=\r\nFourth2=\r\nFourth3=\r\n");
}

TEST_F(WinningNumberFile, SavesOverAFileInPlaceAndKeepsTheRest)
{
    // Keys already there keep their place, spelling and the text up to the equals sign, so
    // "fourth2 = old" becomes "fourth2 =43". The seven others go in slot order after the section's
    // last key, before the blank line. First1 in [Other] and the missing line end after x=y stay
    // as they are.
    WriteBytes(Host, "; made by hand\r\n[Other]\r\nFirst1=1\r\n\r\n" + Header +
                         "fourth2 = old\r\nFirst1=old\r\n\r\n[Tail]\r\nx=y");
    ASSERT_TRUE(SaveWinningNumbers(Path, Set2004));
    EXPECT_EQ(ReadBytes(Host), "; made by hand\r\n[Other]\r\nFirst1=1\r\n\r\n" + Header +
                                   "fourth2 =43\r\nFirst1=834131\r\nFirst2=\r\nSecond=24826\r\n"
                                   "Third1=4332\r\nThird2=7237\r\nFifth1=411\r\nFourth1=10\r\n"
                                   "Fourth3=83\r\n\r\n[Tail]\r\nx=y");
    EXPECT_EQ(LoadWinningNumbers(Path), Set2004);
}

struct SaveCase {
    std::string label;
    std::optional<std::string> before;  // none: no file
    TWinningNumbers numbers;
};

std::ostream& operator<<(std::ostream& os, const SaveCase& c) { return os << c.label; }

// One replacement with the bytes that nine writes in key order give.
class SaveAsNineWrites : public WinningNumberFile, public testing::WithParamInterface<SaveCase> {
};

// Both files start from the same bytes, or both from none. The final load also shows that values
// with outer blanks or quotes come back exactly as given.
TEST_P(SaveAsNineWrites, GivesTheSameBytes)
{
    const SaveCase& c = GetParam();
    const std::string byWrites = Folder.Cp932("writes.dat");
    if (c.before) {
        WriteBytes(Host, *c.before);
        WriteBytes(Folder.Host("writes.dat"), *c.before);
    }
    ASSERT_TRUE(SaveWinningNumbers(Path, c.numbers));
    for (std::size_t i = 0; i < SlotCount; ++i)
        ASSERT_TRUE(WriteIniString(Kousei, PrizeSlots[i].FileKey, c.numbers[i], byWrites));
    EXPECT_EQ(ReadBytes(Host), ReadBytes(Folder.Host("writes.dat")));
    EXPECT_EQ(LoadWinningNumbers(Path), c.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    WinningNumberFile, SaveAsNineWrites,
    testing::Values(
        SaveCase{"new file", std::nullopt, Set2004},
        SaveCase{"other section without line end", "[Data]\r\nFile=x", Set2004},
        SaveCase{"some keys there", "[" + Kousei + "]\nThird2=1\n\n[x]\nFifth1=2\n" + Header +
                                        "Second=3", Set2004},
        SaveCase{"blanks and quotes", Header + "First1=1\r\n",
                 {" 1", "2 ", "\"3\"", "'4'", "\"", "", "6", "\t7", "8\x1A"}},
        SaveCase{"utf-8 file", "\xEF\xBB\xBF[Data]\r\nFile=\xE3\x81\x82\r\n", Set2004}));

struct RefusedSave {
    std::string label;
    std::size_t slot;
    std::string value;
};

std::ostream& operator<<(std::ostream& os, const RefusedSave& c) { return os << c.label; }

class RefusedSaves : public WinningNumberFile, public testing::WithParamInterface<RefusedSave> {};

TEST_P(RefusedSaves, StoreNoKeyAtAll)
{
    // One bad value among good ones must refuse the whole set. With the bad one in slot 8, saving
    // key by key would already have stored eight keys before failing.
    TWinningNumbers numbers = Set2004;
    numbers[GetParam().slot] = GetParam().value;
    EXPECT_FALSE(SaveWinningNumbers(Path, numbers));
    EXPECT_FALSE(fs::exists(Host));

    // Second round with a file in place: a refused save must leave its bytes alone, just as it
    // created no file above.
    const std::string before = Header + "First1=1\r\n";
    WriteBytes(Host, before);
    EXPECT_FALSE(SaveWinningNumbers(Path, numbers));
    EXPECT_EQ(ReadBytes(Host), before);
}

INSTANTIATE_TEST_SUITE_P(WinningNumberFile, RefusedSaves,
                         testing::Values(RefusedSave{"cr in the last slot", 8, "1\r"},
                                         RefusedSave{"lf in the first slot", 0, "1\n2"},
                                         RefusedSave{"nul in a middle slot", 4, "12\0"s}));

TEST_F(WinningNumberFile, SaveIntoAMissingFolderFails)
{
    // The folder is not created on the way, and nothing is left behind in the root.
    EXPECT_FALSE(SaveWinningNumbers(Folder.Cp932("missing/set.dat"), Set2004));
    EXPECT_TRUE(Folder.Names().empty());
}

struct ExtensionCase {
    std::string path;
    bool passes;
};

std::ostream& operator<<(std::ostream& os, const ExtensionCase& c)
{
    // Prints the path quoted and escaped, so that the empty path, a trailing blank and CP932 bytes
    // can be told apart in a failure message.
    return os << testing::PrintToString(c.path);
}

class DatExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(DatExtension, IsDotDatInAnyCase)
{
    EXPECT_EQ(HasDatExtension(GetParam().path), GetParam().passes);
}

// Only the end of the last path component counts: "/x/x.dat/set" fails although its folder ends in
// .dat, while a name that is nothing but ".dat" passes.
INSTANTIATE_TEST_SUITE_P(
    WinningNumberFile, DatExtension,
    testing::Values(ExtensionCase{"/home/u/set.dat", true}, ExtensionCase{"set.DAT", true},
                    ExtensionCase{"/x/set.Dat", true}, ExtensionCase{".dat", true},
                    ExtensionCase{"/x/.dat", true},
                    ExtensionCase{"/x/" + Kousei + ".dat", true},
                    ExtensionCase{"/x/2004.1.dat", true}, ExtensionCase{"/x/set", false},
                    ExtensionCase{"/x/set.txt", false}, ExtensionCase{"/x/set.dat.bak", false},
                    ExtensionCase{"/x/set.dat ", false}, ExtensionCase{"/x/set.da", false},
                    ExtensionCase{"/x/set.data", false}, ExtensionCase{"", false},
                    ExtensionCase{"/x/x.dat/", false}, ExtensionCase{"/x/x.dat/set", false},
                    // Full-width letters are other characters.
                    ExtensionCase{"/x/set.\x82\x63\x82\x60\x82\x73", false}));

}  // namespace
