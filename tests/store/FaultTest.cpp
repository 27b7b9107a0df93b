// Faults from outside the store: a writer killed in the middle of a save, a
// file system that runs out of space, a file that goes away between reads,
// files larger than memory, long names, two programs writing one file.

#include "store/CsvFile.h"
#include "store/FileBytes.h"
#include "store/HostPath.h"
#include "store/IniFile.h"
#include "store/Settings.h"
#include "store/TextCodec.h"
#include "store/WinningNumberFile.h"
#include "store/XlsxFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string Kousei = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素
const std::string Header = "[" + Kousei + "]\r\n";

// Every slot differs between the two, so any mixture of them shows.
const TWinningNumbers SetA{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};
const TWinningNumbers SetB{"111111", "222222", "33333", "5555", "6666", "777", "88", "99", "00"};
const TWinningNumbers NoSet{};

// The bytes a save of `numbers` makes of a file that holds `before`.
std::string BytesAfterSave(const std::optional<std::string>& before, const TWinningNumbers& numbers)
{
    const TTempFolder scratch;
    if (before)
        WriteBytes(scratch.Host("set.dat"), *before);
    if (!SaveWinningNumbers(scratch.Cp932("set.dat"), numbers))
        throw std::runtime_error("the reference save failed");
    return ReadBytes(scratch.Host("set.dat"));
}

// ---- a file that vanishes, a folder in its place ----------------------------

class VanishingFile : public testing::Test {
protected:
    TTempFolder Folder;
    const std::string Path = Folder.Cp932("set.dat");
    const fs::path Host = Folder.Host("set.dat");
};

TEST_F(VanishingFile, ReadsGiveWhatIsThereAtEachRead)
{
    ASSERT_TRUE(SaveWinningNumbers(Path, SetA));
    EXPECT_EQ(LoadWinningNumbers(Path), SetA);
    EXPECT_EQ(ReadIniString(Kousei, "Second", "(none)", Path), "24826");

    fs::remove(Host);
    EXPECT_EQ(LoadWinningNumbers(Path), NoSet);
    EXPECT_EQ(ReadIniString(Kousei, "Second", "(none)", Path), "(none)");

    // Back with other numbers: nothing of the first file is remembered.
    WriteBytes(Host, BytesAfterSave(std::nullopt, SetB));
    EXPECT_EQ(LoadWinningNumbers(Path), SetB);

    // Gone again, and a folder of its name in its place.
    fs::remove(Host);
    fs::create_directory(Host);
    EXPECT_EQ(LoadWinningNumbers(Path), NoSet);
    EXPECT_EQ(ReadIniString(Kousei, "Second", "(none)", Path), "(none)");
    EXPECT_FALSE(SaveWinningNumbers(Path, SetA));
    EXPECT_TRUE(fs::is_directory(Host));
    EXPECT_TRUE(Folder.Names(Host).empty());
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"set.dat"});
    EXPECT_EQ(LoadWinningNumbers(Path), NoSet);
}

#ifndef _WIN32

// A section of about `size` bytes of lines that are none of the nine keys.
std::string Padding(const std::string& section, std::size_t size)
{
    std::string bytes = "[" + section + "]\r\n";
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "Line" + std::to_string(line) + "=kept as it is, byte for byte\r\n";
    return bytes;
}

std::string Describe(const TWinningNumbers& numbers)
{
    std::string text;
    for (const std::string& slot : numbers)
        text += "[" + slot + "]";
    return text;
}

// Whole files compared without printing them: they are tens of kilobytes.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto differs =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, the first difference at byte "
                                       << (differs - actual.begin());
}

// Another program replaces the file whole (by renaming a finished file over
// it) and deletes it, again and again, while the numbers are read: each read
// sees one whole file or none, never keys of two files or of a file and none.
// (Windows removes no file that is open: there it cannot vanish under a reader.)
TEST_F(VanishingFile, ReadsWhileItComesAndGoesGiveAWholeSetOrNothing)
{
    const std::string padding = Padding("Notes", 64 * 1024);
    const std::string bytes[] = {BytesAfterSave(padding, SetA), BytesAfterSave(padding, SetB)};
    const fs::path stage = Folder.Host("stage.tmp");

    std::atomic<bool> done{false};
    std::thread changer([&] {
        std::error_code ignored;
        for (int cycle = 0; cycle < 300; ++cycle) {
            for (const std::string& whole : bytes) {
                WriteBytes(stage, whole);
                fs::rename(stage, Host, ignored);
            }
            fs::remove(Host, ignored);
        }
        done = true;
    });

    std::map<std::string, int> seen;
    int mixtures = 0;
    std::string firstMixture;
    for (int reads = 0; reads < 200'000 && !done; ++reads) {
        const TWinningNumbers numbers = LoadWinningNumbers(Path);
        const std::string first = ReadIniString(Kousei, "First1", "(none)", Path);
        const bool whole = numbers == SetA || numbers == SetB || numbers == NoSet;
        const bool firstWhole = first == SetA[0] || first == SetB[0] || first == "(none)";
        if (!whole || !firstWhole) {
            if (++mixtures == 1)
                firstMixture = Describe(numbers) + " / First1 " + first;
        } else {
            ++seen[numbers == SetA ? "a" : numbers == SetB ? "b" : "none"];
        }
    }
    changer.join();
    EXPECT_EQ(mixtures, 0) << "first: " << firstMixture;
    std::cout << "reads: " << seen["a"] << " of set a, " << seen["b"] << " of set b, "
              << seen["none"] << " of no file\n";
}
#endif

