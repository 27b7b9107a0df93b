#pragma once
// What the reading window decides: the cards read from images, which need
// a look and in what order they are shown, what the user's corrections make
// of them, and which go into the record. Texts are CP932 unless said.

#include "core/CardNumber.h"
#include "core/CardReadCodes.h"
#include "core/PrizeTable.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "読み取り済み", "要確認", "未検出"; a row the user confirmed: "確認済み".
std::string CardStatusText(TCardStatus status, bool confirmed);
// Why a card needs a look, in words ("番号が見つかりません"); empty for None.
std::string CheckReasonText(TCheckReason reason);
// What a damaged image's cards say of it; empty for None.
std::string ImageDamageText(TImageDamage damage);

struct TCardRow {
    std::string Image;       // the image file (a UTF-8 host path)
    std::string ImageName;   // its file name alone (UTF-8), as shown
    int Card = 0;            // the card's place in the image, from 1
    TCardNumber Number;      // as read, or as the user corrected it; its digits may be empty
    TCardStatus Status = TCardStatus::NotFound;
    std::string Reason;      // why it needs a look
    std::string Crop;        // the crop's file as the reader named it (UTF-8 host path), may be empty
    bool Confirmed = false;  // the user looked at it and took the number
    bool Recorded = false;   // already in the record
    std::size_t Arrival = 0; // the order it was read in (set by Add)
};

class TCardReading {
public:
    // Adds a card; rows needing a look come before the read ones, each group
    // in the order read. The row's place.
    std::size_t Add(TCardRow row);
    void Clear();
    const std::vector<TCardRow>& Rows() const { return Entries; }

    // Not yet in the record, and to be looked at: found unsure or not found,
    // and not confirmed.
    bool NeedsLook(std::size_t row) const;
    // The next row that needs a look after `row` (from the top with none),
    // round to the start; none when no row does.
    std::optional<std::size_t> NextToLook(std::optional<std::size_t> row) const;
    std::size_t LooksNeeded() const;

    // The user's number for the row: 1 to 6 ASCII digits, which the user
    // thereby confirms; an empty text takes the number back, unconfirmed.
    // False, changing nothing, for any other text or a recorded row.
    bool SetNumber(std::size_t row, std::string_view number);
    // Takes the row's number as it is; false when it has none.
    bool Confirm(std::size_t row);

    // The row the user is on (the view's current row), or none. It stays
    // with its card while rows arrive: a row added before it moves it down,
    // and a row that arrives never becomes the user's row, so that it takes
    // neither the keys nor an open editor of another card.
    void SetUserRow(std::optional<std::size_t> row) { UserRowAt = row; }
    std::optional<std::size_t> UserRow() const { return UserRowAt; }
    // Where the view goes when a reading ends: the first row that needs a
    // look, while the user is on no row; none otherwise.
    std::optional<std::size_t> RowToOpenAfterReading() const;

    // The check's result of the row's number ("１等 当せん", "はずれ"), empty
    // without a number.
    std::string ResultText(std::size_t row, const TPrizeTable& table) const;
    // A number that wins or may win is shown with its crop large, so that
    // the user sees every digit of it.
    bool ShowsLarge(std::size_t row, const TPrizeTable& table) const;
    // A card without a number found shows both its ends large, to be read by eye.
    bool ShowsBothEnds(std::size_t row) const { return Entries.at(row).Status == TCardStatus::NotFound; }

    // The rows that go into the record now: read ones and confirmed ones,
    // not yet recorded; they are marked recorded.
    std::vector<std::size_t> TakeForRecord();

    // "はがき 12 枚（要確認 2 枚・未検出 1 枚）"
    std::string Summary() const;
    // How many cards of the row's image have come in, so that a user sees
    // an image whose cards were not all found.
    std::size_t CardsInImage(std::size_t row) const;
    // The row's card in its image, of that count: "(2/4 枚)".
    std::string CardPlaceText(std::size_t row) const;

private:
    std::vector<TCardRow> Entries;
    std::size_t Arrivals = 0;
    std::optional<std::size_t> UserRowAt;
};

// The reader's standard output as it comes, taken in lines; a line longer
// than MaxReaderLineBytes (no card line comes near it) is dropped as it
// comes, so that a reader writing without line ends costs no memory.
inline constexpr std::size_t MaxReaderLineBytes = 64 * 1024;
class TReaderLines {
public:
    // The lines that `bytes` ends, without their line ends.
    std::vector<std::string> Take(std::string_view bytes);
    // Whether a line was dropped for its length.
    bool DroppedAny() const { return Dropped; }

private:
    std::string Pending;
    bool Skipping = false;  // inside a line too long, up to its end
    bool Dropped = false;
};

