#pragma once
// The record window's model: the commands on the record of checks (paste,
// save, clear, copy) with their long-command rules, run once for both
// front-ends. A front-end answers the progress of a long command and shows
// what the session reports; the dialogs and boxes stay its own.
//
// The lines themselves live in the TCheckRecord the main window's checking
// adds to and the season keeps; a clear goes through the season (its undo).

#include "app/RecordCommands.h"
#include "core/CheckRecord.h"
#include "store/StoreFault.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The progress of a long command, 7-Zip's CheckBreak style: the session asks
// after every RecordStepLines lines whether to go on. A front-end shows it
// once the command has run for RecordProgressDelay, with a button that stops
// it, and takes no input meanwhile.
class TRecordProgress {
public:
    virtual ~TRecordProgress() = default;
    // A command of `lines` lines in all begins.
    virtual void Begin(TRecordTask task, std::size_t lines) = 0;
    // After `done` lines; false once the user stopped it.
    virtual bool GoOn(std::size_t done) = 0;
    // The command ended: the progress goes, before any message it would cover.
    virtual void End() = 0;
};

// A line of the record's list (RecordLine), UTF-8: it may name an image
// that CP932 cannot write.
std::string RecordListLine(const TRecordedCheck& check);

// What the window shows after a paste (CP932): its counts, the skipped
// parts, and when the user stopped it, how many were left unchecked.
struct TPasteShown {
    std::string Counts;
    std::string Skipped;
    std::string Stopped;  // empty: checked to the end
    std::string Repeats;  // "二重 2 件: 834131、5037": the numbers the season had already; empty: none
    bool Checked = false; // some numbers were checked: the record's lines changed
};

// The paste's label: its counts, then the repeats and the stop where there
// are any, each on a line of its own, joined by the view's line end (CP932).
std::string PasteLabelText(const TPasteShown& shown, std::string_view lineEnd);

// What a save ended in: written (None), stopped by the user (nothing
// written), or the fault with its text for the user (CP932).
struct TRecordSaved {
    bool Stopped = false;
    TStoreFault Fault = TStoreFault::None;
    std::string FailureText;
};

// Whether this build writes the format at all (no .xlsx writer in some);
// a window offers only those it does.
bool RecordFormatBuilt(TRecordFormat format);

// What reading a record file back gave: its counts and the repeats among
// the lines taken (CP932), or the failure, with nothing taken.
struct TRecordImported {
    std::string Counts;
    std::string Repeats;
    std::string FailureText;
};

// Takes lines read back from a file into the season (TChecking::TakeReadLines).
using TTakeLines = std::function<void(const std::vector<TRecordedCheck>& lines)>;

class TRecordSession {
public:
    TRecordSession(TCheckRecord& record, TRecordProgress& progress, TCheckPart checkNumbers,
                   TTakeLines takeLines = {});

    // 貼り付けて確認: the numbers in pasted text (CP932), checked part by part.
    // `shown` gets the counts before the checking starts.
    template <typename TShow>
    TPasteShown Paste(std::string_view cp932, TShow shown)
    {
        TPasteShown result = PasteCounts(cp932);
        shown(result);
        CheckPasted(result);
        return result;
    }

    // Why the format cannot be saved now, before any dialog (CP932); none: it can.
    std::optional<std::string> SaveRefusal(TRecordFormat format) const;
    // The record into `file` (a host path; `name` how the user sees it, CP932).
    TRecordSaved Save(TRecordFormat format, const std::filesystem::path& file, std::string_view name);

    // 読み込み: the record's CSV or book at `file` (a host path; `name` as
    // the user sees it, CP932) read back into the season.
    TRecordImported Import(const std::filesystem::path& file, std::string_view name);

    // 消去: the question first when the record has lines; none: nothing to ask.
    std::optional<TRecordQuestion> ClearQuestion() const;

    // The record's lines of the row ranges (first and last row, from 0; in
    // any order, may overlap), in list order, each line followed by
    // `lineEnd`; UTF-8, as the lines may name images; none when the user
    // stopped it.
    std::optional<std::string> CopyText(std::vector<std::pair<std::size_t, std::size_t>> ranges,
                                        std::string_view lineEnd);

    const TCheckRecord& Record() const { return Checks; }

    // Whether the last paste's label still tells of the record's newest
    // lines: from the paste's counts until the record holds other lines than
    // the paste left (a typed number, cards read from images, a clear, a
    // deletion, another season); then the view takes the label away.
    bool PasteLabelCurrent() const;

private:
    TPasteShown PasteCounts(std::string_view cp932);
    void CheckPasted(TPasteShown& result);
    void CheckPastedNumbers(TPasteShown& result);

    TCheckRecord& Checks;
    TRecordProgress& Progress;
    TCheckPart CheckNumbers;
    TTakeLines TakeLines;
    TPastedNumbers Pasted;  // the paste being checked
    // The record as the last paste left it: its line count and last line;
    // while a paste runs, none and Pasting.
    bool Pasting = false;
    std::optional<std::pair<std::size_t, std::string>> AfterPaste;
};