// ---- killed in the middle of a save -----------------------------------------

#ifndef _WIN32

void SleepMicroseconds(int microseconds)
{
    timespec time{0, microseconds * 1000L};
    while (nanosleep(&time, &time) != 0 && errno == EINTR) {
    }
}

// The child's loop: saves the two sets by turns, `first` first, and reports
// on `report` that it starts ('s') and then each save as one byte, the set's
// index or 'x' for a failed save (after which it stops). It runs until it is
// killed.
[[noreturn]] void SaveByTurns(const std::string& path, std::size_t first, int report)
{
    const TWinningNumbers* sets[] = {&SetA, &SetB};
    if (write(report, "s", 1) != 1)
        _exit(1);
    for (std::size_t save = first;; ++save) {
        bool stored = false;
        try {
            stored = SaveWinningNumbers(path, *sets[save % 2]);
        } catch (...) {
        }
        const char byte = stored ? static_cast<char>('0' + save % 2) : 'x';
        if (write(report, &byte, 1) != 1 || !stored)
            _exit(1);
    }
}

class KilledSave : public testing::Test {
protected:
    TTempFolder Folder;
    const std::string Path = Folder.Cp932("set.dat");
    const fs::path Host = Folder.Host("set.dat");

    // Kills a saving child `rounds` times, each after it has completed up to
    // `mostSavesFirst` saves and then 0 to 3 ms more, and checks the file
    // after every kill. With `start` the file holds it and then set a before
    // the first round; without, each round begins with no file.
    void KillWhileSaving(int rounds, int mostSavesFirst, const std::optional<std::string>& start);
};

void KilledSave::KillWhileSaving(int rounds, int mostSavesFirst,
                                 const std::optional<std::string>& start)
{
    const std::optional<std::string> initial =
        start ? std::optional(BytesAfterSave(start, SetA)) : std::nullopt;
    const std::string bytes[] = {BytesAfterSave(initial, SetA), BytesAfterSave(initial, SetB)};
    const TWinningNumbers sets[] = {SetA, SetB};
    // Each save replaces the nine values in place, so saving by turns goes
    // between exactly these two files.
    ASSERT_TRUE(SameBytes(BytesAfterSave(bytes[0], SetB), bytes[1]));
    ASSERT_TRUE(SameBytes(BytesAfterSave(bytes[1], SetA), bytes[0]));

    int inFile = initial ? 0 : -1;  // the set the file holds; -1: no file
    if (initial)
        WriteBytes(Host, *initial);

    std::mt19937 random(20'240'605);  // the same draws in every run
    std::uniform_int_distribution<int> savesFirst(0, mostSavesFirst);
    std::uniform_int_distribution<int> delay(0, 3000);
    std::map<std::string, int> after;
    int straysSeen = 0;

    for (int round = 0; round < rounds; ++round) {
        if (!initial) {
            fs::remove(Host);
            inFile = -1;
        }
        // The child saves the other set first, so that every save changes the file.
        const std::size_t firstSet = inFile == 0 ? 1 : 0;

        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveByTurns(Path, firstSet, report[1]);
        }
        close(report[1]);

        // Waiting for the start and for whole saves first lets kills land in
        // every part of a child's run however fast or slow the machine is.
        int completed = 0;
        bool failed = false;
        char byte = 0;
        const bool started = read(report[0], &byte, 1) == 1 && byte == 's';
        for (const int wanted = savesFirst(random);
             completed < wanted && read(report[0], &byte, 1) == 1; ++completed)
            failed = failed || byte == 'x';
        SleepMicroseconds(delay(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (read(report[0], &byte, 1) == 1) {
            failed = failed || byte == 'x';
            ++completed;
        }
        close(report[0]);
        ASSERT_TRUE(started) << "round " << round;
        ASSERT_FALSE(failed) << "a save failed in round " << round;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        // One of the two whole files, or none if no save has completed.
        const TWinningNumbers loaded = LoadWinningNumbers(Path);
        const std::string now = ReadBytes(Host);
        if (!fs::exists(fs::symlink_status(Host))) {
            ASSERT_TRUE(!initial && completed == 0)
                << "round " << round << ": the file is gone after " << completed << " saves";
            EXPECT_EQ(loaded, NoSet);
            ++after["no file"];
        } else if (now == bytes[0] || now == bytes[1]) {
            inFile = now == bytes[0] ? 0 : 1;
            ASSERT_EQ(loaded, sets[inFile]) << "round " << round;
            ++after[inFile == 0 ? "set a" : "set b"];
        } else {
            FAIL() << "round " << round << ": the file holds " << now.size()
                   << " bytes of neither set (whole sets have " << bytes[0].size() << " and "
                   << bytes[1].size() << "), loaded as " << Describe(loaded);
        }

        // A kill between making the temporary file and renaming it leaves that
        // file; the next save takes it over, so however many kills there are,
        // there is one at most, never one that could pass for a number file.
        std::vector<std::string> others;
        for (const std::string& name : Folder.Names())
            if (name != "set.dat")
                others.push_back(name);
        ASSERT_LE(others.size(), 1u) << "round " << round << ": " << others.size()
                                     << " files left beside the file";
        straysSeen += others.empty() ? 0 : 1;
        for (const std::string& name : others) {
            EXPECT_EQ(name.front(), '.') << name;
            EXPECT_FALSE(HasDatExtension(name)) << name;
        }
    }

    // Saving after all that still works, gives a whole file and leaves no
    // temporary file at all.
    const std::size_t last = inFile == 0 ? 1 : 0;
    ASSERT_TRUE(SaveWinningNumbers(Path, sets[last]));
    EXPECT_TRUE(SameBytes(ReadBytes(Host), bytes[last]));
    EXPECT_EQ(LoadWinningNumbers(Path), sets[last]);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"set.dat"});

    std::cout << rounds << " kills left: " << after["set a"] << " set a, " << after["set b"]
              << " set b, " << after["no file"] << " no file; " << straysSeen
              << " kills left a temporary file\n";
}

