/*
 * Carries out the record window's paste, export, import and copy on a record it shares with the
 * functions it is given. A paste takes two calls: PasteCounts parses and keeps the numbers, then
 * CheckPasted has them checked and finds the new lines by comparing the record's size before and
 * after. Paste, export and copy report to the progress, which can stop them: a stopped paste keeps
 * the lines already checked, while a stopped copy gives no text. Import hands its lines over and
 * then reads them back from the record's end.
 */
#include "app/RecordSession.h"

#include "app/Season.h"

#include "store/CsvFile.h"
#include "store/RecordFileRead.h"
#include "store/TextCodec.h"
#include "store/XlsxFile.h"

#include <algorithm>
#include <utility>

namespace {

// Begin and End around a scope, however it is left.
class TProgressScope {
public:
    TProgressScope(TRecordProgress& progress, TRecordTask task, std::size_t lines) : Progress(progress)
    {
        // Begin runs in the constructor, so if it throws, no End follows.
        Progress.Begin(task, lines);
    }
    ~TProgressScope() { Progress.End(); }
    // A copy would call End a second time.
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    TRecordProgress& Progress;
};

} // namespace

bool RecordFormatBuilt(TRecordFormat format)
{
    // Tells only what the build contains; whether the writer can be loaded on this system is
    // SaveRefusal's question.
    return format == TRecordFormat::Csv || XlsxWriterAvailable();
}

std::string RecordListLine(const TRecordedCheck& check)
{
    return RecordLine(check, Cp932ToUtf8Lossy);
}

TRecordSession::TRecordSession(TCheckRecord& record, TRecordProgress& progress, TCheckPart checkNumbers,
                               TTakeLines takeLines)
    : Checks(record), Progress(progress), CheckNumbers(std::move(checkNumbers)), TakeLines(std::move(takeLines))
{
}

std::string PasteLabelText(const TPasteShown& shown, std::string_view lineEnd)
{
    std::string text = shown.Counts;
    // The line end goes before each further text, so none trails and an empty one leaves no blank
    // line. `Skipped` is not part of the label.
    for (const std::string& more : {shown.Repeats, shown.Stopped})
        if (!more.empty())
            text.append(lineEnd).append(more);
    return text;
}

namespace {

// What tells a record's lines from those of another moment: their count and
// the last one.
std::pair<std::size_t, std::string> RecordMark(const TCheckRecord& record)
{
    const std::vector<TRecordedCheck>& checks = record.Checks();
    // The count alone would miss a record cleared and filled again to the same size; the last line
    // alone would miss an added line with the same text.
    return {checks.size(), checks.empty() ? std::string() : RecordListLine(checks.back())};
}

}  // namespace

bool TRecordSession::PasteLabelCurrent() const
{
    // While a paste runs the record grows, so no mark could match and the flag answers instead.
    // Afterwards a line added or a clearing changes the mark, and the label is out of date.
    return Pasting || (AfterPaste && *AfterPaste == RecordMark(Checks));
}

TPasteShown TRecordSession::PasteCounts(std::string_view cp932)
{
    // Stays set until CheckPasted, which must therefore follow even when no number was read.
    Pasting = true;
    AfterPaste.reset();
    Pasted = ParsePastedNumbers(cp932);
    TPasteShown shown;
    shown.Counts = PasteCountsText(Pasted);
    shown.Skipped = SkippedPartsText(Pasted);
    return shown;
}

void TRecordSession::CheckPasted(TPasteShown& result)
{
    CheckPastedNumbers(result);
    Pasting = false;
    // Taken after the checks, so that the mark includes the lines this paste added.
    AfterPaste = RecordMark(Checks);
}

void TRecordSession::CheckPastedNumbers(TPasteShown& result)
{
    const std::span<const TCardNumber> numbers(Pasted.Numbers);
    if (numbers.empty())
        return;
    const std::size_t before = Checks.Checks().size();
    std::size_t done = 0;
    {
        // The inner scope calls End before the duplicates are looked for.
        const TProgressScope scope(Progress, TRecordTask::Paste, numbers.size());
        done = CheckPastedInParts(numbers, CheckNumbers, [this](std::size_t checked) { return Progress.GoOn(checked); });
    }
    result.Checked = true;
    // New lines are appended: with 40 before and 43 now, the last 3 are this paste's. The minimum
    // keeps the offset in range should the record have become shorter.
    const std::span<const TRecordedCheck> added =
        std::span(Checks.Checks()).subspan(std::min(before, Checks.Checks().size()));
    result.Repeats = DuplicatesText(added);
    // Stopped: the cards checked so far stay.
    if (done < numbers.size())
        result.Stopped = PasteCancelledText(done, numbers.size() - done);
    // `numbers` views this storage, so it is released only after the last use of the view.
    Pasted = {};
}

