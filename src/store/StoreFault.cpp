/*
 * Turns a fault code into one Japanese sentence in CP932 and names the folder for temporary work
 * files. The sentences stand as UTF-8 literals and are converted on return; those that contain the
 * size limit or a folder are put together and returned in their own case. The ScratchFailed
 * sentence asks ScratchFolder for its path, so it names the folder that other callers get.
 */
#include "store/StoreFault.h"

#include "store/FileBytes.h"
#include "store/TextCodec.h"

#include <string_view>
#include <system_error>

namespace {

// "16 MB ": the size limit as the texts name it.
std::string LimitText()
{
    // Whole megabytes by integer division, so the texts follow MaxStoreFileBytes when it changes;
    // a limit between two megabytes would be shown rounded down.
    return std::to_string(MaxStoreFileBytes / (1024 * 1024)) + " MB ";
}

}  // namespace

std::string StoreFaultText(TStoreFault fault)
{
    // Written here as UTF-8 to be readable; every one has a CP932 form.
    std::string_view text;
    // There is no default case, so a compiler that checks enum switches can report a new fault
    // without a sentence.
    switch (fault) {
    case TStoreFault::None: return {};
    case TStoreFault::UnstorableText:
        text = "ファイルに書けない文字（改行など）が含まれています。";
        break;
    case TStoreFault::NoHostName:
        text = "ファイル名をこのシステムのファイル名にできません。";
        break;
    case TStoreFault::FolderMissing: text = "保存先のフォルダがありません。"; break;
    case TStoreFault::FolderReadOnly:
        text = "保存先のフォルダに書き込めません（書き込みの権限がないか、読み取り専用のディスクです）。";
        break;
    case TStoreFault::FileReadOnly: text = "ファイルが読み取り専用です。"; break;
    case TStoreFault::NotAFile: text = "その名前のものはファイルではありません（フォルダなど）。"; break;
    case TStoreFault::Unreadable:
        text = "ファイルを読み込めないため、書き換えられません。";
        break;
    case TStoreFault::NameTooLong: text = "ファイル名が長すぎます。"; break;
    case TStoreFault::DiskFull: text = "ディスクに空きがありません。"; break;
    case TStoreFault::FileTooLarge:
        // Returned at once because `text` is only a view: it would dangle if it were set to this
        // temporary string.
        return Utf8ToCp932Lossy("ファイルが大きすぎます（" + LimitText() + "を超えています）。");
    case TStoreFault::BrokenUtf16:
        text = "ファイルは UTF-16 の BOM で始まりますが、長さが奇数バイトで壊れているため、書き戻せません。";
        break;
    case TStoreFault::NotInFileEncoding:
        text = "ファイルの文字コード（UTF-8 または UTF-16）で表せない文字が含まれています。";
        break;
    case TStoreFault::InvalidTable:
        text = "等級の構成に誤りがあります（等級の数、名前、桁数、番号の数、備考を確かめてください）。";
        break;
    case TStoreFault::NotAPrizeTable:
        text = "当せん番号構成ファイルではありません（[構成要素] のセクションも、[Prize1] などの等級のセクションもありません）。";
        break;
    case TStoreFault::ResultTooLarge:
        return Utf8ToCp932Lossy("保存するとファイルが " + LimitText() + "を超えてしまいます。");
    case TStoreFault::FolderBusy:
        text = "別のプログラムがこのフォルダで保存中です。何も書き込んでいません。";
        break;
    case TStoreFault::NoReadPermission: text = "ファイルを読み込む権限がありません。"; break;
    case TStoreFault::LinkTargetMissing: text = "リンクの指す先がありません。"; break;
    case TStoreFault::FileChanged: text = "確かめた後にファイルが変わりました。"; break;
    case TStoreFault::ScratchFailed: {
        // The folder by name: the file itself is not to blame.
        const std::u8string name = ScratchFolder().u8string();
        // u8string gives char8_t units, which std::string does not accept directly, so the bytes
        // are copied one by one.
        const std::string folder(name.begin(), name.end());
        // The folder name may hold characters that CP932 lacks, which the lossy conversion
        // tolerates.
        return Utf8ToCp932Lossy("作業用の一時ファイルを一時フォルダ '" + folder
                                + "' に書けませんでした（空きがないか、書き込めません）。");
    }
    case TStoreFault::FileInUse:
        text = "別のプログラムがこのファイルを開いています。そのプログラムでファイルを閉じてから、もう一度お試しください。";
        break;
    case TStoreFault::Failed: text = "ファイルを書き込めませんでした。"; break;
    }
    return Utf8ToCp932Lossy(text);
}

std::filesystem::path ScratchFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // The query fails, for example, when TMPDIR names no folder; "/tmp" then stands in, and
    // nothing is thrown.
    return error ? std::filesystem::path("/tmp") : folder;
}
