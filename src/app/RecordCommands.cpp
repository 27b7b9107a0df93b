/*
 * Words the record window's texts and takes its small decisions from the arguments alone, keeping
 * nothing between calls. Literals are UTF-8 and pass through Cp932 on the way out, while pieces
 * that are CP932 already, such as file names, are joined after that step so that they are not
 * converted twice. CheckPastedInParts is the one function that drives work: it cuts the numbers
 * into parts and leaves both the checking and the decision to go on to its callers' functions.
 */
#include "app/RecordCommands.h"

#include "core/RecordRows.h"
#include "store/HostPath.h"
#include "store/TextCodec.h"

#include <algorithm>

namespace {

std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

}  // namespace

std::string RecordWindowTitle()
{
    return Cp932("確認の記録");
}

std::string RecordSummaryName()
{
    return Cp932("集計");
}

std::string RecordCommandCaption(TRecordCommand command)
{
    // Clear leaves the switch for the return below, so a value outside the enumeration still gets
    // a text.
    switch (command) {
    case TRecordCommand::Paste: return Cp932("貼り付けて確認(&P)");
    case TRecordCommand::SaveCsv: return Cp932("CSV で保存(&S)...");
    case TRecordCommand::SaveXlsx: return Cp932("Excel 形式で保存(&X)...");
    case TRecordCommand::Import: return Cp932("記録を読み込み(&L)...");  // &I is the print's, in the same menu
    case TRecordCommand::Clear: break;
    }
    return Cp932("記録を消去(&C)");
}

std::string PasteCountsText(const TPastedNumbers& pasted)
{
    return Cp932("読み取り " + std::to_string(pasted.Numbers.size()) + " 件　読み飛ばし "
                 + std::to_string(pasted.Skipped) + " 件");
}

std::string SkippedPartsText(const TPastedNumbers& pasted)
{
    if (pasted.FirstSkipped.empty())
        return {};
    static const std::string heading = Cp932("読み飛ばし: ");
    static const std::string open = Cp932("「");
    static const std::string close = Cp932("」");
    static const std::string more = Cp932("…");
    std::string text = heading;
    for (const TSkippedPart& part : pasted.FirstSkipped)
        text += open + part.Start + (part.Cut ? more : std::string()) + close;
    // The test also keeps the unsigned subtraction from wrapping. With 12 skipped and 10 of them
    // kept, the text ends in " ほか 2 件".
    if (pasted.Skipped > pasted.FirstSkipped.size())
        text += Cp932(" ほか " + std::to_string(pasted.Skipped - pasted.FirstSkipped.size()) + " 件");
    return text;
}

std::string PasteCancelledText(std::size_t checked, std::size_t left)
{
    return Cp932("貼り付けの確認を中止しました。" + std::to_string(checked) + " 件を確認し、残りの "
                 + std::to_string(left) + " 件は確認していません。");
}

std::string RecordProgressText(TRecordTask task)
{
    switch (task) {
    case TRecordTask::Paste: return Cp932("貼り付けた番号を確認しています…");
    case TRecordTask::Copy: return Cp932("選んだ行をコピーしています…");
    case TRecordTask::Export: break;
    }
    return Cp932("確認の記録を保存しています…");
}

std::string RecordProgressCancel()
{
    return Cp932("中止");
}

std::string RecordFileName(TRecordFormat format)
{
    return Cp932(format == TRecordFormat::Csv ? "確認の記録.csv" : "確認の記録.xlsx");
}

bool DocumentsFolderThere(const std::filesystem::path& documents)
{
    std::error_code error;
    // With the error code, a folder that cannot be looked at counts as not there instead of
    // throwing.
    return !documents.empty() && std::filesystem::is_directory(documents, error);
}

std::filesystem::path RecordSaveStart(TRecordFormat format, const std::filesystem::path& lastSaved,
                                      const std::filesystem::path& documents)
{
    // Returned as it is, without a look at whether its folder still exists.
    if (!lastSaved.empty())
        return lastSaved;
    // A name that cannot be converted becomes an empty path, so the start is then the documents
    // folder without a file name, or nothing at all.
    const std::filesystem::path name = ToHostPath(RecordFileName(format)).value_or(std::filesystem::path());
    return DocumentsFolderThere(documents) ? documents / name : name;
}