TEST_F(KilledSave, ReplacingLeavesOneWholeSet)
{
    // Numbers between two large sections: a half-written file would lose some of them.
    KillWhileSaving(200, 1, Padding("Before", 32 * 1024) + Header + "First1=\r\n" +
                                Padding("After", 32 * 1024));
}

TEST_F(KilledSave, CreatingLeavesNoFileOrOneWholeSet)
{
    KillWhileSaving(100, 0, std::nullopt);
}

#endif

// ---- a file system without space --------------------------------------------

#ifndef _WIN32

using TReport = std::map<std::string, std::string>;

void WriteWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written <= 0 && errno != EINTR)
            _exit(1);
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool WriteProcFile(const char* file, const std::string& text)
{
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// A mount namespace of this process's own; root needs only that, any other
// user becomes root of a user namespace of its own first.
bool OwnMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t user = geteuid();
    const gid_t group = getegid();
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") &&
           WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
}

// Runs `scenario` in a child process that has a file system of `kilobytes`
// mounted on `folder`, seen by that child only, and gives back its report;
// none when this machine lets no such file system be mounted.
std::optional<TReport> InSmallFileSystem(const fs::path& folder, int kilobytes,
                                         const std::function<TReport()>& scenario)
{
    enum { Reported = 0, NoMount = 20 };
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        close(channel[0]);
        const std::string size = "size=" + std::to_string(kilobytes) + "k";
        // Private first, so that the mount reaches no other process.
        if (!OwnMountNamespace() ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tavinko-test", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
            _exit(NoMount);
        TReport report;
        try {
            report = scenario();
        } catch (const std::exception& error) {
            report["exception"] = error.what();
        }
        for (const auto& [key, value] : report) {
            for (const std::string* text : {&key, &value}) {
                const std::uint64_t size = text->size();
                WriteWhole(channel[1], std::string_view(reinterpret_cast<const char*>(&size),
                                                        sizeof size));
                WriteWhole(channel[1], *text);
            }
        }
        _exit(Reported);
    }
    close(channel[1]);
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0)
            bytes.append(chunk, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        throw std::runtime_error("the child with the small file system did not finish");
    if (WEXITSTATUS(status) == NoMount)
        return std::nullopt;
    if (WEXITSTATUS(status) != Reported)
        throw std::runtime_error("the child with the small file system failed");

    TReport report;
    std::size_t at = 0;
    const auto take = [&] {
        std::uint64_t size = 0;
        if (bytes.size() - at < sizeof size)
            throw std::runtime_error("short report");
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        if (bytes.size() - at < size)
            throw std::runtime_error("short report");
        std::string text = bytes.substr(at, size);
        at += size;
        return text;
    };
    while (at < bytes.size()) {
        std::string key = take();
        report[key] = take();
    }
    return report;
}

