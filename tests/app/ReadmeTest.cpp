// Where the Help menu finds the readme, by the layout of the program's folders.

#include "app/Readme.h"

#include "AppFixture.h"
#include "app/MainTexts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct TReadmeCase {
    const char* Name;
    std::vector<const char*> Files;  // made under the temporary folder
    // Relative to the temporary folder, as are Files and Found.
    const char* Program;             // the program folder
    const char* Found;               // empty: none
};

class ReadmePlace : public testing::TestWithParam<TReadmeCase> {};

TEST_P(ReadmePlace, IsBesideTheProgramElseInTheInstalledShareFolder)
{
    const TReadmeCase& c = GetParam();
    TTempFolder folder;
    for (const char* file : c.Files) {
        // Only the parent folders are made here, so "app/tavinko.txt/x" turns tavinko.txt into a
        // folder.
        fs::create_directories((folder.Path() / file).parent_path());
        WriteBytes(folder.Path() / file, "readme");
    }
    const auto found = ReadmeFile(folder.Path() / c.Program);
    // The view compares the text; comparing c.Found itself would compare pointers.
    if (std::string_view(c.Found).empty()) {
        EXPECT_FALSE(found);
    } else {
        // The expected path is normalised, so a result that still held ".." would not match.
        EXPECT_EQ(found, (folder.Path() / c.Found).lexically_normal());
    }
}

// In Installed, usr/bin/x serves only to make the program folder exist. BesideWins has the readme
// in both places, and the one beside the program is taken.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadmePlace,
    testing::Values(TReadmeCase{"Portable", {"app/tavinko.txt"}, "app", "app/tavinko.txt"},
                    TReadmeCase{"Installed", {"usr/bin/x", "usr/share/tavinko/tavinko.txt"}, "usr/bin",
                                "usr/share/tavinko/tavinko.txt"},
                    TReadmeCase{"BesideWins", {"usr/bin/tavinko.txt", "usr/share/tavinko/tavinko.txt"}, "usr/bin",
                                "usr/bin/tavinko.txt"},
                    TReadmeCase{"AFolderIsNoReadme", {"app/tavinko.txt/x"}, "app", ""},
                    TReadmeCase{"Nowhere", {"app/x"}, "app", ""}),
    [](const testing::TestParamInfo<TReadmeCase>& info) { return std::string(info.param.Name); });

TEST(ShowReadme, OpensTheReadmeElseWarns)
{
    TRecordingPrompts prompts;
    TTempFolder folder;
    // The folder is still empty, so this call must warn and open nothing.
    ShowReadme(prompts, folder.Path());
    ASSERT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Boxes[0].Kind, TBoxKind::Warn);
    EXPECT_EQ(prompts.Boxes[0].Text, ReadmeMissingText());
    EXPECT_TRUE(prompts.Opened.empty());

    WriteBytes(folder.Path() / "tavinko.txt", "readme");
    ShowReadme(prompts, folder.Path());
    // The same prompts serve both calls: a count still at 1 means the second call gave no warning.
    EXPECT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Opened, std::vector<fs::path>{(folder.Path() / "tavinko.txt").lexically_normal()});
}

} // namespace
