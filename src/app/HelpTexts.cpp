/*
 * Words the warning for a readme that could not be opened, with one cause for each kind of
 * failure.
 */
#include "app/HelpTexts.h"

#include "store/TextCodec.h"

std::string ReadmeNotOpenedText(std::string_view path, const TOpenFailure& failure)
{
    // Written here as UTF-8 to be readable; the CP932 path goes in after.
    std::string cause;
    switch (failure.Kind) {
    case TOpenFailure::NotStarted:
        cause = "ファイルを開くプログラムを起動できませんでした。";
        break;
    case TOpenFailure::Crashed:
        cause = "ファイルを開くプログラムが異常終了しました。";
        break;
    case TOpenFailure::ErrorExit:
        cause = "ファイルを開くプログラムがエラーで終了しました（終了コード " + std::to_string(failure.ExitCode)
                + "）。";
        break;
    }
    // The path is CP932 already, so only the text around it is converted; converting the joined
    // string would garble the path.
    return Utf8ToCp932Lossy("説明ファイル '") + std::string(path)
           + Utf8ToCp932Lossy("' を開けませんでした。\r\n" + cause
                              + "\r\nテキスト エディターなどで直接開いてください。");
}