std::string_view RecordFileSuffix(TRecordFormat format)
{
    return format == TRecordFormat::Csv ? "csv" : "xlsx";
}

std::string RecordFileFilter(TRecordFormat format)
{
    return Cp932(format == TRecordFormat::Csv ? "CSV ファイル (*.csv)" : "Excel ブック (*.xlsx)");
}

std::string RecordSaveFailureText(std::string_view fileName, TStoreFault fault)
{
    // Nothing was written: the old file, if any, is whole.
    return Cp932("確認の記録をファイル '") + std::string(fileName) + Cp932("' に保存できませんでした。\r\n")
           + StoreFaultText(fault);
}

std::string XlsxUnavailableText()
{
    return Cp932("この版は Excel 形式を書き出す部品なしで作られているため、Excel 形式では保存できません。"
                 "CSV で保存してください。");
}

std::string XlsxLoadFailureText()
{
    // Nothing was asked or written yet: the user can still save the CSV.
    return Cp932("Excel 形式を書き出す部品 (libxlsxwriter) が見つからないため、Excel 形式では保存できません。"
                 "パッケージ libxlsxwriter4 を入れるか、CSV で保存してください。");
}

bool ClearNeedsQuestion(const TCheckRecord& record)
{
    return !record.Checks().empty();
}

TRecordQuestion ClearRecordQuestion()
{
    return {Cp932("確認の記録をすべて消去しますか？"), false};
}

std::size_t CheckPastedInParts(std::span<const TCardNumber> numbers, const TCheckPart& check,
                               const std::function<bool(std::size_t done)>& goOn)
{
    std::size_t done = 0;
    // 20000 numbers go as parts of 8192, 8192 and 3616, and `goOn` is asked at 8192 and 16384 but
    // not after the last part. Without numbers `check` is not called at all. After a stop no part
    // has been marked `last`, so `check` must not rely on seeing one.
    while (done < numbers.size()) {
        const std::size_t part = std::min(RecordStepLines, numbers.size() - done);
        const bool last = done + part == numbers.size();
        check(numbers.subspan(done, part), last);
        // Counted before the question, so that a stop still returns the part just checked.
        done += part;
        if (!last && !goOn(done))
            break;
    }
    return done;
}

std::string RecordImportFilter()
{
    return Cp932("確認の記録 (*.csv *.xlsx)");
}

std::string ImportCountsText(const TReadRecord& read)
{
    std::string text = "読み込み " + std::to_string(read.Lines.size()) + " 件　読み飛ばし "
                       + std::to_string(read.Skipped) + " 件";
    // With 4 lines skipped and the numbers 5 and 9 kept, this adds "（5、9 行目ほか）"; ほか appears only
    // when more were skipped than are listed. The text stays UTF-8 until the single conversion at
    // the end.
    if (!read.FirstSkipped.empty()) {
        text += "（";
        for (std::size_t i = 0; i < read.FirstSkipped.size(); ++i)
            text += (i > 0 ? "、" : "") + std::to_string(read.FirstSkipped[i]);
        text += read.Skipped > read.FirstSkipped.size() ? " 行目ほか）" : " 行目）";
    }
    return Cp932(text);
}

std::string ImportFailureText(std::string_view fileName, TStoreFault fault, bool notABook)
{
    // The order matters: a store fault comes before the book, and the missing header is what
    // remains when neither applies. Call this only for a failed import, since no fault and a false
    // `notABook` also give the header's text.
    const std::string cause = fault != TStoreFault::None ? StoreFaultText(fault)
                              : notABook ? Cp932("Excel 形式のブックとして読めませんでした。")
                                         : Cp932("このプログラムが保存した確認の記録ではありません"
                                                 "（見出しに「番号」と「時刻」がありません）。");
    return Cp932("ファイル '") + std::string(fileName) + Cp932("' を確認の記録として読み込めませんでした。") + "\n"
           + cause;
}
