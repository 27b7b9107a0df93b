/*
 * Checks reading and writing of INI values on real files, byte for byte. Most cases are rows of
 * tables: a test puts a row's bytes on disk under the host path, calls the store functions with
 * the CP932 path of the same file, and compares the text returned or the bytes left behind. A
 * fixture gives each test its own temporary folder, so no test sees the files of another. The
 * derived fixtures add a table parameter or prepare permissions. Later parts cover writes that
 * must fail without touching the old file, files in UTF-8 and UTF-16, and arbitrary bytes up to
 * the size limit.
 */
#include "store/IniFile.h"

#include "store/FileBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// CP932 characters that trip byte-wise handling.
const std::string Kousei = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素: 構 ends in "\"
const std::string KouseiDecoy = "\x8D\x5C\x90\xAC\x97\x56\x91\x66";  // 構成遊素: 要 97 76, 遊 97 56
const std::string A = "\x83\x41";   // ア
const std::string Di = "\x83\x61";  // ヂ: ア with its second byte in lower case
const std::string Zo = "\x83\x5D";  // ゾ: its second byte is "]"
const std::string Lead = "\x83";    // a lead byte with nothing after it

// Given as the default wherever a key may be missing. No case stores this text, so getting it back
// means "not found", which an empty result could not tell from a key with an empty value.
const std::string Default = "(default)";

// Base of the fixtures below. It creates no file itself, so a test that writes nothing first
// starts with an empty folder.
class IniFile : public testing::Test {
protected:
    // Must stay the first member: Path and Host are initialized from it, and members are
    // initialized in the order of their declaration.
    TTempFolder Folder;
    // The same file under two names: Path is the CP932 text that the store functions take, Host
    // the path for the direct file access of the test.
    const std::string Path = Folder.Cp932("t.ini");
    const fs::path Host = Folder.Host("t.ini");

    std::string Read(std::string_view section, std::string_view key) const
    {
        return ReadIniString(section, key, Default, Path);
    }
};

// ---- reading ----------------------------------------------------------------

struct ReadCase {
    std::string label;
    std::string file;
    std::string section;
    std::string key;
    // The text read, or Default where the key must not be found.
    std::string expected;
};

// GoogleTest prints a parameter with this operator. Without it, a failing case would show up as a
// dump of the object's bytes instead of its label.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.label; }

class Reading : public IniFile, public testing::WithParamInterface<ReadCase> {};

// Run by both tables below: Names varies how section and key are found, Values how the text after
// the "=" is taken.
TEST_P(Reading, FindsTheValue)
{
    const ReadCase& c = GetParam();
    WriteBytes(Host, c.file);
    EXPECT_EQ(Read(c.section, c.key), c.expected);
}

