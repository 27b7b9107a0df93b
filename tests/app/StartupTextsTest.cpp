/*
 * Checks the notice about files carried from the program's folder to the data folder. Each case
 * supplies file names with their outcomes, has the notice built, and compares its CP932 text,
 * converted back to UTF-8, with a shared head plus the case's own sections; the warning flag is
 * compared as well.
 */
#include "app/StartupTexts.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Already CP932, like the data folder handed over below, while the expected texts spell the same
// name in UTF-8.
const std::string Name2004 = Utf8ToCp932Lossy("2004年の当せん番号.dat");
const std::string Head =
    "インストールされたタビンコは、設定と当せん番号構成ファイルをユーザーのデータ フォルダ"
    "「/home/u/.local/share/タビンコ/」に置きます。\r\n"
    "プログラムのフォルダ「/home/u/.local/bin/」にあったファイルを引き継ぎました。"
    "元のファイルは消さずに残してあります。\r\n";

struct TNoticeCase {
    const char* Name;
    std::vector<TCarriedFile> Files;
    std::string Utf8Text;  // after the head
    bool IsWarning;
};

class CarryOverNoticeTest : public ::testing::TestWithParam<TNoticeCase> {};

TEST_P(CarryOverNoticeTest, NamesEveryFileByWhatHappenedToIt)
{
    const TNoticeCase& c = GetParam();
    const TCarryOver carried{"/home/u/.local/bin/", Utf8ToCp932Lossy("/home/u/.local/share/タビンコ/"), c.Files};

    const TStartupNotice notice = CarryOverNotice(carried);

    EXPECT_EQ(Cp932ToUtf8Lossy(notice.Text), Head + c.Utf8Text);
    EXPECT_EQ(notice.IsWarning, c.IsWarning);
}

// Sections follow the outcome, not the order of Files: in OneAlreadyThere the first file given is
// listed last, after the copied one. An outcome without files gets no heading, and of these cases
// only the one with a failed copy is a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarryOverNoticeTest,
    ::testing::Values(
        TNoticeCase{"AllCopied",
                    {{Name2004, TCarryOutcome::Copied}, {"tavinko.ini", TCarryOutcome::Copied}},
                    "\r\nコピーしたファイル:\r\n　2004年の当せん番号.dat\r\n　tavinko.ini\r\n",
                    false},
        TNoticeCase{"OneAlreadyThere",
                    {{Name2004, TCarryOutcome::AlreadyThere}, {"tavinko.ini", TCarryOutcome::Copied}},
                    "\r\nコピーしたファイル:\r\n　tavinko.ini\r\n"
                    "\r\nデータ フォルダに同じ名前のファイルがあるので、コピーせずにそちらを使うファイル:\r\n"
                    "　2004年の当せん番号.dat\r\n",
                    false},
        TNoticeCase{"OneFailed",
                    {{"mine.dat", TCarryOutcome::Failed, TStoreFault::DiskFull},
                     {"tavinko.ini", TCarryOutcome::Copied}},
                    "\r\nコピーしたファイル:\r\n　tavinko.ini\r\n"
                    "\r\nコピーできなかったファイル（必要ならデータ フォルダへ手でコピーしてください）:\r\n"
                    "　mine.dat：ディスクに空きがありません。\r\n",
                    true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
