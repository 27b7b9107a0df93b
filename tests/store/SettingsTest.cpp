/*
 * Checks how a start finds its settings and number file, how the data folder is chosen, and how an
 * installed program's files are carried to the user's folder. The tests build real folders, run
 * the startup or the choice, and compare the returned result with the exact bytes left on disk.
 * The steps build on each other: ChooseDataFolder gives a CP932 folder path ending in a delimiter,
 * CarryOverProgramFiles may fill that folder, and LoadStartupFilesIn reads or creates the files
 * there. Much of the checking concerns what must not happen, such as rewriting a setting or
 * leaving a probe file behind.
 */
#include "store/Settings.h"

#include "core/Cp932Path.h"
#include "store/HostPath.h"
#include "store/IniFile.h"
#include "TempFolder.h"
#include "store/WinningNumberFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string Name2004 = "2004\x94N\x82\xcc\x93\x96\x82\xb9\x82\xf1\x94\xd4\x8d\x86.dat";
const std::string Section = "\x8d\x5c\x90\xac\x97\x76\x91\x66";  // 構成要素

// The whole file as the program must write it: CRLF line ends, keys in this order with Fifth1
// before the Fourth ones, and First2 present although it is empty.
const std::string Bytes2004 = "[" + Section + "]\r\n"
                              "First1=834131\r\nFirst2=\r\nSecond=24826\r\nThird1=4332\r\n"
                              "Third2=7237\r\nFifth1=411\r\nFourth1=10\r\nFourth2=43\r\nFourth3=83\r\n";

// The same nine values in the order of the keys in Bytes2004, so index 0 is First1 and index 5 is
// Fifth1.
const TWinningNumbers Numbers2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

// The other eight numbers stay empty. The first one serves as a mark by which a test can tell
// which file was loaded.
TWinningNumbers OneNumber(const std::string& first)
{
    TWinningNumbers numbers;
    numbers[0] = first;
    return numbers;
}

// A program folder holding only the executable's name (nothing need exist).
class StartupTest : public ::testing::Test {
protected:
    // Declared before Exe, whose initializer needs the folder.
    TTempFolder Folder;
    std::string Exe = Folder.Cp932("tavinko");

    // Raw bytes in both directions, past the program's own reader and writer, so the tests see
    // line ends, key order and unchanged text exactly.
    void WriteSettings(const std::string& bytes) { WriteBytes(Folder.Host("tavinko.ini"), bytes); }
    std::string Settings() const { return ReadBytes(Folder.Host("tavinko.ini")); }
    void WriteNumberFile(const std::string& name, const std::string& first)
    {
        // Takes a CP932 name. The text need not be a number: tests pass words such as "own" or
        // "2004" and look for them in Numbers[0].
        ASSERT_TRUE(SaveWinningNumbers(Folder.Cp932(name), OneNumber(first)));
    }
    std::size_t FileCount() const
    {
        // Counts every entry directly in the folder, so a stray temporary file would be noticed.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder.Path()),
                                                      fs::directory_iterator()));
    }
};

TEST_F(StartupTest, FirstStartCreatesThe2004FileAndPointsTheSettingsToIt)
{
    // Nothing exists yet, so this start makes two files: the number file and the settings that
    // point to it. No Auto line is written, although the value in use is 0.
    const TStartupResult result = LoadStartupFiles(Exe);

    EXPECT_FALSE(result.ConversionError);
    EXPECT_EQ(result.AutoCheckDigits, 0);
    EXPECT_EQ(result.SettingsPath, Folder.Cp932("tavinko.ini"));
    EXPECT_EQ(result.File.Path, Folder.Cp932(Name2004));
    EXPECT_TRUE(result.File.Created2004);
    EXPECT_TRUE(result.File.Created2004Stored);
    EXPECT_EQ(result.Numbers, Numbers2004);
    EXPECT_EQ(result.Table.Table, TableOf2004(Numbers2004));
    EXPECT_FALSE(result.Table.Error);
    EXPECT_EQ(ReadBytes(Folder.Host(Name2004)), Bytes2004);
    EXPECT_EQ(Settings(), "[Data]\r\nFile=" + Folder.Cp932(Name2004) + "\r\n");
}

// The nine keys and the table come from the same file: a table of another
// year, then one whose row is invalid, as LoadPrizeTable reads them.
TEST_F(StartupTest, StartupLoadsTheTableOfTheChosenFile)
{
    const std::string path = Folder.Cp932("own.dat");
    WriteSettings("[Data]\r\nFile=" + path + "\r\n");
    // A template other than the one for 2004, with a number changed, so neither a built-in table
    // nor an untouched template can pass for the loaded one.
    TPrizeTable table = PrizeTemplates().back().Table;
    table.Rows.front().Numbers.front() = "123456";
    ASSERT_TRUE(SavePrizeTable(path, table));

    const TStartupResult loaded = LoadStartupFiles(Exe);
    EXPECT_EQ(loaded.File.Path, path);
    EXPECT_EQ(loaded.Table.Table, table);
    EXPECT_FALSE(loaded.Table.Error);
    EXPECT_EQ(loaded.Numbers, LoadWinningNumbers(path));

    // Continues the numbering of the sections: a table of four rows gets [Prize5]. Its digit count
    // of 99 makes the table invalid while the rest of the file stays as it was.
    const std::string nextRow = "[Prize" + std::to_string(table.Rows.size() + 1) + "]\r\nDigits=99\r\n";
    WriteBytes(Folder.Host("own.dat"), ReadBytes(Folder.Host("own.dat")) + nextRow);
    const TStartupResult invalid = LoadStartupFiles(Exe);
    const TLoadedTable expected = LoadPrizeTable(path);
    // Without a real error here, the comparisons below could agree on two tables that are both
    // fine.
    ASSERT_TRUE(expected.Error);
    EXPECT_EQ(invalid.Table.Error, expected.Error);
    EXPECT_EQ(invalid.Table.Table, expected.Table);
    // An invalid row does not keep the nine keys from loading, since both are read from the same
    // file.
    EXPECT_EQ(invalid.Numbers, LoadWinningNumbers(path));
}