// Names match without regard to ASCII case and with the blanks around them ignored. Only the first
// section of a name counts: in "first section wins", [S] matches "s" too, but b=3 stands in the
// second one and is not found. A line such as "[t" without its bracket does not end the section
// before it, so k=1 still belongs to [s].
INSTANTIATE_TEST_SUITE_P(
    Names, Reading,
    testing::Values(
        ReadCase{"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
        ReadCase{"key in another case", "[S]\r\nfirst1=1\r\n", "s", "FIRST1", "1"},
        ReadCase{"kousei", "[" + Kousei + "]\r\nFirst1=1\r\n", Kousei, "First1", "1"},
        // Folding the second byte 76 ("v") would make 要 equal 遊.
        ReadCase{"kousei against its decoy", "[" + KouseiDecoy + "]\r\nFirst1=1\r\n", Kousei,
                 "First1", Default},
        ReadCase{"a against di", "[s]\r\n" + Di + "=1\r\n", "s", A, Default},
        ReadCase{"a", "[s]\r\n" + Di + "=1\r\n" + A + "=2\r\n", "s", A, "2"},
        ReadCase{"zo in a section name", "[" + Zo + "]\r\nk=1\r\n", Zo, "k", "1"},
        // 83 5D is ゾ, not a lead byte and "]": the line has no "]".
        ReadCase{"zo is no bracket", "[" + Zo + "\r\nk=1\r\n", Lead, "k", Default},
        ReadCase{"last bracket", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
        ReadCase{"text after the bracket", "[s] ; note\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"blanks around names", " \t[ s ]\t\r\n\v k \f= v\r\n", "s", "k", "v"},
        ReadCase{"names given with blanks", "[s]\r\nk=v\r\n", " s ", "\tk ", "v"},
        ReadCase{"equals in a section name", "[a=b]\r\nk=1\r\n", "a=b", "k", "1"},
        ReadCase{"no bracket is no section", "[s]\r\n[t\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"first section wins", "[s]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n", "s", "b", Default},
        ReadCase{"first key wins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        ReadCase{"key of another section", "[s]\r\n[t]\r\nk=1\r\n", "s", "k", Default},
        ReadCase{"key before any section", "k=1\r\n[s]\r\n", "s", "k", Default},
        ReadCase{"no equals is no key", "[s]\r\nk\r\n", "s", "k", Default},
        ReadCase{"comment", "[s]\r\n;k=1\r\n", "s", "k", Default},
        ReadCase{"missing section", "[t]\r\nk=1\r\n", "s", "k", Default},
        ReadCase{"empty file", "", "s", "k", Default}));

// Blanks go first, then one pair of equal quotes, so k=" a " gives " a " with its blanks and ""a""
// gives "a" with one pair left. CR, LF and CRLF each end a line, also right after a lead byte: 83
// 0D is no character, so the CR still ends the line and j on the next one is found. In the NUL
// case the s suffix keeps the text behind the NUL in the literal.
INSTANTIATE_TEST_SUITE_P(
    Values, Reading,
    testing::Values(
        ReadCase{"empty value", "[s]\r\nk=\r\n", "s", "k", ""},
        ReadCase{"blank value", "[s]\r\nk= \t \r\n", "s", "k", ""},
        ReadCase{"every blank trimmed", "[s]\r\nk= \t\v\f\x1Av w\x1A\f\v\t \r\n", "s", "k", "v w"},
        ReadCase{"equals in the value", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        ReadCase{"lf line ends", "[s]\nj=0\nk=1\n", "s", "k", "1"},
        ReadCase{"cr line ends", "[s]\rj=0\rk=1\r", "s", "k", "1"},
        ReadCase{"mixed line ends", "[s]\r\rj=0\n\r\nk=1", "s", "k", "1"},
        ReadCase{"double quotes", "[s]\r\nk=\" a \"\r\n", "s", "k", " a "},
        ReadCase{"single quotes", "[s]\r\nk='a'\r\n", "s", "k", "a"},
        ReadCase{"only one pair goes", "[s]\r\nk=\"\"a\"\"\r\n", "s", "k", "\"a\""},
        ReadCase{"empty quotes", "[s]\r\nk=\"\"\r\n", "s", "k", ""},
        ReadCase{"one quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        ReadCase{"unequal quotes", "[s]\r\nk=\"a'\r\n", "s", "k", "\"a'"},
        ReadCase{"quoted katakana", "[s]\r\nk=\"" + A + "\"\r\n", "s", "k", A},
        // 83 22 is one character: the value does not end in a quote.
        ReadCase{"lead byte before the quote", "[s]\r\nk=\"a\x83\"\r\n", "s", "k", "\"a\x83\""},
        ReadCase{"nul ends the value", "[s]\r\nk=12\0 34\r\nj=5\r\n"s, "s", "k", "12"},
        ReadCase{"lead byte at a line end", "[s]\rk=x\x83\rj=2\r", "s", "j", "2"},
        ReadCase{"lead byte kept at a line end", "[s]\rk=x\x83\rj=2\r", "s", "k", "x\x83"},
        ReadCase{"lead byte at the file end", "[s]\r\nk=x\x83", "s", "k", "x\x83"}));

struct LengthCase {
    std::string label;
    std::string value;
    // Differs from value where the value is longer than the 1023 bytes that a read gives back.
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const LengthCase& c) { return os << c.label; }

class LongValues : public IniFile, public testing::WithParamInterface<LengthCase> {};

TEST_P(LongValues, AreCutAtACharacterBoundary)
{
    const LengthCase& c = GetParam();
    WriteBytes(Host, "[s]\r\nk=" + c.value + "\r\n");
    EXPECT_EQ(Read("s", "k"), c.expected);
}

// The limit is 1023 bytes, and a character is never split. 1021 bytes and the two of ア make 1023
// and stay whole; 1022 and ア make 1024, and a cut at 1023 would leave the lone byte 83, so only
// 1022 remain. The last case is 1025 bytes with its quotes: cutting before unquoting would lose
// the closing quote, and the opening one would stay in the text.
INSTANTIATE_TEST_SUITE_P(
    IniFile, LongValues,
    testing::Values(LengthCase{"1023 bytes", std::string(1023, 'x'), std::string(1023, 'x')},
                    LengthCase{"1024 bytes", std::string(1024, 'x'), std::string(1023, 'x')},
                    LengthCase{"katakana ends at 1023", std::string(1021, 'x') + A + "y",
                               std::string(1021, 'x') + A},
                    LengthCase{"katakana over 1023", std::string(1022, 'x') + A,
                               std::string(1022, 'x')},
                    LengthCase{"100 kB", std::string(100'000, '7'), std::string(1023, '7')},
                    LengthCase{"cut after unquoting", "\"" + std::string(1023, 'q') + "\"",
                               std::string(1023, 'q')}));

TEST_F(IniFile, ReadsTheDefaultWhereThereIsNoFile)
{
    EXPECT_EQ(Read("s", "k"), Default);
    // A folder of that name cannot be read as a file and counts as no file.
    fs::create_directory(Host);
    EXPECT_EQ(Read("s", "k"), Default);
    EXPECT_EQ(ReadIniString("s", "k", Default, Folder.Cp932("no/t.ini")), Default);
    // The name ends in a lead byte, so it is no CP932 text and has no host path.
    EXPECT_EQ(ReadIniString("s", "k", Default, Folder.Cp932("t\x83")), Default);
}

// ---- writing ----------------------------------------------------------------

struct WriteCase {
    std::string label;
    std::optional<std::string> before;  // none: no file
    std::string section;
    std::string key;
    std::string value;
    // All bytes of the file after the write, so that a change anywhere else in it fails the case.
    std::string after;
};

std::ostream& operator<<(std::ostream& os, const WriteCase& c) { return os << c.label; }

class Writing : public IniFile, public testing::WithParamInterface<WriteCase> {};

// Compares the file as a whole and then reads the key back, which also shows that quotes added by
// the write come off again.
TEST_P(Writing, ChangesOnlyTheOneLine)
{
    const WriteCase& c = GetParam();
    if (c.before)
        WriteBytes(Host, *c.before);
    ASSERT_TRUE(WriteIniString(c.section, c.key, c.value, Path));
    EXPECT_EQ(ReadBytes(Host), c.after);
    EXPECT_EQ(ReadIniString(c.section, c.key, Default, Path), c.value);
}

// In place, the line keeps everything up to its "=" and its line end: "  k = old  " becomes "  k
// =new". A new key goes after the last line of the section that is not blank, so blank lines
// before the next section stay behind it. An added line ends in CRLF whatever the file uses, and a
// last line without a line end gets one first. A value is put in double quotes only if reading
// would otherwise strip it: " a " and 'a' need them, a single quote character does not.
INSTANTIATE_TEST_SUITE_P(
    IniFile, Writing,
    testing::Values(
        WriteCase{"new file", std::nullopt, "s", "k", "v", "[s]\r\nk=v\r\n"},
        WriteCase{"empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        WriteCase{"kousei", std::nullopt, Kousei, "First1", "1",
                  "[" + Kousei + "]\r\nFirst1=1\r\n"},
        WriteCase{"value in place", "; c\r\n[s]\r\n  k = old  \r\nj=1\n[t]\r\nk=x",
                  "s", "k", "new", "; c\r\n[s]\r\n  k =new\r\nj=1\n[t]\r\nk=x"},
        WriteCase{"empty value in place", "[s]\r\nk=old\r\n", "s", "k", "", "[s]\r\nk=\r\n"},
        WriteCase{"cr line ends kept", "[s]\ra=1\rb=2\r", "s", "a", "3", "[s]\ra=3\rb=2\r"},
        WriteCase{"key keeps its spelling", "[S]\r\nFIRST1=1\r\n", "s", "First1", "2",
                  "[S]\r\nFIRST1=2\r\n"},
        WriteCase{"first key of a name", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3",
                  "[s]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"new key after the last line", "[s]\r\na=1\r\n\r\n\r\n[t]\r\n", "s", "b", "2",
                  "[s]\r\na=1\r\nb=2\r\n\r\n\r\n[t]\r\n"},
        WriteCase{"new key after a comment", "[s]\r\na=1\r\n; end\r\n", "s", "b", "2",
                  "[s]\r\na=1\r\n; end\r\nb=2\r\n"},
        WriteCase{"new key in an empty section", "[s]\r\n[t]\r\n", "s", "b", "2",
                  "[s]\r\nb=2\r\n[t]\r\n"},
        WriteCase{"new key at the end without line end", "[s]\r\na=1", "s", "b", "2",
                  "[s]\r\na=1\r\nb=2\r\n"},
        WriteCase{"new key after a lf line", "[s]\na=1\n", "s", "b", "2", "[s]\na=1\nb=2\r\n"},
        WriteCase{"new key after a cr at the file end", "[s]\ra=1\r", "s", "b", "2",
                  "[s]\ra=1\rb=2\r\n"},
        WriteCase{"new key in the first section of a name", "[s]\r\na=1\r\n[s]\r\nb=1\r\n",
                  "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n[s]\r\nb=1\r\n"},
        WriteCase{"a comment is no key", "[s]\r\n;k=1\r\n", "s", "k", "2",
                  "[s]\r\n;k=1\r\nk=2\r\n"},
        WriteCase{"a and di", "[s]\r\n" + Di + "=1\r\n", "s", A, "2",
                  "[s]\r\n" + Di + "=1\r\n" + A + "=2\r\n"},
        WriteCase{"kousei and its decoy", "[" + KouseiDecoy + "]\r\nFirst1=1\r\n", Kousei,
                  "First1", "2",
                  "[" + KouseiDecoy + "]\r\nFirst1=1\r\n[" + Kousei + "]\r\nFirst1=2\r\n"},
        WriteCase{"zo", "[" + Zo + "]\r\nk=1\r\n", Zo, "k", "2", "[" + Zo + "]\r\nk=2\r\n"},
        WriteCase{"new section", "[s]\r\na=1\r\n", "t", "k", "v", "[s]\r\na=1\r\n[t]\r\nk=v\r\n"},
        WriteCase{"new section without line end", "[s]\r\na=1", "t", "k", "v",
                  "[s]\r\na=1\r\n[t]\r\nk=v\r\n"},
        WriteCase{"new section after blank lines", "a=1\n\n", "t", "k", "v",
                  "a=1\n\n[t]\r\nk=v\r\n"},
        WriteCase{"names given with blanks", "[s]\r\nk=1\r\n", " s\t", " k ", "2",
                  "[s]\r\nk=2\r\n"},
        WriteCase{"blanks kept by quotes", std::nullopt, "s", "k", " a ",
                  "[s]\r\nk=\" a \"\r\n"},
        WriteCase{"quotes kept by quotes", std::nullopt, "s", "k", "'a'",
                  "[s]\r\nk=\"'a'\"\r\n"},
        WriteCase{"one quote needs none", std::nullopt, "s", "k", "\"", "[s]\r\nk=\"\r\n"}));

// Every text written reads back unchanged.
class RoundTrip : public IniFile, public testing::WithParamInterface<std::string> {};

TEST_P(RoundTrip, ReadsBackWhatWasWritten)
{
    const std::string& value = GetParam();
    ASSERT_TRUE(WriteIniString("s", "k", value, Path));
    // Puts a line after the value. A value that ran over its line end, as a trailing lead byte
    // might cause, would swallow this key.
    ASSERT_TRUE(WriteIniString("s", "j", "after", Path));  // a line follows
    EXPECT_EQ(Read("s", "k"), value);
    // The first write created the line, this one replaces it. Both ways have to quote alike, and
    // the neighbour j must survive.
    ASSERT_TRUE(WriteIniString("s", "k", value, Path));  // in place, too
    EXPECT_EQ(Read("s", "k"), value);
    EXPECT_EQ(Read("s", "j"), "after");
}

// Texts that a plain k=value line would change on reading: blanks at either end, and pairs of
// quotes. The text "" has to be stored as """", since one pair goes when it is read. The last
// value has 1023 bytes, the longest that comes back uncut.
INSTANTIATE_TEST_SUITE_P(
    IniFile, RoundTrip,
    testing::Values(""s, " "s, " a"s, "a "s, "\ta\t"s, "\x1A"s, "\v\f"s, "\"a\""s, "'a'"s,
                    "\""s, "'"s, "\"\""s, "\"a'"s, " \""s, "\" "s, "a\""s, "\"a"s, "\"\"a\"\""s,
                    "a=b"s, ";a"s, "[a]"s, A, "\"" + A + "\"", " " + Kousei + " ", Zo,
                    "x" + Lead, "834131"s, std::string(1023, '9')));

struct RefusedCase {
    std::string label;
    std::string section;
    std::string key;
    std::string value;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.label; }

class Refused : public IniFile, public testing::WithParamInterface<RefusedCase> {};

// Tried twice: with no file, where none may be created, and with a file, whose bytes must stay as
// they are.
TEST_P(Refused, WritesNothing)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(WriteIniString(c.section, c.key, c.value, Path));
    EXPECT_FALSE(fs::exists(Host));
    const std::string before = "[s]\r\nk=1\r\n";
    WriteBytes(Host, before);
    EXPECT_FALSE(WriteIniString(c.section, c.key, c.value, Path));
    EXPECT_EQ(ReadBytes(Host), before);
}

// Each of these would read back as something else. The section "s\n[t]" would make two lines,
// "[t]=1" would count as a section line, and " ;k" is a comment once its blank is trimmed. A value
// ending in a lead byte is refused only where it needs quotes, as " a" does for its blank; without
// quotes it is followed by the line end and can be stored, as the round trip shows.
INSTANTIATE_TEST_SUITE_P(
    IniFile, Refused,
    testing::Values(RefusedCase{"cr in value", "s", "k", "1\r2"},
                    RefusedCase{"lf in value", "s", "k", "1\n"},
                    RefusedCase{"nul in value", "s", "k", "1\0"s},
                    RefusedCase{"cr in key", "s", "k\r", "1"},
                    RefusedCase{"lf in key", "s", "\nk", "1"},
                    RefusedCase{"nul in key", "s", "k\0"s, "1"},
                    RefusedCase{"cr in section", "s\r", "k", "1"},
                    RefusedCase{"lf in section", "s\n[t]", "k", "1"},
                    RefusedCase{"nul in section", "s\0"s, "k", "1"},
                    RefusedCase{"equals in key", "s", "a=b", "1"},
                    RefusedCase{"key like a section", "s", "[t]", "1"},
                    RefusedCase{"key like a comment", "s", " ;k", "1"},
                    // A half character would take the "]", the "=" or the quote.
                    RefusedCase{"section ends in a lead byte", "s" + Lead, "k", "1"},
                    RefusedCase{"key ends in a lead byte", "s", "k" + Lead, "1"},
                    RefusedCase{"quoted value ends in a lead byte", "s", "k", " a" + Lead}));

// ---- where it cannot store --------------------------------------------------

TEST_F(IniFile, WriteIntoAMissingFolderCreatesNothing)
{
    EXPECT_FALSE(WriteIniString("s", "k", "v", Folder.Cp932("missing/t.ini")));
    EXPECT_TRUE(Folder.Names().empty());
}

TEST_F(IniFile, WriteOntoAFolderChangesNothing)
{
    fs::create_directory(Host);
    EXPECT_FALSE(WriteIniString("s", "k", "v", Path));
    EXPECT_TRUE(fs::is_directory(Host));
    EXPECT_TRUE(Folder.Names(Host).empty());
    // Nothing beside the folder t.ini: a failed write leaves no file of its own behind.
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"t.ini"});
}

TEST_F(IniFile, WriteToAPathThatIsNoCp932Fails)
{
    // 85 40 is an undefined CP932 code, so no host name can be made of it.
    EXPECT_FALSE(WriteIniString("s", "k", "v", Folder.Cp932("t\x85\x40.ini")));
    EXPECT_FALSE(WriteIniString("s", "k", "v", Folder.Cp932("")));
    EXPECT_TRUE(Folder.Names().empty());
}

// Read-only cases, run as a user to whom permission bits apply.
class ReadOnly : public IniFile {
protected:
    const std::string Before = "[s]\r\nk=1\r\n";

    // The folder and the file must both belong to the test user, or the user would be refused for
    // not being the owner and not for the bits under test. The file is handed over after it is
    // written, as it does not exist before.
    void SetUp() override
    {
        GiveToTestUser(Folder.Path());
        WriteBytes(Host, Before);
        GiveToTestUser(Host);
    }

    // Tries a write as the test user and expects it to fail without a trace. The caller sets the
    // permission bits first. This should be the last step of a test, because the skip inside
    // leaves only this function and not its caller.
    void ExpectNotStored()
    {
        const auto stored = RunAsTestUser([&] { return WriteIniString("s", "k", "2", Path); });
        // An empty result means that the call could not be run as the test user, which says
        // nothing about the store, so the test is skipped. A false result is the refusal that is
        // wanted.
        if (!stored)
            GTEST_SKIP() << "cannot drop root rights to user 65534";
        EXPECT_FALSE(*stored);
        // Gives back the bits that a test took away. Without them the file could not be read
        // below, for example after UnreadableFileIsNotReplaced, which leaves only the write bit.
        fs::permissions(Folder.Path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(Host, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(ReadBytes(Host), Before);
        EXPECT_EQ(Folder.Names(), std::vector<std::string>{"t.ini"});
    }
};

TEST_F(ReadOnly, FileInAWritableFolderIsNotReplaced)
{
    // The folder still takes new files, and on POSIX a rename over the old file needs rights to
    // the folder only. The refusal must therefore come from looking at the file's own bits.
    fs::permissions(Host, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExpectNotStored();
}

// Windows has no read-only folders nor files that can be written but not read.
#ifndef _WIN32
TEST_F(ReadOnly, FolderTakesNoWrite)
{
    // The folder can be listed and entered, but no file can be created in it or renamed. The file
    // itself keeps its bits.
    fs::permissions(Folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectNotStored();
}

// A file that cannot be read must not be replaced by one with only the new key.
TEST_F(ReadOnly, UnreadableFileIsNotReplaced)
{
    fs::permissions(Host, fs::perms::owner_write);
    ExpectNotStored();
}
#endif

TEST_F(ReadOnly, WritableFileIsStoredAsThatUser)
{
    // The other cases fail for their bits, not because the user can do nothing.
    const auto stored = RunAsTestUser([&] { return WriteIniString("s", "k", "2", Path); });
    if (!stored)
        GTEST_SKIP() << "cannot drop root rights to user 65534";
    EXPECT_TRUE(*stored);
    EXPECT_EQ(ReadBytes(Host), "[s]\r\nk=2\r\n");
}

// POSIX file size limits, permission bits and symbolic links (which Windows
// gives only to privileged users).
#ifndef _WIN32
TEST_F(IniFile, FullDiskLeavesTheOldFileWhole)
{
    // 10 bytes of section and key, 4000 of comment and a CRLF: 4012 bytes, about twice the limit
    // set below, so that the write fails partway.
    const std::string before = "[s]\r\nk=1\r\n" + std::string(4000, ';') + "\r\n";
    WriteBytes(Host, before);
    // A file size limit makes the write of the new file fail as a full disk does.
    const bool stored = RunInChild([&] {
        // By default this signal ends the process at the limit. When it is ignored, the write call
        // returns an error instead, which the store has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both lowered, and a hard limit cannot be raised again without
        // privileges. That is why this runs in a child process: the limit would otherwise hold for
        // the tests that follow.
        const rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return WriteIniString("s", "k", "2", Path);
    });
    EXPECT_FALSE(stored);
    EXPECT_EQ(ReadBytes(Host), before);
    // The partly written new file must be gone, too.
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"t.ini"});
}

TEST_F(IniFile, ReplacementKeepsPermissionBits)
{
    WriteBytes(Host, "[s]\r\nk=1\r\n");
    // These are the bits 0640. A newly created file would usually get others, so they only survive
    // if the write carries them over.
    const auto bits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(Host, bits);
    ASSERT_TRUE(WriteIniString("s", "k", "2", Path));
    EXPECT_EQ(fs::status(Host).permissions(), bits);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"t.ini"});
}

// Whoever runs the program: root, too, leaves a file without write bits alone,
// as Windows' read-only attribute stops every user.
TEST_F(IniFile, FileWithoutWriteBitsIsNotReplacedByAnyone)
{
    const std::string before = "[s]\r\nk=1\r\n";
    WriteBytes(Host, before);
    fs::permissions(Host, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(WriteIniString("s", "k", "2", Path));
    // The first call would change a line and this one would append a section: both kinds of write
    // must respect the bits.
    EXPECT_FALSE(WriteIniString("t", "k", "2", Path));
    EXPECT_EQ(ReadBytes(Host), before);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"t.ini"});
}

// Root writing a user's settings (sudo tavinko) must leave them that user's:
// a file that had become root's could not be written by the user again.
TEST_F(IniFile, ReplacementKeepsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can write a file of another user";
    // The user needs the folder as well, since the second write below is made with the user's own
    // rights.
    GiveToTestUser(Folder.Path());
    WriteBytes(Host, "[s]\r\nk=1\r\n");
    GiveToTestUser(Host);
    fs::permissions(Host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);

    ASSERT_TRUE(WriteIniString("s", "k", "2", Path));

    struct stat info {};
    ASSERT_EQ(stat(Host.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type from st_mode and keeps the permission bits together with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    // What the ownership is for: after root's write, the user can still store a value.
    const auto stored = RunAsTestUser([&] { return WriteIniString("s", "k", "3", Path); });
    ASSERT_TRUE(stored.has_value()) << "cannot drop root rights to user 65534";
    EXPECT_TRUE(*stored);
    EXPECT_EQ(ReadBytes(Host), "[s]\r\nk=3\r\n");
}

TEST_F(IniFile, WritesThroughASymbolicLink)
{
    fs::create_directory(Folder.Path() / "real");
    fs::create_directory(Folder.Path() / "links");
    const fs::path target = Folder.Path() / "real" / "t.ini";
    const fs::path link = Folder.Path() / "links" / "t.ini";
    WriteBytes(target, "[s]\r\nk=1\r\n");
    // The link's text is relative, so it counts from the folder "links" and not from the working
    // directory. A write that resolved it wrongly would miss the target.
    fs::create_symlink("../real/t.ini", link);

    ASSERT_TRUE(WriteIniString("s", "k", "2", Folder.Cp932("links/t.ini")));
    // Renaming a new file over the link would leave a plain file here and the old value in the
    // target. The link must stay a link with the same text, and neither folder may hold a further
    // file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(fs::read_symlink(link), "../real/t.ini");
    EXPECT_EQ(ReadBytes(target), "[s]\r\nk=2\r\n");
    EXPECT_EQ(Folder.Names(Folder.Path() / "real"), std::vector<std::string>{"t.ini"});
    EXPECT_EQ(Folder.Names(Folder.Path() / "links"), std::vector<std::string>{"t.ini"});
}
#endif

// ---- files with a byte-order mark -------------------------------------------

const std::string Utf8Bom = "\xEF\xBB\xBF";
const std::string KouseiUtf8 = "\xE6\xA7\x8B\xE6\x88\x90\xE8\xA6\x81\xE7\xB4\xA0";  // 構成要素
const std::string AUtf8 = "\xE3\x82\xA2";                                       // ア
const std::string WaveDashUtf8 = "\xE3\x80\x9C";  // 〜 U+301C: no CP932 form of its own
const std::string SmileUtf8 = "\xF0\x9F\x98\x80";  // U+1F600
const std::string EAcuteUtf8 = "\xC3\xA9";            // é: no CP932 form

// UTF-16LE bytes with a byte-order mark for 16-bit units.
// UTF-16 with its byte-order mark, little- or big-endian.
std::string Utf16(std::u16string_view units, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each unit gives two bytes, ordered by hand so that the result does not depend on the
    // machine. ア is U+30A2: 30 A2 in big-endian, A2 30 in little-endian.
    for (const char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST_F(IniFile, Utf8FileIsReadAndWrittenInUtf8)
{
    // Characters that CP932 cannot hold. They show that a write leaves the other lines as they are
    // and does not pass them through CP932, which would lose them.
    const std::string comment = "; " + WaveDashUtf8 + SmileUtf8 + "\r\n";
    WriteBytes(Host, Utf8Bom + comment + "[" + KouseiUtf8 + "]\r\nFirst1=" + AUtf8 +
                         "\r\nFirst2=" + EAcuteUtf8 + "\r\n");
    EXPECT_EQ(Read(Kousei, "first1"), A);
    EXPECT_EQ(Read(Kousei, "First2"), "?");  // no CP932 form: as the ANSI functions give it

    // The value ends in a blank, so it is stored in a further pair of quotes: "ゾ" with its blank
    // becomes ""ゾ" ". The next two writes add a key to an existing section and a new section, so
    // each way of writing is seen to use UTF-8.
    ASSERT_TRUE(WriteIniString(Kousei, "First1", "\"" + Zo + "\" ", Path));
    ASSERT_TRUE(WriteIniString(Kousei, "Second", "1", Path));
    ASSERT_TRUE(WriteIniString("t", "k", "v", Path));
    // First2 still holds its é, although it reads as "?": only the lines that were written have
    // changed.
    EXPECT_EQ(ReadBytes(Host), Utf8Bom + comment + "[" + KouseiUtf8 +
                                   "]\r\nFirst1=\"\"\xE3\x82\xBE\" \"\r\nFirst2=" + EAcuteUtf8 +
                                   "\r\nSecond=1\r\n[t]\r\nk=v\r\n");
    EXPECT_EQ(Read(Kousei, "First1"), "\"" + Zo + "\" ");
}

// Without a mark: valid UTF-8 whose section names have no CP932 reading is
// read and written as UTF-8, one section of a name; every other file is CP932.
struct TUnmarkedCase {
    // Becomes part of the test's name, so it has to be unique and made of ASCII letters and
    // digits.
    const char* Name;
    std::string Bytes;
    std::string First1;  // as read, CP932
    std::string After;   // after First1 is written as "1"
};

// In the second case the only section name is ASCII, which CP932 can read, so the UTF-8 value does
// not count and the new section is added in CP932 bytes. In the last, E3 82 lacks its third byte
// before the CR, so the file is not valid UTF-8 as a whole. Both read as "" because the section is
// not found under its CP932 name, and the old section stays beside the new one.
const TUnmarkedCase UnmarkedCases[] = {
    {"Utf8Names", "[" + KouseiUtf8 + "]\r\nFirst1=" + AUtf8 + "\r\n", A,
     "[" + KouseiUtf8 + "]\r\nFirst1=1\r\n"},
    {"Utf8WithAsciiNamesStaysCp932", "[s]\r\nk=" + AUtf8 + "\r\n", "",
     "[s]\r\nk=" + AUtf8 + "\r\n[" + Kousei + "]\r\nFirst1=1\r\n"},
    {"Cp932File", "[" + Kousei + "]\r\nFirst1=" + A + "\r\n", A, "[" + Kousei + "]\r\nFirst1=1\r\n"},
    {"BrokenUtf8IsCp932", "[" + KouseiUtf8 + "]\r\nFirst1=\xE3\x82\r\n", "",
     "[" + KouseiUtf8 + "]\r\nFirst1=\xE3\x82\r\n[" + Kousei + "]\r\nFirst1=1\r\n"},
};

class UnmarkedFile : public IniFile, public testing::WithParamInterface<TUnmarkedCase> {};

TEST_P(UnmarkedFile, IsReadAndWrittenInTheEncodingItsNamesShow)
{
    WriteBytes(Host, GetParam().Bytes);
    // The default here is the empty text, so an empty First1 in the table stands for a key that
    // was not found.
    EXPECT_EQ(ReadIniString(Kousei, "First1", "", Path), GetParam().First1);
    ASSERT_TRUE(WriteIniString(Kousei, "First1", "1", Path));
    EXPECT_EQ(ReadBytes(Host), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Encodings, UnmarkedFile, testing::ValuesIn(UnmarkedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both byte orders, each read and written in its own.
class Utf16File : public IniFile, public testing::WithParamInterface<bool> {};

TEST_P(Utf16File, IsReadAndWrittenInItsOwnByteOrder)
{
    const bool bigEndian = GetParam();
    // A pair of surrogates and a lone one, which no conversion may lose.
    const std::u16string comment = u"; \U0001F600 \xD800 \r\n";
    WriteBytes(Host, Utf16(comment + u"[構成要素]\r\nFirst1=ア\r\n", bigEndian));
    EXPECT_EQ(Read(Kousei, "First1"), A);

    // The first write replaces a value, the second adds a line. Both must come out in the file's
    // byte order, with the surrogates in the comment unchanged.
    ASSERT_TRUE(WriteIniString(Kousei, "First1", "411", Path));
    ASSERT_TRUE(WriteIniString(Kousei, "Fifth1", Zo, Path));
    EXPECT_EQ(ReadBytes(Host),
              Utf16(comment + u"[構成要素]\r\nFirst1=411\r\nFifth1=ゾ\r\n", bigEndian));
}

TEST_P(Utf16File, OfAnOddLengthIsReadButNotRewritten)
{
    // 2 bytes of mark, 10 units of 2 bytes and one byte more make 23, so the last byte belongs to
    // no unit. Reading can pass over it, but a rewrite could not keep it as text.
    const std::string before = Utf16(u"[s]\r\nk=1\r\n", GetParam()) + "\x20";
    WriteBytes(Host, before);
    EXPECT_EQ(Read("s", "k"), "1");
    // StoreIniString names the reason of a refusal, where WriteIniString gives only true or false.
    // This tells the wanted refusal from a failure of another kind.
    EXPECT_EQ(StoreIniString("s", "k", "2", Path), TStoreFault::BrokenUtf16);
    EXPECT_EQ(ReadBytes(Host), before);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16File, testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

// The mark makes this a UTF-8 file, so a value has to be converted before it is stored. One that
// would not read back as the same bytes is refused, and the old value stays.
TEST_F(IniFile, TextWithoutAnExactFormInTheFilesEncodingIsRefused)
{
    const std::string before = Utf8Bom + "[s]\r\nk=1\r\n";
    WriteBytes(Host, before);
    // ED 40 reads back from Unicode as FA 5C, another text.
    EXPECT_EQ(StoreIniString("s", "k", "\xED\x40", Path), TStoreFault::NotInFileEncoding);
    EXPECT_FALSE(WriteIniString("s", "k", "\x85\x40", Path));  // not CP932 at all
    EXPECT_EQ(ReadBytes(Host), before);
}

// ---- any bytes as a file ----------------------------------------------------

// Bytes of every kind, with many of those that INI syntax and CP932 care about.
std::string Garbage(unsigned seed, std::size_t size)
{
    // The s suffix gives the string its full length; as a plain C string it would end at the NUL
    // in the middle.
    static const std::string special = "[]=;\"' \t\r\n\x1A\0\x81\x83\x9F\xE0\xFC\x5C\x5D"s;
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        const unsigned draw = random();
        // The lowest bit of the draw decides: if it is set, the bits above it pick one of the
        // special bytes, otherwise bits 8 to 15 become the byte as they are. About half of the
        // bytes are thus special.
        byte = draw % 2 ? special[(draw >> 1) % special.size()] : static_cast<char>(draw >> 8);
    }
    return bytes;
}

// What a read may return for any file: at most 1023 bytes, with no line end and no NUL. The s
// suffix is needed for the NUL to be among the characters searched for.
bool IsSaneText(const std::string& text)
{
    return text.size() <= 1023 && text.find_first_of("\r\n\0"s) == std::string::npos;
}

class AnyBytes : public IniFile, public testing::WithParamInterface<unsigned> {};

TEST_P(AnyBytes, GiveTextsAndTakeWrites)
{
    // Seeds 1 to 8 give files of 4000 to 25000 bytes.
    const std::string before = Garbage(GetParam(), 1000 + 3000 * GetParam());
    WriteBytes(Host, before);
    // Names that are empty, hold a syntax character or end in half a character. Whether they are
    // found does not matter, only that the result is a sane text.
    for (const char* section : {"s", "", "[", "\x83", "\x81\x5D"}) {
        for (const char* key : {"k", "", "=", "\x83"})
            EXPECT_TRUE(IsSaneText(Read(section, key)));
    }
    // 構成要素 is not in the garbage: the write appends it and keeps every byte.
    ASSERT_TRUE(WriteIniString(Kousei, "First1", "411", Path));
    const std::string after = ReadBytes(Host);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(Read(Kousei, "First1"), "411");
}

INSTANTIATE_TEST_SUITE_P(IniFile, AnyBytes, testing::Range(1u, 9u));

TEST_F(IniFile, HundredKilobyteLinesGiveTexts)
{
    const std::string longName(100'000, 'n');
    // Four kinds of long line: a section name, a line without "=", a section line that never
    // closes, and a value. The key j behind them shows that reading goes on correctly after each.
    WriteBytes(Host, "[" + longName + "]\r\nk=1\r\n" + std::string(100'000, 'x') + "\r\n[" +
                         longName + "\r\n[s]\r\nk=" + std::string(100'000, '\x83') + "\r\nj=2\r\n");
    EXPECT_EQ(Read(longName, "k"), "1");
    EXPECT_EQ(Read("s", "j"), "2");
    // Lead bytes pair up: 1022 of them are 511 characters.
    EXPECT_EQ(Read("s", "k"), std::string(1022, '\x83'));
}

TEST_F(IniFile, NulBytesGiveTexts)
{
    // The NULs in the first line must not end the file for the reader. The line with the key "k\0"
    // must not pass for k, or the result would be "1"; the value of the next line ends at its
    // first NUL.
    WriteBytes(Host, std::string(1000, '\0') + "\r\n[s]\r\nk\0=1\r\nk=2\0\0\r\n"s);
    EXPECT_EQ(Read("s", "k"), "2");
    EXPECT_EQ(Read("s", "k\0"s), Default);  // a name with a NUL is never found
}

// Files up to the limit read and take writes; a larger one reads as none and
// is never replaced, and no write makes a file larger than the limit.
TEST_F(IniFile, FilesUpToTheSizeLimitReadAndWrite)
{
    const std::string head = "[pad]\r\n;";
    const std::string tail = "\r\n[s]\r\nk=v";
    // The file ends without a line end, so the new key costs a CRLF for the old last line and 5
    // bytes for its own: 7 in all.
    const std::size_t added = std::string_view("\r\nj=w\r\n").size();
    std::string bytes = head;
    // Fills the comment line until the file is exactly those 7 bytes below the limit. The write of
    // j then brings it to the limit and not past it.
    bytes.append(MaxStoreFileBytes - added - head.size() - tail.size(), 'x');
    bytes += tail;
    WriteBytes(Host, bytes);
    EXPECT_EQ(Read("s", "k"), "v");
    ASSERT_TRUE(WriteIniString("s", "j", "w", Path));
    std::string after = ReadBytes(Host);
    EXPECT_EQ(after.size(), MaxStoreFileBytes);
    EXPECT_TRUE(after.ends_with("[s]\r\nk=v\r\nj=w\r\n"));
    EXPECT_EQ(Read("s", "j"), "w");

    // One key more would pass the limit.
    EXPECT_EQ(StoreIniString("s", "i", "u", Path), TStoreFault::ResultTooLarge);
    EXPECT_EQ(ReadBytes(Host), after);

    // One byte past the limit: no file to read, none to replace.
    after += ";";
    WriteBytes(Host, after);
    EXPECT_EQ(Read("s", "k"), Default);
    EXPECT_EQ(StoreIniString("s", "k", "2", Path), TStoreFault::FileTooLarge);
    EXPECT_EQ(ReadBytes(Host), after);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"t.ini"});
}

}  // namespace
