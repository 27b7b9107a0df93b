#include "CsvFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Bom = "\xEF\xBB\xBF";
// "番号,結果\r\n834131,１等 当せん\r\n" in CP932 and in UTF-8.
const std::string Cp932Csv = "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA\r\n834131,\x82\x50\x93\x99 \x93\x96\x82\xB9\x82\xF1\r\n";
const std::string Utf8Csv = "番号,結果\r\n834131,１等 当せん\r\n";

TEST(CsvFile, IsUtf8AfterAByteOrderMark)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    ASSERT_TRUE(SaveCsvFile(file, Cp932Csv));
    EXPECT_EQ(ReadBytes(file), Bom + Utf8Csv);
}

TEST(CsvFile, ReplacesAnOldFileWhole)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    WriteBytes(file, std::string(10000, 'x'));
    ASSERT_TRUE(SaveCsvFile(file, "1,2\r\n"));
    EXPECT_EQ(ReadBytes(file), Bom + "1,2\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"record.csv"});
}

TEST(CsvFile, AMissingFolderTakesNothing)
{
    TTempFolder folder;
    EXPECT_FALSE(SaveCsvFile(folder.Path() / "gone" / "record.csv", Cp932Csv));
    EXPECT_TRUE(folder.Names().empty());
}

TEST(CsvFile, TextThatIsNotCp932IsNotWritten)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    WriteBytes(file, "old");
    EXPECT_FALSE(SaveCsvFile(file, "\x82"));
    EXPECT_EQ(ReadBytes(file), "old");
}

#ifndef _WIN32
TEST(CsvFile, AReadOnlyFolderTakesNothing)
{
    TTempFolder folder;
    GiveToTestUser(folder.Path());
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto stored = RunAsTestUser([&] { return SaveCsvFile(folder.Path() / "record.csv", Cp932Csv); });
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
    if (!stored)
        GTEST_SKIP() << "cannot drop root rights to user 65534";
    EXPECT_FALSE(*stored);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(CsvFile, AFullDiskLeavesTheOldFileAndNoHalfFile)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    const std::string before = Bom + "old\r\n";
    WriteBytes(file, before);
    // A file size limit makes the write fail as a full disk does.
    const bool stored = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return SaveCsvFile(file, std::string(5000, '1'));
    });
    EXPECT_FALSE(stored);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"record.csv"});
}
#endif

}  // namespace