TEST_F(StartupTest, SecondStartLoadsTheSameFileAndWritesNothing)
{
    LoadStartupFiles(Exe);
    // The times are taken between the two starts. Rewriting a file with equal bytes would pass a
    // comparison of contents but not one of times.
    const auto settingsTime = fs::last_write_time(Folder.Host("tavinko.ini"));
    const auto fileTime = fs::last_write_time(Folder.Host(Name2004));

    const TStartupResult result = LoadStartupFiles(Exe);

    EXPECT_FALSE(result.File.Created2004);
    EXPECT_EQ(result.File.Path, Folder.Cp932(Name2004));
    EXPECT_EQ(result.Numbers, Numbers2004);
    EXPECT_EQ(Settings(), "[Data]\r\nFile=" + Folder.Cp932(Name2004) + "\r\n");
    EXPECT_EQ(ReadBytes(Folder.Host(Name2004)), Bytes2004);
    EXPECT_EQ(fs::last_write_time(Folder.Host("tavinko.ini")), settingsTime);
    EXPECT_EQ(fs::last_write_time(Folder.Host(Name2004)), fileTime);
    // The settings and the 2004 file, with nothing added by the second start.
    EXPECT_EQ(FileCount(), 2u);
}

// Which file the "File" setting leads to, with both fixed files present.
struct TChoiceCase {
    const char* Name;
    std::string FileValue;  // "<dir>" stands for the program folder
    const char* Expected;   // the first-prize text of the file that loads
};

class StartupChoiceTest : public StartupTest, public ::testing::WithParamInterface<TChoiceCase> {};

TEST_P(StartupChoiceTest, LoadsTheExpectedFileAndLeavesTheSettingAlone)
{
    // Each file holds its own mark, so Numbers[0] tells which was loaded. own.txt exists as well:
    // the case that names it must still not load it.
    WriteNumberFile("dafault.dat", "dafault");
    WriteNumberFile(Name2004, "2004");
    WriteNumberFile("own.DAT", "own");
    WriteNumberFile("own.txt", "text");
    fs::create_directory(Folder.Host("dir.dat"));
    std::string value = GetParam().FileValue;
    // Five characters are the length of "<dir>". The folder's text ends in a delimiter, so the
    // file name can follow directly.
    if (const auto at = value.find("<dir>"); at != std::string::npos)
        value.replace(at, 5, Folder.Cp932());
    // The Auto line follows File, so the test also shows that the rest of the settings is read and
    // left alone when File leads elsewhere.
    const std::string settings = "[Data]\r\nFile=" + value + "\r\nAuto=2\r\n";
    WriteSettings(settings);

    const TStartupResult result = LoadStartupFiles(Exe);

    EXPECT_EQ(result.Numbers[0], GetParam().Expected);
    EXPECT_FALSE(result.File.Created2004);
    EXPECT_EQ(result.AutoCheckDigits, 2);
    EXPECT_EQ(Settings(), settings);
}

// A name ending in .dat, in either case, that is no file leads to the 2004 file, even though
// dafault.dat is there. A value without that ending, empty or a bare folder included, leads to
// dafault.dat.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartupChoiceTest,
    ::testing::Values(TChoiceCase{"OwnFileInCapitals", "<dir>own.DAT", "own"},
                      TChoiceCase{"DeletedDatFileSkipsDafault", "<dir>gone.dat", "2004"},
                      TChoiceCase{"TextFileFallsBackToDafault", "<dir>own.txt", "dafault"},
                      TChoiceCase{"EmptyValueUsesDafault", "", "dafault"},
                      TChoiceCase{"FolderNamedDatIsNoFile", "<dir>dir.dat", "2004"},
                      TChoiceCase{"PathEndingInDelimiter", "<dir>", "dafault"}),
    [](const auto& info) { return std::string(info.param.Name); });

// "File" names something that cannot be read: it is named with its cause,
// the 2004 file serves (made when missing) and "File" keeps its name.
struct TUnusableCase {
    const char* Name;
    TStoreFault Cause;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    void (*Make)(const fs::path& at);
};

