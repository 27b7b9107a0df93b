// Names typed into a file dialog that it would mangle or that name no file:
// each refused with a message, real files in a fresh folder.

#include "app/TypedFileName.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

struct TTypedCase {
    const char* Name;
    const char* Typed;  // UTF-8, in the folder
    std::function<void(const fs::path&)> Make;
    const char* OpenRefusal;  // UTF-8, "" for none
    const char* SaveRefusal;
};

std::ostream& operator<<(std::ostream& os, const TTypedCase& c) { return os << c.Name; }

const auto Nothing = [](const fs::path&) {};
const auto AFile = [](const fs::path& file) { WriteBytes(file, "x"); };

const TTypedCase TypedCases[] = {
    {"AFile", "set.dat", AFile, "", ""},
    {"ANewName", "new.dat", Nothing, "", ""},
    {"AFolder", "sub", [](const fs::path& file) { fs::create_directory(file); }, "", ""},
    {"AQuote", "q\"uote.dat", Nothing, "「q\"uote.dat」: 引用符 (\") や改行のある名前は使えません。",
     "「q\"uote.dat」: 引用符 (\") や改行のある名前は使えません。"},
    {"ALineEnd", "line\nend.dat", Nothing, "「line\nend.dat」: 引用符 (\") や改行のある名前は使えません。",
     "「line\nend.dat」: 引用符 (\") や改行のある名前は使えません。"},
#ifndef _WIN32
    {"AFifo", "fifo.dat", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
     "「fifo.dat」: その名前のものはファイルではありません（フォルダなど）。",
     "「fifo.dat」: その名前のものはファイルではありません（フォルダなど）。"},
    {"ADevice", "null.dat", [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
     "「null.dat」: その名前のものはファイルではありません（フォルダなど）。",
     "「null.dat」: その名前のものはファイルではありません（フォルダなど）。"},
    // A save writes through a link to the file it names, and makes it.
    {"ALinkToNothing", "gone.dat", [](const fs::path& file) { fs::create_symlink("nowhere.dat", file); },
     "「gone.dat」: リンクの指す先がありません。", ""},
#endif
};

class TypedFileName : public testing::TestWithParam<TTypedCase> {};

} // namespace

TEST_P(TypedFileName, IsRefusedWithAMessageOrTaken)
{
    const TTypedCase& c = GetParam();
    TTempFolder folder;
    const fs::path file = folder.Path() / FromUtf8(c.Typed);
    c.Make(file);
    const auto refusal = [](const char* text) { return *text ? std::optional<std::string>(text) : std::nullopt; };
    EXPECT_EQ(TypedFileNameRefusal(c.Typed, file, true), refusal(c.OpenRefusal));
    EXPECT_EQ(TypedFileNameRefusal(c.Typed, file, false), refusal(c.SaveRefusal));
}

INSTANTIATE_TEST_SUITE_P(Names, TypedFileName, testing::ValuesIn(TypedCases),
                         [](const testing::TestParamInfo<TTypedCase>& info) { return std::string(info.param.Name); });