// Writes to `file` until the file system has no more room; gives the error
// that stopped it.
int FillUp(const fs::path& file)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const std::string block(4096, 'f');
    int error = 0;
    while (error == 0) {
        if (write(fd, block.data(), block.size()) < 0 && errno != EINTR)
            error = errno;
    }
    close(fd);
    return error;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

TEST(FullDisk, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    TTempFolder folder;
    fs::create_directory(folder.Path() / "small");
    const fs::path small = folder.Path() / "small";
    const std::string path = folder.Cp932("small/set.dat");
    const std::string newPath = folder.Cp932("small/new.dat");
    const fs::path host = folder.Host("small/set.dat");
    // Large enough that a second copy of it cannot fit beside it on a full disk.
    const std::string before = BytesAfterSave(Padding("Notes", 20 * 1024), SetA);
    const std::string saved = BytesAfterSave(before, SetB);

    const auto report = InSmallFileSystem(small, 64, [&] {
        TReport r;
        WriteBytes(host, before);
        const int full = FillUp(small / "filler");
        r["fill error"] = std::strerror(full);
        r["save"] = SaveWinningNumbers(path, SetB) ? "stored" : "not stored";
        r["save bytes"] = ReadBytes(host);
        r["save names"] = Joined(folder.Names(small));
        r["write"] = WriteIniString(Kousei, "First1", "9", path) ? "stored" : "not stored";
        r["write bytes"] = ReadBytes(host);
        r["write names"] = Joined(folder.Names(small));
        r["new"] = SaveWinningNumbers(newPath, SetB) ? "stored" : "not stored";
        r["new names"] = Joined(folder.Names(small));
        r["new loads"] = Describe(LoadWinningNumbers(newPath));
        // With room again the same save succeeds: the failures were for space.
        fs::remove(small / "filler");
        r["with room"] = SaveWinningNumbers(path, SetB) ? "stored" : "not stored";
        r["with room bytes"] = ReadBytes(host);
        r["with room names"] = Joined(folder.Names(small));
        return r;
    });
    if (!report)
        GTEST_SKIP() << "no small file system can be mounted here; "
                        "IniFile.FullDiskLeavesTheOldFileWhole injects the failure instead";
    const auto field = [&](const std::string& key) {
        const auto found = report->find(key);
        return found == report->end() ? "(missing " + key + ")" : found->second;
    };
    ASSERT_EQ(field("exception"), "(missing exception)");
    ASSERT_EQ(field("fill error"), std::strerror(ENOSPC));

    EXPECT_EQ(field("save"), "not stored");
    EXPECT_TRUE(SameBytes(field("save bytes"), before));
    EXPECT_EQ(field("save names"), "filler set.dat ");
    EXPECT_EQ(field("write"), "not stored");
    EXPECT_TRUE(SameBytes(field("write bytes"), before));
    EXPECT_EQ(field("write names"), "filler set.dat ");
    EXPECT_EQ(field("new"), "not stored");
    EXPECT_EQ(field("new names"), "filler set.dat ");
    EXPECT_EQ(field("new loads"), Describe(NoSet));

    EXPECT_EQ(field("with room"), "stored");
    EXPECT_TRUE(SameBytes(field("with room bytes"), saved));
    EXPECT_EQ(field("with room names"), "set.dat ");
}

// Files of this process that are removed but still open: disk space held.
int DeletedFilesOpen()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        count += !error && target.size() > 10 && target.ends_with(" (deleted)");
    }
    return count;
}

