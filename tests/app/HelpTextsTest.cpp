/*
 * Runs the message for a readme that could not be opened through each kind of failure: the path
 * and the closing advice stay the same, and only the middle line, the cause, changes with the
 * failure.
 */
#include "app/HelpTexts.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

namespace {

struct TReadmeCase {
    const char* Name;
    // ErrorExit takes a second value, the exit code; its case gives 4, and the cause must show
    // that 4.
    TOpenFailure Failure;
    const char* Cause;  // UTF-8
};

class ReadmeNotOpenedTest : public ::testing::TestWithParam<TReadmeCase> {};

TEST_P(ReadmeNotOpenedTest, NamesTheFileAndTheCause)
{
    const TReadmeCase& c = GetParam();
    const std::string path = Utf8ToCp932Lossy("/opt/タビンコ/share/tavinko/tavinko.txt");

    EXPECT_EQ(Cp932ToUtf8Lossy(ReadmeNotOpenedText(path, c.Failure)),
              std::string("説明ファイル '/opt/タビンコ/share/tavinko/tavinko.txt' を開けませんでした。\r\n")
                  + c.Cause + "\r\nテキスト エディターなどで直接開いてください。");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadmeNotOpenedTest,
    ::testing::Values(
        TReadmeCase{"NotStarted", {TOpenFailure::NotStarted}, "ファイルを開くプログラムを起動できませんでした。"},
        TReadmeCase{"Crashed", {TOpenFailure::Crashed}, "ファイルを開くプログラムが異常終了しました。"},
        TReadmeCase{"ErrorExit", {TOpenFailure::ErrorExit, 4},
                    "ファイルを開くプログラムがエラーで終了しました（終了コード 4）。"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