// The link and the FIFO are left out on Windows. A dangling link gets a cause of its own, apart
// from things that exist but are no regular file.
const TUnusableCase UnusableCases[] = {
    {"Folder", TStoreFault::NotAFile, [](const fs::path& at) { fs::create_directory(at); }},
#ifndef _WIN32
    {"DanglingLink", TStoreFault::LinkTargetMissing,
     [](const fs::path& at) { fs::create_symlink(at.parent_path() / "gone.dat", at); }},
    {"Fifo", TStoreFault::NotAFile, [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
#endif
};

class UnusableFileSettingTest : public StartupTest, public ::testing::WithParamInterface<TUnusableCase> {};

TEST_P(UnusableFileSettingTest, NamesItAndUsesThe2004FileForThisRun)
{
    GetParam().Make(Folder.Host("own.dat"));
    // The setting must be the same afterwards: the 2004 file serves for this run only, and own.dat
    // is used again once it can be read.
    const std::string settings = "[Data]\r\nFile=" + Folder.Cp932("own.dat") + "\r\n";
    WriteSettings(settings);

    const TStartupResult result = LoadStartupFiles(Exe);

    EXPECT_EQ(result.File.UnusablePath, Folder.Cp932("own.dat"));
    EXPECT_EQ(result.File.UnusableFault, GetParam().Cause);
    EXPECT_EQ(result.File.Path, Folder.Cp932(Name2004));
    // No number file was there, so the fallback has made the 2004 file. The result reports this
    // beside the unusable path.
    EXPECT_TRUE(result.File.Created2004Stored);
    EXPECT_EQ(result.Numbers, Numbers2004);
    EXPECT_EQ(Settings(), settings);
}

INSTANTIATE_TEST_SUITE_P(Causes, UnusableFileSettingTest, ::testing::ValuesIn(UnusableCases),
                         [](const auto& info) { return std::string(info.param.Name); });

#ifndef _WIN32
TEST_F(StartupTest, FileTheUserMayNotReadIsNamedWithItsCause)
{
    WriteNumberFile("own.dat", "own");
    WriteNumberFile(Name2004, "2004");
    GiveToTestUser(Folder.Path());
    GiveToTestUser(Folder.Host("own.dat"));
    GiveToTestUser(Folder.Host(Name2004));
    // Write permission without read permission: the file exists and is a regular file, so the
    // missing right is the one cause left.
    fs::permissions(Folder.Host("own.dat"), fs::perms::owner_write);
    const std::string settings = "[Data]\r\nFile=" + Folder.Cp932("own.dat") + "\r\n";
    WriteSettings(settings);
    // Handed over after it was written, so that the test user can read the settings.
    GiveToTestUser(Folder.Host("tavinko.ini"));

    // The checks are joined into one bool because that is what comes back from the other user's
    // run. An empty result means that no such run was possible.
    const auto named = RunAsTestUser([&] {
        const TStartupResult result = LoadStartupFiles(Exe);
        const TLoadedTable opened = LoadPrizeTable(Folder.Cp932("own.dat"));
        return result.File.UnusableFault == TStoreFault::NoReadPermission &&
               result.Numbers[0] == "2004" && opened.Fault == TStoreFault::NoReadPermission &&
               opened.Error == StoreFaultText(TStoreFault::NoReadPermission);
    });
    if (!named)
        GTEST_SKIP() << "cannot run as another user here";
    EXPECT_TRUE(*named);
    EXPECT_EQ(Settings(), settings);
}

// A FIFO opened as a table file is named as no file, at once (no waiting for a writer).
TEST_F(StartupTest, FifoOpenedAsATableIsNoFile)
{
    // Opening a FIFO for reading normally blocks until someone writes. No one does here, so a
    // loader that simply opened it would hang this test.
    ASSERT_EQ(mkfifo(Folder.Host("pipe.dat").c_str(), 0644), 0);
    const TLoadedTable loaded = LoadPrizeTable(Folder.Cp932("pipe.dat"));
    EXPECT_EQ(loaded.Fault, TStoreFault::NotAFile);
    EXPECT_EQ(loaded.Error, StoreFaultText(TStoreFault::NotAFile));
    // On a fault the caller still gets a table it can show: the 2004 layout with no numbers in it.
    EXPECT_EQ(loaded.Table, TableOf2004({}));
}
#endif

TEST_F(StartupTest, FolderInPlaceOfDafaultDoesNotCountAsAFile)
{
    // There are no settings here, so the choice starts at dafault.dat. A folder of that name is
    // passed over and the 2004 file is taken.
    fs::create_directory(Folder.Host("dafault.dat"));
    WriteNumberFile(Name2004, "2004");

    EXPECT_EQ(LoadStartupFiles(Exe).Numbers[0], "2004");
}

TEST_F(StartupTest, Unwritable2004FileIsReportedAsNotCreated)
{
    // A folder blocks the name even for root, where taking away permissions would not.
    fs::create_directory(Folder.Host(Name2004));  // a folder stands where the file must go

    const TStartupResult result = LoadStartupFiles(Exe);

    // Created2004 says that the start had to make the file, and Created2004Stored whether that
    // worked. StartupWriteFailed below reports the difference.
    EXPECT_TRUE(result.File.Created2004);
    EXPECT_FALSE(result.File.Created2004Stored);
    EXPECT_EQ(result.File.Path, Folder.Cp932(Name2004));
    EXPECT_TRUE(StartupWriteFailed(result));
    // The numbers are built in: the fields get them all the same.
    EXPECT_EQ(result.Numbers, Default2004Numbers());
    EXPECT_EQ(result.Table.Table, TableOf2004(Default2004Numbers()));
}

TEST_F(StartupTest, MissingProgramFolderWritesNothingAndLoadsThe2004Numbers)
{
    // The executable's folder does not exist. The start must not create it just to have a place
    // for its files.
    const std::string exe = Folder.Cp932("gone/tavinko");

    const TStartupResult result = LoadStartupFiles(exe);

    EXPECT_TRUE(result.File.Created2004);
    EXPECT_FALSE(result.File.Created2004Stored);
    EXPECT_EQ(result.Numbers, Default2004Numbers());
    EXPECT_FALSE(fs::exists(Folder.Host("gone")));
}

TEST_F(StartupTest, UserDataFolderStandsInForAProgramFolderThatFailedAWrite)
{
    fs::create_directory(Folder.Host("program"));
    // The folder passes the write test at this point. What follows plays the case of a write that
    // fails later all the same.
    TDataFolder chosen = ChooseDataFolder(Folder.Host("program"), Folder.Host("user"));
    ASSERT_EQ(chosen.Kind, TDataFolderKind::Program);

    const TDataFolder instead = UserDataFolderInstead(chosen, Folder.Host("user"));
    EXPECT_EQ(instead.Kind, TDataFolderKind::User);
    // The first choice had found the program folder usable. The replacement records it as not
    // writable, so the reason for the move is not lost.
    EXPECT_EQ(instead.ProgramUse, TFolderUse::NotWritable);
    ASSERT_TRUE(fs::is_directory(Folder.Host("user")));
    WriteBytes(Folder.Host("user/probe"), "x");
    // Compares the files themselves and not their names: the CP932 path, turned back into a host
    // path, must lead into the folder just made.
    EXPECT_TRUE(fs::equivalent(*ToHostPath(instead.Path + "probe"), Folder.Host("user/probe")));

    // No user folder either: none serves.
    WriteBytes(Folder.Host("file"), "x");
    EXPECT_EQ(UserDataFolderInstead(chosen, Folder.Host("file/user")).Kind, TDataFolderKind::None);
    // An empty path means that there is no user folder at all, which gives the same answer as one
    // that cannot be made.
    EXPECT_EQ(UserDataFolderInstead(chosen, {}).Kind, TDataFolderKind::None);
}

TEST_F(StartupTest, ExecutableNameWithBackslashTrailByteFindsItsFolder)
{
    // 構 ends in the byte of "\"; the folder is still the one that holds the program.
    const std::string exe = Folder.Cp932("\x8d\x5c\x90\xac.exe");
    // The value 4 cannot come from a default, so reading it proves that the settings beside the
    // program were found.
    WriteSettings("[Data]\r\nAuto=4\r\n");

    const TStartupResult result = LoadStartupFiles(exe);

    EXPECT_EQ(result.SettingsPath, Folder.Cp932("tavinko.ini"));
    EXPECT_EQ(result.AutoCheckDigits, 4);
    EXPECT_EQ(result.File.Path, Folder.Cp932(Name2004));
}

struct TAutoCase {
    std::string Line;  // the "Auto" line of the settings, or "" for none
    int Expected;
};

class AutoSettingTest : public StartupTest, public ::testing::WithParamInterface<TAutoCase> {};

TEST_P(AutoSettingTest, ReadsAndClampsWithoutWriting)
{
    // Without an Auto line the section is there but the key is not, which is the case that gives
    // 0.
    const std::string settings = "[Data]\r\n" + GetParam().Line;
    WriteSettings(settings);
    // Gives the start a file to load, so it has no reason to create one and write its name into
    // the settings.
    WriteNumberFile("dafault.dat", "d");

    const TStartupResult result = LoadStartupFiles(Exe);

    ASSERT_FALSE(result.ConversionError);
    EXPECT_EQ(result.AutoCheckDigits, GetParam().Expected);
    EXPECT_EQ(Settings(), settings);
}

// Values from 0 to 6 are kept. Anything outside becomes 1 and not the nearest bound, so 7, 9 and
// -3 all give 1. Spaces around the number, a plus sign and hexadecimal with $ or 0x are accepted.
// -2147483648 is the smallest 32-bit integer, so it still converts before it is found out of
// range.
INSTANTIATE_TEST_SUITE_P(Values, AutoSettingTest,
                         ::testing::Values(TAutoCase{"", 0}, TAutoCase{"Auto=0\r\n", 0},
                                           TAutoCase{"Auto=6\r\n", 6}, TAutoCase{"Auto=7\r\n", 1},
                                           TAutoCase{"Auto=9\r\n", 1}, TAutoCase{"Auto=-3\r\n", 1},
                                           TAutoCase{"Auto=  3 \r\n", 3},
                                           TAutoCase{"Auto=+5\r\n", 5},
                                           TAutoCase{"Auto=$2\r\n", 2},
                                           TAutoCase{"Auto=0x4\r\n", 4},
                                           TAutoCase{"Auto=-2147483648\r\n", 1}));

class AutoConversionErrorTest : public StartupTest,
                                public ::testing::WithParamInterface<std::string> {};

TEST_P(AutoConversionErrorTest, StopsBeforeChoosingAFile)
{
    WriteSettings("[Data]\r\nAuto=" + GetParam() + "\r\n");

    // The error stops the start early: there is a message, but no file is chosen, no numbers are
    // loaded and the 2004 file is not made.
    const TStartupResult result = LoadStartupFiles(Exe);

    ASSERT_TRUE(result.ConversionError);
    // "'<value>' は整数ではありません"
    EXPECT_EQ(*result.ConversionError,
              "'" + GetParam() +
                  "' \x82\xcd\x90\xae\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1");
    EXPECT_EQ(result.AutoCheckDigits, 0);
    EXPECT_EQ(result.File.Path, "");
    EXPECT_EQ(result.Numbers, TWinningNumbers{});
    EXPECT_FALSE(fs::exists(Folder.Host(Name2004)));
}

// An empty value is an error, while a missing key is not. The two long numbers lie one beyond each
// end of the 32-bit range, "$" and "0x" have no digits after the prefix, and the last value is a
// full-width digit, which does not count as one.
INSTANTIATE_TEST_SUITE_P(NotWholeNumbers, AutoConversionErrorTest,
                         ::testing::Values("abc", "", "3x", "2147483648", "-2147483649", "$",
                                           "0x", "$1G", "--1", "+", "1 2", "\x82\x52"));

TEST_F(StartupTest, SettingWritesGoToTheSettingsFile)
{
    // The first start has already written a File line, so the test covers both a changed key and a
    // new one.
    const std::string settings = LoadStartupFiles(Exe).SettingsPath;

    EXPECT_TRUE(WriteAutoSetting(settings, 3));
    EXPECT_TRUE(WriteFileSetting(settings, Folder.Cp932("x.dat")));

    // File is replaced where it stood and Auto is added after it, although Auto was written first.
    EXPECT_EQ(Settings(), "[Data]\r\nFile=" + Folder.Cp932("x.dat") + "\r\nAuto=3\r\n");
    EXPECT_EQ(LoadStartupFiles(Exe).AutoCheckDigits, 3);
}

// The data folder chosen from real folders. "file" is a regular file, so
// nothing can be made under it, not even by root; "é" (U+00E9) has no CP932
// form; "prog" and "é" are empty, writable folders.
struct TDataFolderCase {
    const char* Name;
    const char* Program;  // UTF-8 name inside the temporary folder; "" for none
    const char* User;
    TDataFolderKind Kind;
    TFolderUse ProgramUse;
    // Empty when the user's folder was not tried, because the program folder was already good
    // enough.
    std::optional<TFolderUse> UserUse;
};

class DataFolderChoiceTest : public ::testing::TestWithParam<TDataFolderCase> {
protected:
    TTempFolder Folder;
    fs::path Host(const char* name) const
    {
        // An empty name must stay an empty path. Joined to the temporary folder it would name that
        // folder, which exists and can be written.
        return *name ? Folder.Path() / FromUtf8(name) : fs::path();
    }
};

TEST_P(DataFolderChoiceTest, TakesTheFirstUsableFolderAndLeavesNothingBehind)
{
    const TDataFolderCase& c = GetParam();
    WriteBytes(Folder.Path() / "file", "x");
    fs::create_directory(Folder.Path() / "prog");
    fs::create_directory(Folder.Path() / FromUtf8("\u00e9"));
    // Taken after the fixed entries are made, so that a failed choice can be shown to have added
    // nothing.
    const std::vector<std::string> before = Folder.Names();

    const TDataFolder chosen = ChooseDataFolder(Host(c.Program), Host(c.User));

    EXPECT_EQ(chosen.Kind, c.Kind);
    EXPECT_EQ(chosen.ProgramUse, c.ProgramUse);
    EXPECT_EQ(chosen.UserUse, c.UserUse);
    // The folder the case expects to be taken, or null when neither serves.
    const char* taken = c.Kind == TDataFolderKind::Program ? c.Program
                      : c.Kind == TDataFolderKind::User    ? c.User
                                                           : nullptr;
    if (taken) {
        // The CP932 path names that folder and ends in a delimiter, ready for
        // file names: a file made through it lands there.
        EXPECT_EQ(FolderPart(chosen.Path), chosen.Path);
        const auto probe = ToHostPath(chosen.Path + "probe");
        ASSERT_TRUE(probe);
        WriteBytes(*probe, "x");
        EXPECT_TRUE(fs::is_regular_file(Host(taken) / "probe"));
        // Removed again, so that the check for an empty folder below sees what the choice itself
        // left there.
        fs::remove(*probe);
    } else {
        EXPECT_EQ(chosen.Path, "");
    }
    // The user's folder is made only when it is the one taken, and the
    // write test leaves no file behind.
    EXPECT_EQ(fs::is_directory(Host(c.User)), c.Kind == TDataFolderKind::User);
    // When a folder was taken it must be empty. Otherwise the names must be those from before, so
    // not even a half-made path may remain.
    if (taken)
        EXPECT_TRUE(fs::is_empty(Host(taken)));
    else
        EXPECT_EQ(Folder.Names(), before);
}

// The program folder comes first, and the user's folder is tried when it fails. A folder whose
// path has no CP932 form counts as unusable even if it can be written, because the chosen path is
// handed on as CP932 text. Missing parents of the user's folder are made on the way, as for
// share/data/user, but a folder that fails leaves none of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderChoiceTest,
    ::testing::Values(
        TDataFolderCase{"WritableProgramFolder", "prog", "user", TDataFolderKind::Program,
                        TFolderUse::Usable, std::nullopt},
        TDataFolderCase{"ProgramFolderUnderAFile", "file/prog", "user", TDataFolderKind::User,
                        TFolderUse::NotWritable, TFolderUse::Usable},
        TDataFolderCase{"ProgramFolderIsAFile", "file", "user", TDataFolderKind::User,
                        TFolderUse::NotWritable, TFolderUse::Usable},
        TDataFolderCase{"ProgramFolderWithoutCp932Form", "\u00e9", "user", TDataFolderKind::User,
                        TFolderUse::NoCp932Form, TFolderUse::Usable},
        TDataFolderCase{"UserFolderMadeWithItsParents", "file/prog", "share/data/user",
                        TDataFolderKind::User, TFolderUse::NotWritable, TFolderUse::Usable},
        TDataFolderCase{"ExistingUserFolder", "file/prog", "prog", TDataFolderKind::User,
                        TFolderUse::NotWritable, TFolderUse::Usable},
        TDataFolderCase{"NoProgramFolder", "", "user", TDataFolderKind::User,
                        TFolderUse::NoFolder, TFolderUse::Usable},
        TDataFolderCase{"NeitherCanBeWritten", "file/prog", "file/user", TDataFolderKind::None,
                        TFolderUse::NotWritable, TFolderUse::NotWritable},
        TDataFolderCase{"UserFolderWithoutCp932Form", "file/prog", "\u00e9/user",
                        TDataFolderKind::None, TFolderUse::NotWritable, TFolderUse::NoCp932Form},
        TDataFolderCase{"NoUserFolder", "\u00e9", "", TDataFolderKind::None,
                        TFolderUse::NoCp932Form, TFolderUse::NoFolder}),
    [](const auto& info) { return std::string(info.param.Name); });

#ifndef _WIN32
TEST(DataFolderTest, ProgramFolderTheUserCannotWriteGivesTheUserFolder)
{
    // As an installed program in /usr/bin: the folder is not the user's.
    TTempFolder folder;
    const fs::path program = folder.Path() / "bin";
    const fs::path home = folder.Path() / "home";
    // Neither share nor tavinko exists yet, so the choice has to make both below home, which the
    // test user may write.
    const fs::path user = home / "share" / "tavinko";
    fs::create_directory(program);
    fs::create_directory(home);
    GiveToTestUser(program);
    GiveToTestUser(home);
    // Everyone may read and enter the folder and no one may write, its owner included.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);

    const auto tookUserFolder = RunAsTestUser([&] {
        const TDataFolder chosen = ChooseDataFolder(program, user);
        return chosen.Kind == TDataFolderKind::User &&
               chosen.ProgramUse == TFolderUse::NotWritable;
    });

    if (!tookUserFolder)
        GTEST_SKIP() << "cannot run as another user here";
    EXPECT_TRUE(*tookUserFolder);
    // Looked at from the outside after the other user's run, so it shows what is really on disk.
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_TRUE(fs::is_empty(program));
}
#endif

TEST(DataFolderTest, StartupInTheUserFolderKeepsEverythingThere)
{
    TTempFolder folder;
    // The folder can be written, but its name has no CP932 form, which sends the data to the
    // user's folder.
    const fs::path program = folder.Path() / FromUtf8("\u00e9");
    fs::create_directory(program);
    const TDataFolder data = ChooseDataFolder(program, folder.Path() / "user");
    ASSERT_EQ(data.Kind, TDataFolderKind::User);

    const TStartupResult first = LoadStartupFilesIn(data.Path);

    EXPECT_EQ(first.SettingsPath, data.Path + "tavinko.ini");
    EXPECT_EQ(first.File.Path, data.Path + Name2004);
    EXPECT_TRUE(first.File.Created2004Stored);
    EXPECT_EQ(first.Numbers, Numbers2004);
    EXPECT_EQ(ReadBytes(folder.Host("user/" + Name2004)), Bytes2004);
    // The stored File path must lead into the user's folder. A path into the program folder would
    // send the next start back to a place it cannot name.
    EXPECT_EQ(ReadBytes(folder.Host("user/tavinko.ini")),
              "[Data]\r\nFile=" + data.Path + Name2004 + "\r\n");
    EXPECT_TRUE(fs::is_empty(program));

    // The next start finds the same files through the same choice.
    WriteAutoSetting(first.SettingsPath, 4);
    // Makes the choice anew, as a real second start would, and must arrive at the same folder and
    // files without creating any.
    const TStartupResult second = LoadStartupFilesIn(ChooseDataFolder(program, folder.Path() / "user").Path);
    EXPECT_FALSE(second.File.Created2004);
    EXPECT_EQ(second.File.Path, first.File.Path);
    EXPECT_EQ(second.AutoCheckDigits, 4);
    EXPECT_EQ(second.Numbers, Numbers2004);
    EXPECT_TRUE(fs::is_empty(program));
}

// A second start with nothing changed writes nothing, not even into the
// folder: its time stays (a write test in it would change it).
TEST(DataFolderTest, SecondStartLeavesTheFolderTimeAlone)
{
    TTempFolder folder;
    const fs::path program = folder.Path() / "program";
    const fs::path user = folder.Path() / "user";
    fs::create_directory(program);
    // The first start makes the settings and the number file, so the second finds a folder already
    // in use.
    LoadStartupFilesIn(ChooseDataFolder(program, user).Path);
    // Put 400 days back, so that a later write would show however coarsely the file system counts
    // time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::error_code error;
    fs::last_write_time(program, old, error);
    if (error)
        GTEST_SKIP() << "the folder's time cannot be set here: " << error.message();
    // Read back and not taken from the variable, since the file system may round the time it was
    // given.
    const auto set = fs::last_write_time(program);
    const std::vector<std::string> names = folder.Names(program);

    // Choosing is part of what must not write: making and removing a probe file would change the
    // folder's time even though no file remained.
    const TDataFolder data = ChooseDataFolder(program, user);
    const TStartupResult second = LoadStartupFilesIn(data.Path);

    EXPECT_EQ(data.Kind, TDataFolderKind::Program);
    EXPECT_FALSE(second.File.Created2004);
    EXPECT_EQ(second.Numbers, Numbers2004);
    EXPECT_TRUE(fs::last_write_time(program) == set);
    EXPECT_EQ(folder.Names(program), names);
    EXPECT_FALSE(fs::exists(user));
}

// Whether there is a user's data folder, by HOME and XDG_DATA_HOME (null: unset).
struct THomeCase {
    const char* Name;
    const char* Home;
    // Matters when HOME is missing: an absolute path is then enough on its own, while a relative
    // or empty one counts as not set.
    const char* XdgDataHome;
    bool Has;
};

class UserDataHomeTest : public ::testing::TestWithParam<THomeCase> {};

TEST_P(UserDataHomeTest, NeedsAHomeOrAnAbsoluteDataHome)
{
    const THomeCase& c = GetParam();
#ifdef _WIN32
    // The table's Has column is for other systems and is not used here.
    EXPECT_TRUE(HasUserDataHome(c.Home, c.XdgDataHome));  // Windows' folders come from the system
#else
    EXPECT_EQ(HasUserDataHome(c.Home, c.XdgDataHome), c.Has);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataHomeTest,
    ::testing::Values(THomeCase{"Home", "/home/u", nullptr, true},
                      THomeCase{"HomeUnset", nullptr, nullptr, false},
                      THomeCase{"HomeEmpty", "", nullptr, false},
                      THomeCase{"HomeUnsetDataHomeSet", nullptr, "/data/u", true},
                      THomeCase{"HomeUnsetDataHomeRelative", nullptr, "data", false},
                      THomeCase{"HomeUnsetDataHomeEmpty", nullptr, "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// The layout decides: a "bin" folder with "../share/tavinko/" beside it is an
// installed program, whose data go to the user's folder even when it could
// write its own; anything else is portable.
struct TLayoutCase {
    const char* Name;
    // Folders alone make the layout. No program file is needed, because the decision rests on the
    // folder names.
    std::vector<const char*> Folders;  // made inside the temporary folder, UTF-8
    const char* Program;
    bool Installed;
    TDataFolderKind Kind;
    TFolderUse ProgramUse;
};

class InstalledLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(InstalledLayoutTest, DecidesTheDataFolder)
{
    const TLayoutCase& c = GetParam();
    TTempFolder folder;
    for (const char* made : c.Folders)
        fs::create_directories(folder.Path() / FromUtf8(made));
    WriteBytes(folder.Path() / "file", "x");
    const fs::path program = folder.Path() / FromUtf8(c.Program);

    // Asked on its own first, so a failure tells a wrong view of the layout from a wrong choice
    // made from it.
    EXPECT_EQ(IsInstalledProgramFolder(program), c.Installed);
    const TDataFolder chosen = ChooseDataFolder(program, folder.Path() / "user");
    EXPECT_EQ(chosen.Kind, c.Kind);
    EXPECT_EQ(chosen.ProgramUse, c.ProgramUse);
}

// Both halves are needed: a folder named bin, and share/tavinko beside it. The delimiter case
// matters because the last part of the path "usr/bin/" is empty, so a plain look at the file name
// would miss "bin". In the installed cases the program folder could be written and is still not
// used.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledLayoutTest,
    ::testing::Values(
        TLayoutCase{"Installed", {"usr/bin", "usr/share/tavinko"}, "usr/bin", true,
                    TDataFolderKind::User, TFolderUse::Installed},
        TLayoutCase{"InstalledFolderWithDelimiter", {"usr/bin", "usr/share/tavinko"}, "usr/bin/", true,
                    TDataFolderKind::User, TFolderUse::Installed},
        TLayoutCase{"OnlyTheDocumentationFolder", {"usr/bin", "usr/share/doc/tavinko"}, "usr/bin",
                    false, TDataFolderKind::Program, TFolderUse::Usable},
        TLayoutCase{"ShareFolderOfAnotherProgram", {"usr/bin", "usr/share/other"}, "usr/bin", false,
                    TDataFolderKind::Program, TFolderUse::Usable},
        TLayoutCase{"NotABinFolder", {"usr/program", "usr/share/tavinko"}, "usr/program", false,
                    TDataFolderKind::Program, TFolderUse::Usable},
        TLayoutCase{"PortableFolderBesideTheData", {"build/program", "build/share/tavinko"},
                    "build/program", false, TDataFolderKind::Program, TFolderUse::Usable}),
    [](const auto& info) { return std::string(info.param.Name); });

// Runs once with fixed folders. The suite above runs under the prefix Cases/, so the two may share
// a name.
TEST(InstalledLayoutTest, NoUserFolderMeansNoDataFolderRatherThanTheProgramFolder)
{
    TTempFolder folder;
    fs::create_directories(folder.Path() / "usr/bin");
    fs::create_directories(folder.Path() / "usr/share/tavinko");
    WriteBytes(folder.Path() / "file", "x");

    // The user's path lies under a regular file and cannot be made, while usr/bin could be
    // written. The answer is still none, as an installed program must not fall back on its own
    // folder.
    const TDataFolder chosen = ChooseDataFolder(folder.Path() / "usr/bin", folder.Path() / "file/user");

    EXPECT_EQ(chosen.Kind, TDataFolderKind::None);
    EXPECT_EQ(chosen.ProgramUse, TFolderUse::Installed);
    EXPECT_EQ(chosen.UserUse, TFolderUse::NotWritable);
    EXPECT_TRUE(fs::is_empty(folder.Path() / "usr/bin"));
}

// The carry-over from an installed program's folder ("bin") to its user's
// data folder ("user"). In file texts "{bin}" and "{user}" stand for the
// CP932 folders, with their delimiter.
struct TFileText {
    std::string Name;  // CP932
    std::string Bytes;
};

struct TCarryCase {
    const char* Name;
    std::vector<TFileText> InBin;
    std::vector<TFileText> InUser;  // before
    // In the order in which they are handled, the settings last. That order is part of what the
    // test compares.
    std::vector<std::pair<std::string, TCarryOutcome>> Carried;
    std::vector<TFileText> UserAfter;  // every file of the data folder afterwards
};

const std::string Ini = "tavinko.ini";
const std::string Mine = "mine.dat";
const std::string Dafault = "dafault.dat";

class CarryOverTest : public ::testing::TestWithParam<TCarryCase> {
protected:
    TTempFolder Folder;
    // Together with the share folder made in the tests, this gives the installed layout, without
    // which nothing would be carried.
    fs::path Bin = Folder.Path() / "usr" / "bin";
    fs::path User = Folder.Path() / "user";

    // The CP932 folders with the host's delimiter at their end, as the store gives them.
    std::string BinText = *ToCp932Path(Bin / "");
    // Joining an empty name puts a delimiter at the end. The result is read without a check, since
    // the temporary folder is expected to have a CP932 form.
    std::string UserText = *ToCp932Path(User / "");

    std::string Expand(std::string text) const
    {
        // Each mark is replaced wherever it occurs, searching again from the start each time. This
        // ends because the folder paths do not contain the marks themselves.
        for (const auto& [mark, path] : {std::pair{std::string("{bin}"), BinText},
                                         std::pair{std::string("{user}"), UserText}})
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), path);
        return text;
    }
    void Put(const fs::path& folder, const std::vector<TFileText>& files) const
    {
        // The name is turned from CP932 into its host form, and its last part is used, so the file
        // lies directly in the given folder.
        for (const TFileText& file : files)
            WriteBytes(folder / ToHostPath(file.Name)->filename(), Expand(file.Bytes));
    }
    // Gives each file as its name, an equals sign and its bytes, so one comparison covers missing
    // files, extra files and changed contents.
    std::vector<std::string> Listing(const fs::path& folder) const
    {
        std::vector<std::string> files;
        for (const std::string& name : Folder.Names(folder))
            files.push_back(name + "=" + ReadBytes(folder / FromUtf8(name)));
        return files;
    }
    std::vector<std::string> Listing(const std::vector<TFileText>& files) const
    {
        std::vector<std::string> listed;
        for (const TFileText& file : files)
            listed.push_back(Utf8(ToHostPath(file.Name)->filename()) + "=" + Expand(file.Bytes));
        // The cases list their files in a readable order, so the expected list is sorted to match
        // the listing of the real folder.
        std::sort(listed.begin(), listed.end());
        return listed;
    }
};

TEST_P(CarryOverTest, CopiesOnceAndDeletesNothing)
{
    const TCarryCase& c = GetParam();
    fs::create_directories(Bin);
    fs::create_directories(Folder.Path() / "usr" / "share" / "tavinko");
    fs::create_directories(User);
    Put(Bin, c.InBin);
    Put(User, c.InUser);
    // Taken before the carry-over and compared afterwards: files are copied, not moved, and the
    // program folder stays as it was.
    const std::vector<std::string> binBefore = Listing(Bin);
    const TDataFolder data = ChooseDataFolder(Bin, User);
    ASSERT_EQ(data.Kind, TDataFolderKind::User);

    const TCarryOver carried = CarryOverProgramFiles(Bin, data);

    std::vector<std::pair<std::string, TCarryOutcome>> outcomes;
    for (const TCarriedFile& file : carried.Files) {
        outcomes.emplace_back(file.Name, file.Outcome);
        // Holds for AlreadyThere too: finding a file of that name is an outcome and not a fault.
        EXPECT_EQ(file.Fault, TStoreFault::None) << file.Name;
    }
    EXPECT_EQ(outcomes, c.Carried);
    EXPECT_EQ(Listing(User), Listing(c.UserAfter));
    EXPECT_EQ(Listing(Bin), binBefore);
    // The two folders are compared when something was carried. The cases that carry nothing make
    // no statement about them.
    if (!carried.Files.empty()) {
        EXPECT_EQ(carried.ProgramFolder, BinText);
        EXPECT_EQ(carried.DataFolder, UserText);
    }

    // Once: the next start finds the data folder's settings and carries nothing.
    EXPECT_TRUE(CarryOverProgramFiles(Bin, ChooseDataFolder(Bin, User)).Files.empty());
    // The second run must not merely report nothing, it must also leave the files of the first one
    // as they were.
    EXPECT_EQ(Listing(User), Listing(c.UserAfter));
}

// Two different contents, so that the listing shows whose file survived when both folders have one
// of the same name.
const std::string Numbers1 = "[" + Section + "]\r\nFirst1=111111\r\n";
const std::string Numbers2 = "[" + Section + "]\r\nFirst1=222222\r\n";

// Settings in the data folder mark the carry-over as done, so they are copied last and an
// interrupted run is completed by the next. File is redirected to {user} when the file there has
// the carried bytes, copied now or earlier. If the data folder has a different file of that name,
// or the named one is missing, File keeps pointing to {bin}. Files that a start would not take,
// such as other.dat, stay behind, and without settings in the program folder nothing is carried.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarryOverTest,
    ::testing::Values(
        TCarryCase{"SettingsAndTheFileTheyName",
                   {{Ini, "[Data]\r\nFile={bin}" + Name2004 + "\r\nAuto=3\r\n"}, {Name2004, Numbers1}},
                   {},
                   {{Name2004, TCarryOutcome::Copied}, {Ini, TCarryOutcome::Copied}},
                   {{Ini, "[Data]\r\nFile={user}" + Name2004 + "\r\nAuto=3\r\n"}, {Name2004, Numbers1}}},
        TCarryCase{"EveryFileTheStartupWouldTake",
                   {{Ini, "; mine\r\n[Data]\r\nAuto=6\r\nFile={bin}" + Mine + "\r\n"},
                    {Mine, Numbers1}, {Dafault, Numbers2}, {Name2004, Bytes2004}, {"other.dat", Numbers2}},
                   {},
                   {{Mine, TCarryOutcome::Copied}, {Dafault, TCarryOutcome::Copied},
                    {Name2004, TCarryOutcome::Copied}, {Ini, TCarryOutcome::Copied}},
                   {{Ini, "; mine\r\n[Data]\r\nAuto=6\r\nFile={user}" + Mine + "\r\n"},
                    {Mine, Numbers1}, {Dafault, Numbers2}, {Name2004, Bytes2004}}},
        TCarryCase{"FileElsewhereStaysNamed",
                   {{Ini, "[Data]\r\nFile={user}../" + Mine + "\r\n"}, {Mine, Numbers1}},
                   {},
                   {{Ini, TCarryOutcome::Copied}},
                   {{Ini, "[Data]\r\nFile={user}../" + Mine + "\r\n"}}},
        TCarryCase{"NamedFileMissing",
                   {{Ini, "[Data]\r\nFile={bin}" + Mine + "\r\n"}, {Name2004, Numbers1}},
                   {},
                   {{Name2004, TCarryOutcome::Copied}, {Ini, TCarryOutcome::Copied}},
                   {{Ini, "[Data]\r\nFile={bin}" + Mine + "\r\n"}, {Name2004, Numbers1}}},
        TCarryCase{"DataFolderFileOfTheSameNameStays",
                   {{Ini, "[Data]\r\nFile={bin}" + Name2004 + "\r\n"}, {Name2004, Numbers1}},
                   {{Name2004, Numbers2}},
                   {{Name2004, TCarryOutcome::AlreadyThere}, {Ini, TCarryOutcome::Copied}},
                   {{Ini, "[Data]\r\nFile={bin}" + Name2004 + "\r\n"}, {Name2004, Numbers2}}},
        TCarryCase{"CarryOverThatStoppedBeforeTheSettingsIsCompleted",
                   {{Ini, "[Data]\r\nFile={bin}" + Name2004 + "\r\n"}, {Name2004, Numbers1}},
                   {{Name2004, Numbers1}},
                   {{Name2004, TCarryOutcome::AlreadyThere}, {Ini, TCarryOutcome::Copied}},
                   {{Ini, "[Data]\r\nFile={user}" + Name2004 + "\r\n"}, {Name2004, Numbers1}}},
        TCarryCase{"DataFolderAlreadyInUse",
                   {{Ini, "[Data]\r\nFile={bin}" + Name2004 + "\r\n"}, {Name2004, Numbers1}},
                   {{Ini, "[Data]\r\nAuto=2\r\n"}},
                   {},
                   {{Ini, "[Data]\r\nAuto=2\r\n"}}},
        TCarryCase{"NoSettingsInTheProgramFolder",
                   {{Name2004, Numbers1}, {Dafault, Numbers2}},
                   {},
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CarryOverTest, StartupAfterTheCarryOverLoadsTheCarriedNumbers)
{
    TTempFolder folder;
    const fs::path bin = folder.Path() / "usr" / "bin";
    fs::create_directories(bin);
    fs::create_directories(folder.Path() / "usr" / "share" / "tavinko");
    // Names a file in bin by its full path, so the start below succeeds from the data folder only
    // if the carry-over has rewritten this line.
    WriteBytes(bin / "tavinko.ini", "[Data]\r\nFile=" + *ToCp932Path(bin / Mine) + "\r\nAuto=4\r\n");
    WriteBytes(bin / Mine, Numbers1);
    const TDataFolder data = ChooseDataFolder(bin, folder.Path() / "user");
    CarryOverProgramFiles(bin, data);

    const TStartupResult startup = LoadStartupFilesIn(data.Path);

    // The start uses the copy in the data folder and not the original in bin, which is still there
    // and has the same numbers.
    EXPECT_EQ(startup.File.Path, data.Path + Mine);
    EXPECT_FALSE(startup.File.Created2004);
    EXPECT_EQ(startup.Numbers, OneNumber("111111"));
    EXPECT_EQ(startup.AutoCheckDigits, 4);
}

TEST(CarryOverTest, PortableProgramCarriesNothing)
{
    TTempFolder folder;
    const fs::path bin = folder.Path() / "bin";
    // There is no share/tavinko beside this bin folder, which makes the program portable in spite
    // of the folder's name.
    fs::create_directories(bin);
    WriteBytes(bin / "tavinko.ini", "[Data]\r\nAuto=4\r\n");
    // The user's folder as the portable program's data folder, as when its own cannot be written.
    const TDataFolder data{TDataFolderKind::User, *ToCp932Path(folder.Path() / "user" / ""),
                           TFolderUse::NotWritable, TFolderUse::Usable};
    fs::create_directories(folder.Path() / "user");

    // The settings in bin would be enough for an installed program. The layout alone keeps them
    // from being carried.
    EXPECT_TRUE(CarryOverProgramFiles(bin, data).Files.empty());
    EXPECT_TRUE(fs::is_empty(folder.Path() / "user"));
}

}  // namespace