// An .xlsx save with a full temporary folder blames that folder, by name,
// not the file, leaves the file as it was and keeps no work file open.
TEST(FullDisk, AnXlsxSaveWithAFullTemporaryFolderNamesItAndKeepsNoFileOpen)
{
    if (!LoadXlsxWriter())
        GTEST_SKIP() << "no libxlsxwriter on this system";
    TTempFolder folder;
    const fs::path small = folder.Path() / "tmp";
    fs::create_directory(small);
    const fs::path book = folder.Path() / "record.xlsx";
    TPrizeTable table{{{"\x82\x50\x93\x99", 6, {"012345"}, ""}}};
    TCheckRecord record;
    for (int i = 0; i < 20000; ++i)
        record.Check({std::to_string(100000 + i)}, table, {2026, 1, 15, 12, 0, 5});
    const auto report = InSmallFileSystem(small, 8192, [&] {
        TReport r;
        setenv("TMPDIR", small.c_str(), 1);
        r["open before"] = std::to_string(DeletedFilesOpen());
        FillUp(small / "filler");
        const TStoreFault fault = SaveRecordXlsx(book, record);
        r["fault"] = std::to_string(static_cast<int>(fault));
        r["text"] = StoreFaultText(fault);
        r["open after"] = std::to_string(DeletedFilesOpen());
        r["book"] = fs::exists(book) ? "made" : "none";
        fs::remove(small / "filler");
        r["with room"] = std::to_string(static_cast<int>(SaveRecordXlsx(book, record)));
        r["open at the end"] = std::to_string(DeletedFilesOpen());
        return r;
    });
    if (!report)
        GTEST_SKIP() << "no small file system can be mounted here";
    const auto field = [&](const std::string& key) {
        const auto found = report->find(key);
        return found == report->end() ? "(missing " + key + ")" : found->second;
    };
    ASSERT_EQ(field("exception"), "(missing exception)");
    EXPECT_EQ(field("fault"), std::to_string(static_cast<int>(TStoreFault::ScratchFailed)));
    EXPECT_NE(field("text").find(small.string()), std::string::npos) << Cp932ToUtf8Lossy(field("text"));
    EXPECT_EQ(field("open after"), field("open before"));
    EXPECT_EQ(field("book"), "none");
    EXPECT_EQ(field("with room"), std::to_string(static_cast<int>(TStoreFault::None)));
    EXPECT_EQ(field("open at the end"), field("open before"));
}

#endif

// ---- start-up on a full disk ------------------------------------------------

#ifndef _WIN32

// A full disk says nothing about whether the folder may be written: the
// program folder stays the data folder, the user's file loads with its count,
// and what is then written fails for the disk, saying so.
TEST(FullDisk, StartupFromAFullProgramFolderLoadsTheUsersFileAndCount)
{
    TTempFolder folder;
    const fs::path program = folder.Path() / "program";
    const fs::path user = folder.Path() / "user";
    fs::create_directory(program);
    const std::string programFolder = folder.Cp932("program/");
    const std::string mine = BytesAfterSave(std::nullopt, SetB);

    const auto report = InSmallFileSystem(program, 64, [&] {
        TReport r;
        WriteBytes(program / "mine.dat", mine);
        WriteBytes(program / "tavinko.ini",
                   "[Data]\r\nFile=" + programFolder + "mine.dat\r\nAuto=3\r\n");
        r["fill error"] = std::strerror(FillUp(program / "filler"));
        const TDataFolder data = ChooseDataFolder(program, user);
        r["folder"] = data.Kind == TDataFolderKind::Program ? "program"
                      : data.Kind == TDataFolderKind::User  ? "user"
                                                            : "none";
        const TStartupResult start = LoadStartupFilesIn(data.Path);
        r["file"] = start.File.Path;
        r["auto"] = std::to_string(start.AutoCheckDigits);
        r["numbers"] = Describe(start.Numbers);
        r["created"] = start.File.Created2004 ? "yes" : "no";
        r["save"] = StoreFaultText(StoreWinningNumbers(programFolder + "mine.dat", SetA));
        r["names"] = Joined(folder.Names(program));
        return r;
    });
    if (!report)
        GTEST_SKIP() << "no small file system can be mounted here (no private mount namespace)";
    const auto field = [&](const std::string& key) {
        const auto found = report->find(key);
        return found == report->end() ? "(missing " + key + ")" : found->second;
    };
    ASSERT_EQ(field("exception"), "(missing exception)");
    ASSERT_EQ(field("fill error"), std::strerror(ENOSPC));
    EXPECT_EQ(field("folder"), "program");
    EXPECT_EQ(field("file"), programFolder + "mine.dat");
    EXPECT_EQ(field("auto"), "3");
    EXPECT_EQ(field("numbers"), Describe(SetB));
    EXPECT_EQ(field("created"), "no");
    EXPECT_EQ(field("save"), StoreFaultText(TStoreFault::DiskFull));
    EXPECT_EQ(field("names"), "filler mine.dat tavinko.ini ");
    EXPECT_FALSE(fs::exists(user));
}

#endif

// ---- files larger than memory -----------------------------------------------

#ifndef _WIN32

