#pragma once
// The reading window's model, which both front-ends bind: it takes
// tavinko-scan's lines (--json, one object a line), decides which files go
// into each run of the reader, keeps the cards read (TCardReading), words
// every text of the window and tells the view what to show. The front-end
// keeps only the process and its widgets: it starts the run this gives,
// hands over the run's output and how it ended, and reports the user's
// edits.

#include "app/CardReading.h"
#include "core/CheckRecord.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of the reader: a card of an image, or an image it could not read.
struct TReaderLine {
    std::string Image;                 // as the reader names it: the argument given (UTF-8)
    std::optional<std::string> Error;  // the image was not read: the reader's cause (UTF-8)
    int Card = 0;                      // the card's place in the image, from 1
    std::string Number;                // the digits read, empty when none
    TCardStatus Status = TCardStatus::NotFound;
    TCheckReason Reason = TCheckReason::None;
    // The reader's own words for a reason without a key this program knows
    // (a newer reader's, or an older one's with no keys), so that the user
    // still learns why.
    std::string UnknownReason;
    TImageDamage Damage = TImageDamage::None;
    std::string Crop;  // the crop's file (UTF-8 host path), empty when none
};
// None for a line that is not one of the reader's: no JSON object, no
// image, or neither an error nor a status this program knows.
std::optional<TReaderLine> ParseReaderLine(std::string_view line);

// What a row shows, each text CP932 but the image's, which is the host's
// name (UTF-8): CP932 cannot write every file name.
struct TShownCard {
    std::string Number;
    std::string Status;     // the status, and on a second line why it needs a look
    std::string Result;     // the check's result of the number
    std::string Image;      // the image's file name and the card's place in it (UTF-8)
    std::string ImagePath;  // the image's whole path, for a tip (UTF-8)
    std::string Crop;       // the crop's file (UTF-8 host path), empty when none
    int CropScale = 1;      // the crop's height in rows of the normal height: 2 for a
                            // winning number, 4 for both ends of a card
    bool Look = false;      // needs a look: shown in yellow
    bool Recorded = false;  // in the record: greyed and no longer editable
};

// What the session asks of the window.
class TReadingView {
public:
    virtual ~TReadingView() = default;
    // A row came in at `row`; the rows from there on moved down one.
    virtual void RowAdded(std::size_t row) = 0;
    // The row's texts changed (ShownRow).
    virtual void RowChanged(std::size_t row) = 0;
    // The summary line or the count of rows to look at changed.
    virtual void SummaryChanged() = 0;
    // A reading runs (progress and 中止 shown) or ended; `done` of `total` images.
    virtual void ProgressChanged(bool running, std::size_t done, std::size_t total) = 0;
    // Make the row the current one, its number ready to type.
    virtual void FocusRow(std::size_t row) = 0;
    virtual void Beep() = 0;
    // A box over the window, with the product's name for a title (UTF-8).
    virtual void Warn(const std::string& text) = 0;
    virtual void Inform(const std::string& text) = 0;
    // A question with はい and いいえ (UTF-8); whether the answer is はい.
    // `yesByDefault`: the button Enter chooses.
    virtual bool Ask(const std::string& text, bool yesByDefault) = 0;
};

// A run of the reader to start: its arguments after the program's name
// (UTF-8), the files last.
struct TReaderRun {
    std::vector<std::string> Arguments;
};

class TReadingSession {
public:
    using TTableInUse = std::function<TPrizeTable()>;
    // A confirmed card for the record: its number and its image (CP932).
    using TRecordCard = std::function<void(const TCardNumber& number, const std::string& image)>;

    TReadingSession(TReadingView& view, TTableInUse table, TRecordCard record);

    // The season's record, for the cards already in it (二重) and the images
    // read into it before; none for no record.
    void SetRecord(const TCheckRecord* record) { Season = record; }

    // Files to read (host paths, UTF-8); they wait for a running reading.
    // Images read before, into this window or the season's record, are
    // named and offered to be passed over, so that their cards do not come
    // twice.
    void Queue(const std::vector<std::string>& files);
    // The next run, crops going into `cropFolder`; none when no file waits.
    // The view hears that a reading runs.
    std::optional<TReaderRun> NextRun(const std::string& cropFolder);
    bool Running() const { return RunGoing; }
    // A run runs or files wait.
    bool IsReading() const { return RunGoing || !Waiting.empty(); }
    // The running reader's output as it comes.
    void TakeOutput(std::string_view bytes);
    void TakeErrors(std::string_view bytes);
    // The run ended, after its last output: the view hears what it says of
    // the reading, once for all the runs of a reading. The front-end then
    // starts the next run, if any.
    void RunEnded(TReaderEnd end, int exitCode);
    // The user stops the reading: what was read stays, the files waiting are
    // dropped. Whether a run is to be stopped.
    bool Cancel();

    const TCardReading& Cards() const { return Rows; }
    TShownCard ShownRow(std::size_t row) const;
    // "はがき 12 枚（要確認 2 枚・未検出 1 枚）", CP932.
    std::string Summary() const { return Rows.Summary(); }
    bool AnyToLook() const { return Rows.LooksNeeded() > 0; }

    // The user's current row in the view, none when on none.
    void SetUserRow(std::optional<std::size_t> row) { Rows.SetUserRow(row); }
    // The user typed a number into the row (UTF-8); a text that is no number
    // beeps and shows the number as it was.
    void NumberTyped(std::size_t row, std::string_view text);
    // 次の要確認へ, from the user's row.
    void Next();
    // この番号で確定 and Enter on a row.
    void Confirm();
    // 確認の記録に入れる.
    void Record();
    // The window is to close: asked first while cards wait for a look;
    // whether it may.
    bool MayClose();
    // The row's number is one the season's record has, or another row's:
    // its words, none when it is not.
    std::optional<std::string> DuplicateNote(std::size_t row) const;

private:
    void TakeLine(std::string_view line);
    void ShowImageRows(const std::string& image);
    void ShowNumberRows(const TCardNumber& number);
    bool ImageReadBefore(const std::string& image) const;  // its host path, as the reader names it

    TReadingView& View;
    TTableInUse TableInUse;
    TRecordCard RecordCard;
    TCardReading Rows;
    const TCheckRecord* Season = nullptr;
    std::vector<std::string> Waiting;  // files given while a reading runs
    std::vector<std::string> RunFiles; // the running run's files
    bool RunGoing = false;
    TReaderLines Lines;
    TReaderErrors Errors;
    std::string LastImage;             // the image of the last line read
    std::vector<std::string> Seen;     // the run's files that a line named
    std::size_t ImagesDone = 0;        // of the files given since the window last read none
    std::size_t ImagesGiven = 0;
    bool AnyCard = false;
    std::vector<std::string> Refused;
    std::optional<TReaderRunEnd> Ended;  // the runs of the reading so far
    bool Cancelled = false;
};
