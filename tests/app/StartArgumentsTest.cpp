// The files a start names: which one opens as the set, which are images,
// and how they reach the program already running.

#include "app/StartArguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using std::filesystem::path;

struct TSplitCase {
    const char* Name;
    std::vector<path> Files;
    std::optional<path> Set;
    std::vector<path> Images;
};

class StartFiles : public testing::TestWithParam<TSplitCase> {};

TEST_P(StartFiles, SplitIntoTheSetAndImages)
{
    const TSplitCase& c = GetParam();
    const TStartFiles split = SplitStartFiles(c.Files);
    EXPECT_EQ(split.Set, c.Set);
    EXPECT_EQ(split.Images, c.Images);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartFiles,
    testing::Values(TSplitCase{"None", {}, std::nullopt, {}},
                    TSplitCase{"OneSet", {"2026.dat"}, path("2026.dat"), {}},
                    TSplitCase{"ExtensionInAnyCase", {"A.DAT", "b.Dat"}, path("b.Dat"), {}},
                    TSplitCase{"ImagesInTheirOrder", {"b.png", "a.jpg"}, std::nullopt, {"b.png", "a.jpg"}},
                    // The last set named wins; images around it stay images.
                    TSplitCase{"Mixed", {"x.png", "one.dat", "y.jpg", "two.dat"}, path("two.dat"), {"x.png", "y.jpg"}},
                    // Only the extension counts.
                    TSplitCase{"DatInsideTheName", {"old.dat.png", "dat"}, std::nullopt, {"old.dat.png", "dat"}}),
    [](const testing::TestParamInfo<TSplitCase>& info) { return std::string(info.param.Name); });

TEST(HandedFiles, ComeBackAbsoluteAgainstTheStartFolder)
{
    const path start = path("/home/u/cards").make_preferred();
    const path absolute = path("/tmp/2026年.dat").make_preferred();
    const std::vector<path> files{"a.png", absolute, "../sets/2025.dat", "sub/./b.jpg"};
    const std::vector<path> expected{start / "a.png", absolute, path("/home/u/sets/2025.dat").make_preferred(),
                                     start / "sub" / "b.jpg"};
    EXPECT_EQ(FilesOfHandedMessage(HandedFilesMessage(files, start)), expected);
    // A start with no file is a message too: it brings the window forward.
    EXPECT_EQ(FilesOfHandedMessage(HandedFilesMessage({}, start)), std::vector<path>{});
}

TEST(HandedFiles, BytesWithoutTheTagAreNoStart)
{
    for (const std::string_view bytes : {std::string_view(), std::string_view("/a.dat\0", 7),
                                         std::string_view("tavinko-files", 13)})
        EXPECT_EQ(FilesOfHandedMessage(bytes), std::nullopt) << bytes;
}

TEST(HandedFiles, ACutOffMessageLosesOnlyItsUnfinishedFile)
{
    const path start = "/s";
    std::string message = HandedFilesMessage(std::vector<path>{"/a.dat", "/bb.png"}, start);
    message.resize(message.size() - 2);
    EXPECT_EQ(FilesOfHandedMessage(message), std::vector<path>{path("/a.dat").lexically_normal()});
}

TEST(InstanceName, IsOnePerUserAndASafeName)
{
    EXPECT_EQ(InstanceName("hanako"), "tavinko-instance-hanako");
    EXPECT_NE(InstanceName("hanako"), InstanceName("taro"));
    // A name with a separator or non-ASCII bytes is kept apart and safe.
    const std::string odd = InstanceName("a/b\\c \xe5\xa4\xaa");
    EXPECT_EQ(odd.find_first_of("/\\ "), std::string::npos);
    EXPECT_NE(odd, InstanceName("a_b_c_"));
    EXPECT_NE(InstanceName("a/b"), InstanceName("a\\b"));
}

} // namespace