// A sparse 100 GB number file and settings file, each read and written in a
// child process whose address space could not hold a fraction of them: reads
// give defaults or empty texts, writes refuse, nothing throws, both files stay.
TEST(HugeFile, ReadsAsMissingAndIsNeverReplaced)
{
    TTempFolder folder;
    const std::uintmax_t size = std::uintmax_t{100} << 30;
    const std::string head = Header + "First1=455756\r\n[Data]\r\nFile=x.dat\r\nAuto=3\r\n";
    const std::string dat = folder.Cp932("huge.dat");
    for (const char* name : {"huge.dat", "tavinko.ini"}) {
        WriteBytes(folder.Host(name), head);
        fs::resize_file(folder.Host(name), size);
    }

    struct TCase {
        const char* What;
        std::function<bool()> Holds;
    };
    const TCase cases[] = {
        {"a read gives the default",
         [&] { return ReadIniString(Kousei, "First1", "(none)", dat) == "(none)"; }},
        {"the numbers load empty, too large",
         [&] {
             TStoreFault fault = TStoreFault::None;
             return LoadWinningNumbers(dat, fault) == NoSet && fault == TStoreFault::FileTooLarge;
         }},
        {"a write refuses", [&] { return !WriteIniString(Kousei, "First1", "1", dat); }},
        {"a save refuses, too large",
         [&] { return StoreWinningNumbers(dat, SetA) == TStoreFault::FileTooLarge; }},
        {"the table loads as the empty 2004 table, with the cause",
         [&] {
             const TLoadedTable loaded = LoadPrizeTable(dat);
             return loaded.Table == TableOf2004(NoSet) &&
                    loaded.Error == StoreFaultText(TStoreFault::FileTooLarge) &&
                    loaded.Fault == TStoreFault::FileTooLarge;
         }},
        {"a table save refuses, too large",
         [&] {
             const TPrizeTable table = PrizeTemplates().back().Table;
             return StorePrizeTable(dat, table) == TStoreFault::FileTooLarge;
         }},
        // Last: it makes the 2004 file beside the settings.
        {"the start-up reads the settings as missing",
         [&] {
             const TStartupResult start = LoadStartupFilesIn(folder.Cp932());
             return start.AutoCheckDigits == 0 && start.File.Created2004Stored &&
                    start.Numbers == SetA && !WriteAutoSetting(start.SettingsPath, 4);
         }},
    };
    for (const TCase& c : cases) {
        bool held = false;
        EXPECT_NO_THROW(held = RunInChild([&] {
            const rlimit limit{512u << 20, 512u << 20};
            return setrlimit(RLIMIT_AS, &limit) == 0 && c.Holds();
        })) << c.What;
        EXPECT_TRUE(held) << c.What;
    }
    for (const char* name : {"huge.dat", "tavinko.ini"}) {
        EXPECT_EQ(fs::file_size(folder.Host(name)), size) << name;
        std::ifstream in(folder.Host(name), std::ios::binary);
        std::string start(head.size(), '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, head) << name;
    }
}

#endif

// ---- long names ---------------------------------------------------------------

#ifndef _WIN32

// Every name the file system takes can be saved, and saved over, leaving only
// the file; a name it cannot take says so. (Windows limits whole paths to 260
// characters unless long paths are enabled, so this runs on POSIX only.)
class LongName : public testing::TestWithParam<std::size_t> {};

TEST_P(LongName, SavesAndSavesOver)
{
    TTempFolder folder;
    const std::string name = std::string(GetParam() - 4, 'n') + ".dat";
    const std::string path = folder.Cp932(name);
    ASSERT_EQ(StoreWinningNumbers(path, SetA), TStoreFault::None);
    ASSERT_EQ(StoreWinningNumbers(path, SetB), TStoreFault::None);
    EXPECT_EQ(LoadWinningNumbers(path), SetB);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Bytes, LongName, testing::Values(200, 240, 245, 251, 255),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(LongName, OneTheFileSystemCannotTakeSaysSo)
{
    TTempFolder folder;
    EXPECT_EQ(StoreWinningNumbers(folder.Cp932(std::string(252, 'n') + ".dat"), SetA),
              TStoreFault::NameTooLong);
    EXPECT_TRUE(folder.Names().empty());
}

#endif

// ---- two programs writing one file ------------------------------------------

// Writes its own key of the file again and again, each time first checking
// that the value it wrote last is still there; gives how many were lost.
int LostWrites(const std::string& path, std::string_view key, int rounds)
{
    int lost = 0;
    std::string last;
    for (int round = 0; round < rounds; ++round) {
        if (!last.empty() && ReadIniString("Data", key, "", path) != last)
            ++lost;
        last = std::string(key) + std::to_string(round);
        if (!WriteIniString("Data", key, last, path))
            return -1;
    }
    return ReadIniString("Data", key, "", path) == last ? lost : lost + 1;
}

// Two writers of different keys of one settings file, as two programs at
// once: neither loses a write of the other. On POSIX two processes; Windows
// has no fork, and two threads meet at the same named lock.
TEST(TwoWriters, DifferentKeysOfOneFileLoseNothing)
{
    TTempFolder folder;
    const std::string path = folder.Cp932("tavinko.ini");
    constexpr int Rounds = 300;
    const char* keys[] = {"File", "Auto"};
    int lost[] = {0, 0};
#ifndef _WIN32
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            close(gate[1]);
            char byte = 0;
            (void)!read(gate[0], &byte, 1);  // both start when the gate closes
            const int count = LostWrites(path, keys[i], Rounds);
            _exit(count < 0 ? 255 : std::min(count, 254));
        }
    }
    close(gate[0]);
    close(gate[1]);
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        ASSERT_TRUE(WIFEXITED(status)) << keys[i];
        ASSERT_NE(WEXITSTATUS(status), 255) << "a write of " << keys[i] << " failed";
        lost[i] = WEXITSTATUS(status);
    }
