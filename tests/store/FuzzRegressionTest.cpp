// Inputs that the fuzz targets (fuzz/) found to break the store, kept as
// ordinary cases.

#include "store/IniFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct WriteCase {
    std::string label;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

std::ostream& operator<<(std::ostream& os, const WriteCase& c) { return os << c.label; }

class FuzzRegression : public testing::TestWithParam<WriteCase> {
protected:
    TTempFolder Folder;
};

// A file whose last line ends in a lone CR: the key line goes after that line
// end, and the line before it keeps its CR.
TEST_P(FuzzRegression, WriteAfterAFileEndingInCr)
{
    const WriteCase& c = GetParam();
    const std::string path = Folder.Cp932("t.ini");
    WriteBytes(Folder.Host("t.ini"), c.before);

    EXPECT_TRUE(WriteIniString(c.section, c.key, c.value, path));
    EXPECT_EQ(ReadBytes(Folder.Host("t.ini")), c.after);
    EXPECT_EQ(ReadIniString(c.section, c.key, "(default)", path), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, FuzzRegression,
    testing::Values(
        // The section line itself is the last line.
        WriteCase{"section line", "[Data]\r", "Data", "B", "2", "[Data]\rB=2\r\n"},
        // As the write target found it (reduced): after a line that is no key.
        WriteCase{"after other lines", "[Data]\r\nx=1\r\n=4+\r\n12345\r", "Data", "File",
                  std::string(1023, 'v'),
                  "[Data]\r\nx=1\r\n=4+\r\n12345\rFile=" + std::string(1023, 'v') + "\r\n"}));

}  // namespace
