#include "app/StartupTexts.h"

#include "store/TextCodec.h"

#include <string_view>

namespace {

// Written here as UTF-8 to be readable; converted once, with the CP932 names
// and folders put in after.
std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

// One group of files with the same outcome: its heading, then a line a file.
void AddGroup(std::string& text, const TCarryOver& carried, TCarryOutcome outcome,
              std::string_view heading)
{
    std::string lines;
    for (const TCarriedFile& file : carried.Files) {
        if (file.Outcome != outcome)
            continue;
        lines += Cp932("\u3000") + file.Name;
        if (file.Outcome == TCarryOutcome::Failed)
            lines += Cp932("\uff1a") + StoreFaultText(file.Fault);
        lines += "\r\n";
    }
    if (!lines.empty())
        text += "\r\n" + Cp932(heading) + "\r\n" + lines;
}

}  // namespace

TStartupNotice CarryOverNotice(const TCarryOver& carried)
{
    TStartupNotice notice;
    notice.Text = Cp932("インストールされたタビンコは、設定と当せん番号構成ファイルを"
                        "ユーザーのデータ フォルダ「")
                  + carried.DataFolder + Cp932("」に置きます。\r\nプログラムのフォルダ「")
                  + carried.ProgramFolder
                  + Cp932("」にあったファイルを引き継ぎました。元のファイルは消さずに残してあります。\r\n");
    AddGroup(notice.Text, carried, TCarryOutcome::Copied, "コピーしたファイル:");
    AddGroup(notice.Text, carried, TCarryOutcome::AlreadyThere,
             "データ フォルダに同じ名前のファイルがあるので、コピーせずにそちらを使うファイル:");
    AddGroup(notice.Text, carried, TCarryOutcome::Failed,
             "コピーできなかったファイル（必要ならデータ フォルダへ手でコピーしてください）:");
    for (const TCarriedFile& file : carried.Files)
        notice.IsWarning = notice.IsWarning || file.Outcome == TCarryOutcome::Failed;
    return notice;
}

std::string MainWindowFailedText()
{
    return Cp932("ウィンドウを作成できなかったため、タビンコを起動できません。\r\n"
                 "ほかのプログラムを閉じてから、もう一度起動してください。");
}