// The end of the reader's standard error, kept as it comes: at most
// MaxReaderErrorBytes, so that a reader writing without end costs no memory.
inline constexpr std::size_t MaxReaderErrorBytes = 16 * 1024;
class TReaderErrors {
public:
    void Take(std::string_view bytes);
    // The last `count` lines that are not blank, each cut to
    // MaxReaderErrorLineCharacters characters (UTF-8), for a message.
    std::string LastLines(std::size_t count) const;

private:
    std::string Kept;
};
inline constexpr std::size_t MaxReaderErrorLineCharacters = 200;

// A reading passes its files in runs of the reader whose argument list stays
// within both systems' limits (Linux's, and Windows' command line of 32,767
// characters): how many of the files waiting, from the first, go into the
// next run. `nameBytes(i)`: the size of the i-th file's name; `fixedBytes`:
// the other arguments. At least one, while any waits.
inline constexpr std::size_t MaxReaderArgumentBytes = 32000;
std::size_t FilesInNextRun(std::size_t waiting, const std::function<std::size_t(std::size_t)>& nameBytes,
                           std::size_t fixedBytes);

// How a run of the reader ended, for what the window says of it. Texts UTF-8.
enum class TReaderEnd { Exited, Crashed, NotStarted };
struct TReaderRunEnd {
    TReaderEnd End = TReaderEnd::Exited;
    int ExitCode = 0;
    bool Cancelled = false;              // the user stopped it: nothing to say
    bool AnyCard = false;                // some card came in
    std::string Errors;                  // the reader's last lines on standard error
    std::vector<std::string> NotGot;     // the names of the images given that no line named
    std::vector<std::string> Refused;    // ImageNotReadText of the images the reader could not read

    // The reading went on in another run: one message for all its runs,
    // with the first failure's end and words.
    void Then(const TReaderRunEnd& next);
    // Whether the reader failed, rather than refused images it names.
    bool Failed() const;
};
// What the window says when a run ends (UTF-8), none when nothing: a reader
// that failed (did not start, crashed, an exit status it never gives, an
// error with no image named, images it said nothing of) with its own words
// and the images it did not get; else the images it could not read.
std::optional<std::string> ReaderRunMessage(const TReaderRunEnd& end);

// At most MaxListedLines of the lines, one a line, and then
// "ほか 990 件" for the rest, so that a message stays the height of a screen.
inline constexpr std::size_t MaxListedLines = 10;
std::string ListedLines(const std::vector<std::string>& lines);

// The reading window's width: every column and the summary on one line,
// each whole, and `chrome` (frame, margins, scroll bar) around them; within
// `available`, the work area's width.
int ReadingWindowWidth(const std::vector<int>& columnWidths, int summaryWidth, int chrome, int available);
// The reading window's size as the record's store keeps it ("900x520"),
// under ReadingSizeKey: a new file's, so that no file the 2004 program could
// have written changes. None for a text that is not such a size, or a size
// too small to use (a stored value is outside input).
inline constexpr const char* ReadingSizeKey = "reading-window-size";
struct TWindowSize {
    int Width = 0, Height = 0;
    bool operator==(const TWindowSize&) const = default;
};
std::string ReadingSizeText(TWindowSize size);
std::optional<TWindowSize> ReadingSizeOfText(std::string_view text);
// The summary at its longest, for the width it needs.
std::string LongestSummaryText();

// The window's texts.
std::string ReadImagesCommandCaption();                // "画像から読み取り(&I)...", the menu's and the record window's
std::string ReadingWindowTitle();                      // "画像から読み取り"
// The reading window's F1 text; UTF-8, as the main window's usage text.
std::string ReadingWindowUsageText();
std::string ReaderMissingText();
// One file the reader could not read: "a.png: 画像として読めません。"; UTF-8
// name and cause.
std::string ImageNotReadText(std::string_view imageName, std::string_view cause);
std::string NothingToRecordText();
// Of a card read (CP932): "二重: 確認の記録にあります" when the season's record
// has its number, "二重: この読み取りに 2 枚あります" for `same` rows of it.
std::string DuplicateReadText(bool inRecord, std::size_t same);
// Questions (UTF-8, as boxes take them): images read before, named, to be
// passed over (はい) or read again; closing the window while `waiting`
// cards wait for a look.
std::string ImagesReadBeforeQuestion(const std::vector<std::string>& names);
std::string CloseWithLooksQuestion(std::size_t waiting);
// The image files' dialog: its filters' names ("画像", "すべてのファイル").
std::string ImageFilesFilterName();
std::string AllFilesFilterName();
