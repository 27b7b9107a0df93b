#include "core/Cp932Path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Double-byte characters whose second byte is the byte of "\".
const std::string Kou = "\x8D\x5C";    // 構
const std::string So = "\x83\x5C";     // ソ
const std::string Hyou = "\x95\x5C";   // 表
const std::string Equals = "\x81\x81"; // ＝: its second byte is a lead byte

constexpr std::string_view Posix = "/";
constexpr std::string_view Windows = "\\:/";

struct PathCase {
    std::string path;
    std::string_view delimiters;
    std::string folder;
    std::string name;
    std::string extension;
};

std::ostream& operator<<(std::ostream& os, const PathCase& c)
{
    return os << testing::PrintToString(c.path) << " with " << c.delimiters;
}

class PathParts : public testing::TestWithParam<PathCase> {};

TEST_P(PathParts, SplitsByCharacters)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(FolderPart(c.path, c.delimiters), c.folder);
    EXPECT_EQ(FileNamePart(c.path, c.delimiters), c.name);
    EXPECT_EQ(ExtensionPart(c.path, c.delimiters), c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Slash, PathParts,
    testing::Values(
        PathCase{"/home/u/a.dat", Posix, "/home/u/", "a.dat", ".dat"},
        PathCase{"a.dat", Posix, "", "a.dat", ".dat"},
        PathCase{"", Posix, "", "", ""},
        PathCase{"/home/u/", Posix, "/home/u/", "", ""},
        PathCase{"/home/u.dat/readme", Posix, "/home/u.dat/", "readme", ""},
        PathCase{"/x/set.2004.dat", Posix, "/x/", "set.2004.dat", ".dat"},
        PathCase{"/x/.dat", Posix, "/x/", ".dat", ".dat"},
        PathCase{"/x/name.", Posix, "/x/", "name.", "."},
        // "\" is an ordinary character here.
        PathCase{"/x/a\\b.dat", Posix, "/x/", "a\\b.dat", ".dat"},
        PathCase{"/x/" + Kou + ".dat", Posix, "/x/", Kou + ".dat", ".dat"}));

INSTANTIATE_TEST_SUITE_P(
    WindowsDelimiters, PathParts,
    testing::Values(
        PathCase{"C:\\data\\2004.dat", Windows, "C:\\data\\", "2004.dat", ".dat"},
        PathCase{"C:2004.dat", Windows, "C:", "2004.dat", ".dat"},
        PathCase{"C:\\data/2004.dat", Windows, "C:\\data/", "2004.dat", ".dat"},
        PathCase{"C:\\data\\", Windows, "C:\\data\\", "", ""},
        PathCase{"C:\\set.dat\\readme", Windows, "C:\\set.dat\\", "readme", ""},
        // Trail bytes that look like "\" belong to their character.
        PathCase{"C:\\" + Kou + "\\" + So + ".dat", Windows, "C:\\" + Kou + "\\",
                 So + ".dat", ".dat"},
        PathCase{"C:\\" + Hyou, Windows, "C:\\", Hyou, ""},
        PathCase{So + ".dat", Windows, "", So + ".dat", ".dat"},
        PathCase{Kou + So + Hyou, Windows, "", Kou + So + Hyou, ""},
        // Pairing goes from the start: here the second 81 is a trail byte,
        // so the "\" after it stands alone.
        PathCase{Equals + "\\a.dat", Windows, Equals + "\\", "a.dat", ".dat"},
        // A lead byte at the very end stands alone.
        PathCase{"C:\\x\\\x81", Windows, "C:\\x\\", "\x81", ""},
        PathCase{"C:\\x\\a.d\x81", Windows, "C:\\x\\", "a.d\x81", ".d\x81"}));

}  // namespace