#else
    std::thread first([&] { lost[0] = LostWrites(path, keys[0], Rounds); });
    lost[1] = LostWrites(path, keys[1], Rounds);
    first.join();
#endif
    EXPECT_EQ(lost[0], 0) << "writes of File lost";
    EXPECT_EQ(lost[1], 0) << "writes of Auto lost";
    const std::string last = std::to_string(Rounds - 1);
    EXPECT_EQ(ReadIniString("Data", "File", "", path), "File" + last);
    EXPECT_EQ(ReadIniString("Data", "Auto", "", path), "Auto" + last);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"tavinko.ini"});
}

// ---- the cause of a failed write --------------------------------------------

// Each cause a save can meet, with the file (if any) left as it was.
struct TCauseCase {
    const char* Name;
    TStoreFault Cause;
    // Makes the situation in the folder; gives the path to save to.
    std::function<std::string(const TTempFolder&)> Arrange;
};

class SaveCause : public testing::TestWithParam<TCauseCase> {};

TEST_P(SaveCause, IsTheOneGiven)
{
    const TCauseCase& c = GetParam();
    TTempFolder folder;
    const std::string path = c.Arrange(folder);
    const auto host = ToHostPath(path);
    std::error_code error;
    const bool existed = host && fs::exists(fs::symlink_status(*host, error));
    const bool wasFile = existed && fs::is_regular_file(*host, error);
    const std::string before = wasFile ? ReadBytes(*host) : "";
    const std::vector<std::string> names = folder.Names();

    EXPECT_EQ(StoreWinningNumbers(path, SetB), c.Cause);

    if (wasFile) {
        EXPECT_TRUE(ReadBytes(*host) == before);
    }
    EXPECT_EQ(folder.Names(), names);
}