std::optional<std::string> TRecordSession::SaveRefusal(TRecordFormat format) const
{
    if (format == TRecordFormat::Xlsx && !LoadXlsxWriter())
        return XlsxLoadFailureText();
    return std::nullopt;
}

TRecordSaved TRecordSession::Save(TRecordFormat format, const std::filesystem::path& file, std::string_view name)
{
    TRecordSaved saved;
    {
        const TProgressScope scope(Progress, TRecordTask::Export, Checks.Checks().size());
        // One expression notes the answer and passes it on: GoOn's false sets `Stopped` and
        // returns false. The flag is what later tells a stop from a fault of the store.
        const TExportGoOn goOn = [&](std::size_t done) { return !(saved.Stopped = !Progress.GoOn(done)); };
        saved.Fault = format == TRecordFormat::Csv ? SaveRecordCsv(file, Checks, goOn) : SaveRecordXlsx(file, Checks, goOn);
    }
    // Stopped: nothing written, as the user asked, and nothing to say.
    if (!saved.Stopped && saved.Fault != TStoreFault::None)
        saved.FailureText = RecordSaveFailureText(name, saved.Fault);
    return saved;
}

TRecordImported TRecordSession::Import(const std::filesystem::path& file, std::string_view name)
{
    TRecordImported imported;
    const TRecordFileRead read = ReadRecordFile(file);
    // Checked before any line is handed over, so a file that fails leaves the record as it was.
    if (read.Fault != TStoreFault::None || read.NotABook || !read.Record.Recognised) {
        imported.FailureText = ImportFailureText(name, read.Fault, read.NotABook);
        return imported;
    }
    if (TakeLines)
        TakeLines(read.Record.Lines);
    // The season may have loaded its lines first: the new ones are the last.
    const std::size_t added = std::min(read.Record.Lines.size(), Checks.Checks().size());
    imported.Counts = ImportCountsText(read.Record);
    // With 12 lines read and 100 now in the record, the view starts at 88. The minimum above keeps
    // the subtraction from wrapping when the record holds fewer lines than were read.
    imported.Repeats = DuplicatesText(std::span(Checks.Checks()).subspan(Checks.Checks().size() - added));
    return imported;
}

std::optional<TRecordQuestion> TRecordSession::ClearQuestion() const
{
    if (!ClearNeedsQuestion(Checks))
        return std::nullopt;
    return ClearRecordQuestion();
}

std::optional<std::string> TRecordSession::CopyText(std::vector<std::pair<std::size_t, std::size_t>> ranges,
                                                    std::string_view lineEnd)
{
    // In list order, whatever order they were selected in, none twice.
    std::sort(ranges.begin(), ranges.end());
    const std::vector<TRecordedCheck>& checks = Checks.Checks();
    // A first pass counts the rows, as Begin needs the total. Ranges include both ends and `next`
    // is the first row not yet counted: (2,5) and (4,7) in a list of 7 rows give rows 2 to 5, then
    // only row 6, so 5 lines.
    std::size_t lines = 0;
    std::size_t next = 0;
    for (const auto& [top, bottom] : ranges) {
        const std::size_t from = std::max(top, next);
        const std::size_t to = std::min(bottom + 1, checks.size());
        lines += to > from ? to - from : 0;
        next = std::max(next, bottom + 1);
    }
    // Nothing to copy, so the progress is not begun.
    if (lines == 0)
        return std::nullopt;
    const TProgressScope scope(Progress, TRecordTask::Copy, lines);
    std::string text;
    std::size_t done = 0;
    next = 0;  // rows below it are copied
    for (const auto& [top, bottom] : ranges) {
        // Clipped as in the counting pass, so that `done` ends at `lines`.
        for (std::size_t row = std::max(top, next); row <= bottom && row < checks.size(); ++row) {
            text += CopiedLine(checks[row], Cp932ToUtf8Lossy);
            text += lineEnd;
            // Asked after every 8192 copied lines, counted across the ranges; a stop discards the
            // text built so far.
            if (++done % RecordStepLines == 0 && !Progress.GoOn(done))
                return std::nullopt;  // stopped: the clipboard keeps what it had
        }
        next = std::max(next, bottom + 1);
    }
    return text;
}
