#pragma once
// What the reading window decides: the cards read from images, which need
// a look and in what order they are shown, what the user's corrections make
// of them, and which go into the record. Texts are CP932.

#include "core/CardNumber.h"
#include "core/PrizeTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TCardStatus { Read, Check, NotFound };

// The reader's word for a status ("read", "check", "notfound"); none for any other.
std::optional<TCardStatus> CardStatusOfKey(std::string_view key);
// "読み取り済み", "要確認", "未検出"; a row the user confirmed: "確認済み".
std::string CardStatusText(TCardStatus status, bool confirmed);

struct TCardRow {
    std::string Image;       // the image file (a CP932 path)
    int Card = 0;            // the card's place in the image, from 1
    TCardNumber Number;      // as read, or as the user corrected it; its digits may be empty
    TCardStatus Status = TCardStatus::NotFound;
    std::string Reason;      // why it needs a look
    std::string Crop;        // the crop's file (a CP932 path), may be empty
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

private:
    std::vector<TCardRow> Entries;
    std::size_t Arrivals = 0;
    std::optional<std::size_t> UserRowAt;
};

// The window's texts.
std::string ReadImagesCommandCaption();                // "画像から読み取り(&I)...", the menu's and the record window's
std::string ReadingWindowTitle();                      // "画像から読み取り"
std::string ReaderMissingText();
// What a front-end without the reader (built for Linux only) puts after the
// command's caption, which it shows disabled; UTF-8, as the menu's captions are.
std::string_view ReaderNotBuiltNoteUtf8();                     // "（Linux 版のみ）"                       // tavinko-scan is not installed
std::string ReaderFailedText(std::string_view detail); // the reader stopped; detail: UTF-8 from the reader
std::string ImageNotReadText(std::string_view image, std::string_view cause);  // one file
std::string NothingToRecordText();