const TCauseCase CauseCases[] = {
    {"ReadOnlyFile", TStoreFault::FileReadOnly,
     [](const TTempFolder& f) {
         WriteBytes(f.Host("set.dat"), Header + "First1=1\r\n");
         fs::permissions(f.Host("set.dat"), fs::perms::owner_read);
         return f.Cp932("set.dat");
     }},
    {"FolderGone", TStoreFault::FolderMissing,
     [](const TTempFolder& f) { return f.Cp932("gone/set.dat"); }},
    {"FolderInPlaceOfTheFile", TStoreFault::NotAFile,
     [](const TTempFolder& f) {
         fs::create_directory(f.Host("set.dat"));
         return f.Cp932("set.dat");
     }},
    {"FileTooLarge", TStoreFault::FileTooLarge,
     [](const TTempFolder& f) {
         WriteBytes(f.Host("set.dat"), Header);
         fs::resize_file(f.Host("set.dat"), MaxStoreFileBytes + 1);
         return f.Cp932("set.dat");
     }},
    {"OddUtf16", TStoreFault::BrokenUtf16,
     [](const TTempFolder& f) {
         WriteBytes(f.Host("set.dat"), std::string("\xFE\xFF\0[\0s\0]", 8) + "\r");
         return f.Cp932("set.dat");
     }},
    {"NoCp932Name", TStoreFault::NoHostName,
     [](const TTempFolder& f) { return f.Cp932("\x85\x40.dat"); }},
#ifndef _WIN32
    {"NameTooLong", TStoreFault::NameTooLong,
     [](const TTempFolder& f) { return f.Cp932(std::string(300, 'n') + ".dat"); }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Causes, SaveCause, testing::ValuesIn(CauseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

#ifndef _WIN32
TEST(SaveCauses, ReadOnlyFolderAndFullDisk)
{
    TTempFolder folder;
    fs::create_directory(folder.Path() / "ro");
    GiveToTestUser(folder.Path() / "ro");
    fs::permissions(folder.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const auto readOnly = RunAsTestUser([&] {
        return StoreWinningNumbers(folder.Cp932("ro/set.dat"), SetA) == TStoreFault::FolderReadOnly;
    });
    if (readOnly) {
        EXPECT_TRUE(*readOnly);
    }
    EXPECT_TRUE(folder.Names(folder.Path() / "ro").empty());

    // A file size limit fails the write as a full disk does.
    const std::string before = BytesAfterSave(Padding("Notes", 4000), SetA);
    WriteBytes(folder.Host("set.dat"), before);
    EXPECT_TRUE(RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return StoreWinningNumbers(folder.Cp932("set.dat"), SetB) == TStoreFault::DiskFull;
    }));
    EXPECT_TRUE(SameBytes(ReadBytes(folder.Host("set.dat")), before));
}
#endif

#ifdef _WIN32
// A file another program keeps open (a CSV in Excel, a .dat in an editor):
// with reading shared, as Excel holds it, or with nothing shared. Every
// access is named as the file being in use, never as the folder's rights,
// and nothing is written.
struct THeldCase {
    const char* Name;
    DWORD Sharing;  // what the other program lets others do
};

class HeldFile : public testing::TestWithParam<THeldCase> {
protected:
    TTempFolder Folder;
    HANDLE Holder = INVALID_HANDLE_VALUE;

    void Hold(const fs::path& file)
    {
        Holder = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, GetParam().Sharing, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        if (Holder != INVALID_HANDLE_VALUE)
            CloseHandle(Holder);
    }
};

TEST_P(HeldFile, IsNamedAsInUseAndKeepsItsBytes)
{
    WriteBytes(Folder.Host("set.dat"), BytesAfterSave("", SetA));
    WriteBytes(Folder.Host("record.csv"), "\xEF\xBB\xBFold\r\n");
    const std::string dat = ReadBytes(Folder.Host("set.dat"));
    Hold(Folder.Host("set.dat"));
    const HANDLE datHolder = Holder;
    Hold(Folder.Host("record.csv"));

    EXPECT_EQ(StoreWinningNumbers(Folder.Cp932("set.dat"), SetB), TStoreFault::FileInUse);
    EXPECT_EQ(SaveCsvFile(Folder.Host("record.csv"), "new\r\n"), TStoreFault::FileInUse);
    if (GetParam().Sharing == 0) {
        // Nothing may even read it.
        EXPECT_EQ(LoadPrizeTable(Folder.Cp932("set.dat")).Fault, TStoreFault::FileInUse);
    }
    CloseHandle(datHolder);
    EXPECT_EQ(ReadBytes(Folder.Host("set.dat")), dat);
    CloseHandle(Holder);
    Holder = INVALID_HANDLE_VALUE;
    EXPECT_EQ(ReadBytes(Folder.Host("record.csv")), "\xEF\xBB\xBFold\r\n");
    EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"record.csv", "set.dat"}));
    const std::string text = Cp932ToUtf8Lossy(StoreFaultText(TStoreFault::FileInUse));
    EXPECT_EQ(text.rfind("別のプログラムがこのファイルを開いています", 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(Sharing, HeldFile,
                         testing::Values(THeldCase{"ReadShared", FILE_SHARE_READ}, THeldCase{"NothingShared", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });
#endif

TEST(SaveCauses, EachHasItsOwnJapaneseText)
{
    std::vector<std::string> texts;
    for (int cause = static_cast<int>(TStoreFault::UnstorableText);
         cause <= static_cast<int>(TStoreFault::Failed); ++cause) {
        const std::string text = StoreFaultText(static_cast<TStoreFault>(cause));
        EXPECT_FALSE(text.empty()) << cause;
        EXPECT_TRUE(Cp932ToUtf8(text)) << cause << " is no CP932";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << cause;
        texts.push_back(text);
    }
    EXPECT_EQ(StoreFaultText(TStoreFault::None), "");
    // The limit is named in its texts.
    EXPECT_NE(StoreFaultText(TStoreFault::FileTooLarge).find("16 MB"), std::string::npos);
    EXPECT_NE(StoreFaultText(TStoreFault::ResultTooLarge).find("16 MB"), std::string::npos);
}

}  // namespace

namespace {

// A save meets a folder whose lock another holds (here a change stopped
// half-way in a thread, as a stuck program would be): after MaxFolderLockWait
// it gives up with its cause, and the file is as it was. The holder then
// stores as usual.
TEST(SaveCauses, FolderLockHeldTooLongStoresNothing)
{
    TTempFolder folder;
    const std::string path = folder.Cp932("set.dat");
    WriteBytes(folder.Host("set.dat"), BytesAfterSave("", SetA));
    const std::string before = ReadBytes(folder.Host("set.dat"));

    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    TStoreFault holderFault = TStoreFault::Failed;
    std::thread holder([&] {
        holderFault = ChangeFileBytes(folder.Host("other.dat"), [&](std::string_view, TStoreFault&) {
            holding = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return std::optional<std::string>("[s]\r\nk=v\r\n");
        });
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(StoreWinningNumbers(path, SetB), TStoreFault::FolderBusy);
    EXPECT_TRUE(ReadBytes(folder.Host("set.dat")) == before);
    release = true;
    holder.join();
    EXPECT_EQ(holderFault, TStoreFault::None);
    EXPECT_EQ(StoreWinningNumbers(path, SetB), TStoreFault::None);
}

}  // namespace
