/*
 * Checks that SaveCsvFile turns CP932 text into UTF-8 behind a byte order mark, and that a failed
 * save reports its own TStoreFault and leaves an old file as it was. The tests compare raw bytes,
 * and several also the names in the folder, so that a leftover temporary file would show. Those on
 * links, folder rights and a full disk are built only where _WIN32 is not defined.
 */
#include "store/CsvFile.h"

#include "store/FileBytes.h"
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
    ASSERT_EQ(SaveCsvFile(file, Cp932Csv), TStoreFault::None);
    EXPECT_EQ(ReadBytes(file), Bom + Utf8Csv);
}

TEST(CsvFile, ReplacesAnOldFileWhole)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    // The old file is far longer than the 8 bytes that replace it, so a tail left behind would
    // show.
    WriteBytes(file, std::string(10000, 'x'));
    ASSERT_EQ(SaveCsvFile(file, "1,2\r\n"), TStoreFault::None);
    EXPECT_EQ(ReadBytes(file), Bom + "1,2\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"record.csv"});
}

TEST(CsvFile, ALargeRecordIsWrittenWholeOverALargerOldFile)
{
    // Far past the limit of settings files, over an old file past it too:
    // an export is written whole and its old file is never read.
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    WriteBytes(file, std::string(MaxStoreFileBytes + 5, 'x'));
    std::string text;
    std::string utf8 = Bom;
    // Each line adds 35 bytes in CP932 and 38 in UTF-8, since the three kana take two bytes each
    // in the one and three in the other. The modulo keeps the number at six digits.
    for (int line = 0; text.size() <= MaxStoreFileBytes + 1000; ++line) {
        const std::string number = std::to_string(100000 + line % 900000);
        text += number + ",\x82\xCD\x82\xB8\x82\xEA,2026-01-01 10:00:00\r\n";
        utf8 += number + ",はずれ,2026-01-01 10:00:00\r\n";
    }
    ASSERT_EQ(SaveCsvFile(file, text), TStoreFault::None);
    EXPECT_TRUE(ReadBytes(file) == utf8);  // not EXPECT_EQ: no 17 MB in a failure message
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"record.csv"});
}

TEST(CsvFile, AMissingFolderTakesNothing)
{
    TTempFolder folder;
    EXPECT_EQ(SaveCsvFile(folder.Path() / "gone" / "record.csv", Cp932Csv), TStoreFault::FolderMissing);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(CsvFile, TextThatIsNotCp932IsNotWritten)
{
    TTempFolder folder;
    const fs::path file = folder.Path() / "record.csv";
    WriteBytes(file, "old");
    // In CP932 0x82 opens a two-byte character; with no second byte the text cannot be converted.
    EXPECT_EQ(SaveCsvFile(file, "\x82"), TStoreFault::NotInFileEncoding);
    EXPECT_EQ(ReadBytes(file), "old");
}

#ifndef _WIN32
TEST(CsvFile, IsWrittenThroughASymbolicLink)
{
    TTempFolder folder;
    fs::create_directory(folder.Path() / "real");
    WriteBytes(folder.Path() / "real" / "record.csv", "old");
    const fs::path link = folder.Path() / "record.csv";
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real/record.csv", link);
    ASSERT_EQ(SaveCsvFile(link, "1,2\r\n"), TStoreFault::None);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadBytes(folder.Path() / "real" / "record.csv"), Bom + "1,2\r\n");
}

TEST(CsvFile, AReadOnlyFolderTakesNothing)
{
    TTempFolder folder;
    // Root ignores permission bits, so the save runs as another user, who must own the folder for
    // the owner bits to apply.
    GiveToTestUser(folder.Path());
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto stored = RunAsTestUser([&] { return SaveCsvFile(folder.Path() / "record.csv", Cp932Csv) == TStoreFault::FolderReadOnly; });
    // Write permission comes back before the skip and the checks, so the folder can be removed
    // however the test ends.
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
    if (!stored)
        GTEST_SKIP() << "cannot drop root rights to user 65534";
    EXPECT_TRUE(*stored);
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
        // By default this signal ends the process at the limit; once ignored, the write fails with
        // an error that SaveCsvFile can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 5000 digits and the mark pass 2000 bytes, so the write breaks off partway. The hard
        // limit is lowered too and cannot be raised again without privilege, hence the child
        // process.
        const rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return SaveCsvFile(file, std::string(5000, '1')) == TStoreFault::DiskFull;
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"record.csv"});
}
#endif

}  // namespace
