// The folder delimiters of the host ("\", ":" and "/" on Windows, "/"
// elsewhere) on real paths: the same cases run on both, and where the rule
// differs, so does the expectation. Kanji whose second byte is the byte of
// "\" stand in folder and file names, so that a byte-wise scan would split them.

#include "store/HostPath.h"
#include "store/IniFile.h"
#include "store/Settings.h"
#include "TempFolder.h"
#include "store/WinningNumberFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

// The delimiter that the host's own paths use.
constexpr char Delimiter = OnWindows ? '\\' : '/';

const std::string Kou = "\x8D\x5C";   // 構
const std::string So = "\x83\x5C";    // ソ
const std::string Hyou = "\x95\x5C";  // 表
const std::string Name2004 = "2004\x94N\x82\xcc\x93\x96\x82\xb9\x82\xf1\x94\xd4\x8d\x86.dat";

struct FolderCase {
    std::string exePath;
    std::string windows;  // the program folder on Windows
    std::string posix;    // ... and elsewhere
};

std::ostream& operator<<(std::ostream& os, const FolderCase& c)
{
    return os << testing::PrintToString(c.exePath);
}

class ProgramFolderOfHost : public testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolderOfHost, EndsAtTheLastDelimiterCharacter)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(ProgramFolder(c.exePath), OnWindows ? c.windows : c.posix);
}

INSTANTIATE_TEST_SUITE_P(
    HostDelimiters, ProgramFolderOfHost,
    testing::Values(
        FolderCase{"C:\\" + Kou + "\\tavinko.exe", "C:\\" + Kou + "\\", ""},
        FolderCase{"C:\\x\\" + So, "C:\\x\\", ""},
        FolderCase{"C:tavinko.exe", "C:", ""},
        FolderCase{"C:/x/" + Hyou + "\\tavinko.exe", "C:/x/" + Hyou + "\\", "C:/x/"},
        FolderCase{"\\\\server\\share\\" + Kou + So + "\\t.exe",
                   "\\\\server\\share\\" + Kou + So + "\\", ""},
        FolderCase{"/opt/" + Kou + "/tavinko", "/opt/" + Kou + "/", "/opt/" + Kou + "/"}));

class HostFiles : public testing::Test {
protected:
    TTempFolder Folder;
    // The temporary folder's CP932 path with the host's own delimiters.
    const std::string Root = ToCp932Path(Folder.Path()).value();

    std::string InRoot(const std::string& relative) const { return Root + Delimiter + relative; }
};

TEST_F(HostFiles, StartUpInAKanjiFolderWritesThereOnly)
{
    fs::create_directory(Folder.Host(Kou));
    const std::string folder = InRoot(Kou) + Delimiter;

    const TStartupResult result = LoadStartupFiles(folder + "tavinko.exe");

    EXPECT_EQ(result.SettingsPath, folder + "tavinko.ini");
    EXPECT_EQ(result.File.Path, folder + Name2004);
    EXPECT_TRUE(result.File.Created2004Stored);
    EXPECT_EQ(result.Numbers, Default2004Numbers());
    EXPECT_EQ(ReadIniString("Data", "File", "", result.SettingsPath), folder + Name2004);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{Utf8(Folder.Host(Kou).filename())});
    EXPECT_EQ(Folder.Names(Folder.Host(Kou)).size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(Folder.Host(Kou + "/tavinko.ini")));
    EXPECT_TRUE(fs::is_regular_file(Folder.Host(Kou + "/" + Name2004)));
}

TEST_F(HostFiles, ANumberFileNamedWithTrailBackslashesStaysOneFile)
{
    fs::create_directory(Folder.Host(Hyou));
    const std::string path = InRoot(Hyou + Delimiter + So + Kou + ".dat");
    ASSERT_TRUE(HasDatExtension(path));

    ASSERT_TRUE(SaveWinningNumbers(path, Default2004Numbers()));

    EXPECT_EQ(LoadWinningNumbers(path), Default2004Numbers());
    EXPECT_TRUE(fs::is_regular_file(Folder.Host(Hyou + "/" + So + Kou + ".dat")));
    EXPECT_EQ(Folder.Names(Folder.Host(Hyou)).size(), 1u);
}

}  // namespace
