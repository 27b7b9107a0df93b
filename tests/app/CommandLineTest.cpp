// tavinko --from-announcement and --check, run as a script runs them: real
// files in a temporary folder, the output read back.

#include "app/CommandLine.h"

#include "TempFolder.h"
#include "app/Product.h"
#include "store/TextCodec.h"
#include "store/WinningNumberFile.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace {

// Gives four prizes with their digit counts, one of them bound to a 組, and the exchange period. A
// single line added to it, or numbers of unlike length, is enough to turn the status from 0 to 1
// in the cases below.
const char* const Announcement2025 =
    "2025年（令和7年）用 お年玉付郵便はがき等 当せん番号\n"
    "1等（下6けた）176357番\n"
    "2等（下4けた）2832番\n"
    "3等（下2けた）86番、65番、32番\n"
    "特別賞（下5けた）71632番、56540番、20161番 ※C組のみ\n"
    "引換期間は、2025年1月21日（火）から同年7月22日（火）まで\n";

// An argument as UTF-8: a narrow path takes the ANSI code page on Windows.
fs::path Arg(std::string_view utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Command is false when RunCommandLine gave no status, which means the window should start. Status
// then stays -1, a value that none of the expected exit codes uses.
struct TRun {
    int Status = -1;
    bool Command = false;
    std::string Out, Err;
};

// Reads from the start, since the writes left the position at the end, and then closes the file. A
// temporary file is deleted when it is closed, so each one can be read only once.
std::string Contents(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Runs in this process with temporary files in place of standard output and standard error. The
// date is fixed at 1 February 2025, so the outcome can't depend on the day the tests are run.
TRun Command(std::vector<fs::path> arguments)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    TRun run;
    const auto status = RunCommandLine(arguments, out, err, {2025, 2, 1});
    run.Command = status.has_value();
    run.Status = status.value_or(-1);
    run.Out = Contents(out);
    run.Err = Contents(err);
    return run;
}

class CommandLine : public testing::Test {
protected:
    // Must stay declared before Text and Set: members are initialised in that order, and both
    // paths are built from this folder. Each TEST_F gets its own fixture, so a set written by one
    // test isn't there for the next.
    TTempFolder Folder;
    fs::path Text = Folder.Host("announcement.txt");
    fs::path Set = Folder.Host("2025年.dat");
};

// A lone file name is not a command either: it is left for the window to open, and no status comes
// back.
TEST_F(CommandLine, NoCommandStartsTheWindow)
{
    EXPECT_FALSE(Command({}).Command);
    EXPECT_FALSE(Command({"set.dat"}).Command);
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutputWithExitZero)
{
    const TRun help = Command({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("tavinko --version"), std::string::npos);
    EXPECT_EQ(help.Err, "");
    const TRun version = Command({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "tavinko " + std::string(ProductFileVersion()) + "\n");
    EXPECT_EQ(version.Err, "");
}

// Status 1 still means a set was saved, only with something left out, so each case expects both
// the message and the file.
TEST_F(CommandLine, AnnouncementExitsByWhatWasUnderstood)
{
    // Out is how the output must begin. The notice of the save is looked for separately, since it
    // follows any lines about what was left out.
    struct TCase { const char* Name; std::string Text; int Status; const char* Out; };
    const TCase cases[] = {
        {"AllUnderstood", Announcement2025, 0, ""},
        {"UnderCp932", Utf8ToCp932Lossy(Announcement2025), 0, ""},
        {"WithABom", "\xEF\xBB\xBF" + std::string(Announcement2025), 0, ""},
        {"LinesLeftOver", std::string(Announcement2025) + "お問い合わせ 0120-23-2886\n", 1,
         "読み取れなかった行: お問い合わせ 0120-23-2886\n"},
        {"DigitsUnknown", "1等 176357\n特別賞 71632 620161\n", 1, "桁数か番号が分からないので入れなかった等級: 特別賞\n"},
    };
    for (const TCase& c : cases) {
        // Takes away the set of the case before, so that the file found afterwards can only come
        // from this run. On the first pass there is nothing to remove, which is no error.
        fs::remove(Set);
        WriteBytes(Text, c.Text);
        const TRun run = Command({"--from-announcement", Text, "-o", Set});
        EXPECT_EQ(run.Status, c.Status) << c.Name << run.Err;
        EXPECT_EQ(run.Out.substr(0, std::string_view(c.Out).size()), c.Out) << c.Name;
        EXPECT_NE(run.Out.find("を保存しました"), std::string::npos) << c.Name;
        EXPECT_TRUE(fs::exists(Set)) << c.Name;
    }
    const TLoadedTable loaded = LoadPrizeTable(Folder.Cp932("2025年.dat"));
    EXPECT_EQ(loaded.Table.Rows.size(), 1U);  // the last case: 特別賞 left out
}

// Status 2 is kept for runs that save nothing: a text without numbers, a text file that isn't
// there, or no -o to say where the set goes.
TEST_F(CommandLine, NothingToMakeWritesNothing)
{
    for (const std::string text : {"", "今年の当せん番号はまだです。\n"}) {
        WriteBytes(Text, text);
        const TRun run = Command({"--from-announcement", Text, "-o", Set});
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("当せん番号が見つかりませんでした"), std::string::npos);
        EXPECT_FALSE(fs::exists(Set));
    }
    EXPECT_EQ(Command({"--from-announcement", Folder.Host("none.txt"), "-o", Set}).Status, 2);
    EXPECT_EQ(Command({"--from-announcement", Text}).Status, 2);
    EXPECT_FALSE(fs::exists(Set));
}

// A number takes status 1 when its result is left open and 2 when it can't be read, but the
// readable ones are still checked. 6540 is open because it could be the end of 56540, whose first
// digit was not given; 156540 is open because only its 組 is unknown.
TEST_F(CommandLine, ChecksInTheWindowsWords)
{
    WriteBytes(Text, Announcement2025);
    // Makes the set with the other command first, so the checks read a file as --from-announcement
    // really writes it.
    ASSERT_EQ(Command({"--from-announcement", Text, "-o", Set}).Status, 0);
    struct TCase { std::vector<std::string> Numbers; int Status; const char* Out; };
    const TCase cases[] = {
        {{"455756"}, 0, "455756\tはずれ\n"},
        {{"176357", "C08組 156540"}, 0, "176357\t１等 当せん\nC08組 156540\t特別賞 当せん\n"},
        {{"B組 156540"}, 0, "B組 156540\t特別賞は C組のみ（このはがきは B組）\n"},
        {{"Ｃ０８組　１５６５４０"}, 0, "C08組 156540\t特別賞 当せん\n"},
        {{"156540"}, 1, "156540\t組を確かめてください（特別賞は C組のみ）\n"},
        {{"6540"}, 1, "6540\t特別賞 当せんの可能性あり\n"},
        {{"12x", "455756"}, 2, "455756\tはずれ\n"},
    };
    for (const TCase& c : cases) {
        std::vector<fs::path> arguments{"--check", Set};
        for (const std::string& number : c.Numbers)
            arguments.push_back(Arg(number));
        const TRun run = Command(arguments);
        EXPECT_EQ(run.Status, c.Status) << c.Out;
        EXPECT_EQ(run.Out, c.Out);
    }
}

// One object stands on each line, in the order of the arguments. The B組 card is a "miss" whose
// result still tells why, and two digits are enough for "won" with 32, because 3等 is decided by
// the last two.
TEST_F(CommandLine, CheckAsJson)
{
    WriteBytes(Text, Announcement2025);
    ASSERT_EQ(Command({"--from-announcement", Text, "-o", Set}).Status, 0);
    const TRun run = Command({"--check", Set, "--json", Arg("B組 156540"), "32"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out,
              "{\"number\":\"156540\",\"kumi\":\"B\",\"outcome\":\"miss\",\"prizes\":[],"
              "\"result\":\"特別賞は C組のみ（このはがきは B組）\"}\n"
              "{\"number\":\"32\",\"kumi\":null,\"outcome\":\"won\",\"prizes\":[\"３等\"],\"result\":\"３等 当せん\"}\n");
}

TEST_F(CommandLine, ASetThatCannotBeReadIsAnError)
{
    EXPECT_EQ(Command({"--check", Set, "1"}).Status, 2);  // none: not the 2004 set in its place
    // The file now exists, but its only section asks for nine digits, which the reading refuses.
    // Standard output stays empty, so a script can't take anything there for a result.
    WriteBytes(Set, "[Prize1]\r\nDigits=9\r\nNumber1=1\r\n");
    const TRun run = Command({"--check", Set, "1"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(Command({"--check", Set}).Status, 2);
}

// A file with no winning number in it (the announcement's text given in
// place of its set, an empty file, a set saved before its numbers were
// typed) would call a 1等 はずれ: it is an error that names the file.
TEST_F(CommandLine, ASetWithoutWinningNumbersIsAnError)
{
    struct TCase { const char* Name; std::string Bytes; const char* Message; };
    const TCase cases[] = {
        // Text with no section at all is no prize table, and the reading says so.
        {"TheAnnouncementsText", Announcement2025, "当せん番号構成ファイルではありません"},
        {"Empty", "", "には当せん番号がありません"},
        {"NineEmptyKeys", "[\x8D\x5C\x90\xAC\x97\x76\x91\x66]\r\nFirst1=\r\nFirst2=\r\nSecond=\r\n",
         "には当せん番号がありません"},
    };
    // The number given is the announcement's own 1等, the card for which a false はずれ would cost
    // most.
    for (const TCase& c : cases) {
        WriteBytes(Set, c.Bytes);
        const TRun run = Command({"--check", Set, "176357"});
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_TRUE(run.Out.empty()) << c.Name << run.Out;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << run.Err;
    }
}

}  // namespace
