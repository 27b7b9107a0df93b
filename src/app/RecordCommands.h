#pragma once
// What the record window's commands decide and say: the counts of a paste,
// the names of the files its exports suggest, their failure texts, the
// question before clearing. Texts are CP932, as every window text is.

#include "app/Prompts.h"
#include "core/CheckRecord.h"
#include "store/StoreFault.h"

#include <chrono>
#include <filesystem>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The window's own words: its title (also its list's accessible name), the
// summary's accessible name and the buttons' captions.
std::string RecordWindowTitle();
std::string RecordSummaryName();
enum class TRecordCommand { Paste, SaveCsv, SaveXlsx, Clear, Import };
std::string RecordCommandCaption(TRecordCommand command);

// "読み取り 3 件　読み飛ばし 2 件".
std::string PasteCountsText(const TPastedNumbers& pasted);
// The first skipped parts, so that the user sees what was not read:
// "読み飛ばし: 「12組455756」「45-5756」「abcdefghijklmnopqrst…」"; empty when none.
std::string SkippedPartsText(const TPastedNumbers& pasted);
// Checks pasted numbers part by part, RecordStepLines at a time, the last
// part marked `last`; between two parts `goOn` is asked with the count
// checked so far, and stops the rest when it says no. How many were checked.
using TCheckPart = std::function<void(std::span<const TCardNumber> numbers, bool last)>;
std::size_t CheckPastedInParts(std::span<const TCardNumber> numbers, const TCheckPart& check,
                               const std::function<bool(std::size_t done)>& goOn);
// After a paste stopped by the user: how many of the numbers read were not checked.
std::string PasteCancelledText(std::size_t checked, std::size_t left);

// What a long command shows while it runs. It looks at its progress after
// every RecordStepLines lines, and shows it once it has run for
// RecordProgressDelay, with a button that stops it.
enum class TRecordTask { Paste, Copy, Export };
inline constexpr std::size_t RecordStepLines = 8192;
inline constexpr std::chrono::milliseconds RecordProgressDelay{1000};
std::string RecordProgressText(TRecordTask task);
std::string RecordProgressCancel();

enum class TRecordFormat { Csv, Xlsx };
// The name a save dialog starts with, before the first save: "確認の記録.csv".
std::string RecordFileName(TRecordFormat format);
// Whether the user's documents folder (a host path) is known and there, for
// a first save to start in.
bool DocumentsFolderThere(const std::filesystem::path& documents);
// Where a save of the record in `format` starts (a host path): the file last
// saved in it, else RecordFileName in the user's documents folder
// (`documents`; the name alone where it is not there), never wherever the
// dialog itself was last.
std::filesystem::path RecordSaveStart(TRecordFormat format, const std::filesystem::path& lastSaved,
                                      const std::filesystem::path& documents);
// The suffix a name without one gets ("csv"), and the dialog's filter.
std::string_view RecordFileSuffix(TRecordFormat format);
std::string RecordFileFilter(TRecordFormat format);
// The save dialog of `format`, and back.
constexpr TFileDialogKind RecordSaveDialogKind(TRecordFormat format)
{
    return format == TRecordFormat::Csv ? TFileDialogKind::RecordCsv : TFileDialogKind::RecordXlsx;
}
constexpr TRecordFormat RecordFormatOfDialog(TFileDialogKind kind)
{
    return kind == TFileDialogKind::RecordXlsx ? TRecordFormat::Xlsx : TRecordFormat::Csv;
}
// "確認の記録をファイル '<name>' に保存できませんでした。" and the cause on a second line.
std::string RecordSaveFailureText(std::string_view fileName, TStoreFault fault);
// Why the .xlsx export is not offered, where the build has no writer for it.
std::string XlsxUnavailableText();
// Why an .xlsx save stopped before its dialog, where the build has the writer
// but this system lacks its library.
std::string XlsxLoadFailureText();

// 読み込み: a record's CSV or book read back into the season. The dialog's
// filter takes both; "読み込み 12 件　読み飛ばし 1 件（5 行目）".
std::string RecordImportFilter();
struct TReadRecord;
std::string ImportCountsText(const TReadRecord& read);
// "ファイル '<name>' を確認の記録として読み込めませんでした。" and why on a
// second line: the store's fault, no book, or no header of a record.
std::string ImportFailureText(std::string_view fileName, TStoreFault fault, bool notABook);

// Clearing loses every line: asked first, with No as the answer Enter gives.
// Nothing is asked of an empty record.
struct TRecordQuestion {
    std::string Text;
    bool DefaultYes = false;
};
bool ClearNeedsQuestion(const TCheckRecord& record);
TRecordQuestion ClearRecordQuestion();
