#pragma once
// The record of the checks of one run: what each check adds, the summary,
// the CSV text, and the numbers found in pasted text. Texts are CP932 bytes.

#include "PrizeTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A local date and time as the window's clock gives it.
struct TRecordTime {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0;
};

enum class TCheckOutcome { Won, Possible, Miss };

struct TRecordedCheck {
    std::string Entry;                // as typed
    TRecordTime Time;
    TCheckOutcome Outcome = TCheckOutcome::Miss;
    std::vector<std::string> Prizes;  // the rows won, else the rows still possible; in table order
    std::string Source;               // the image a read number came from (a CP932 path); empty when typed
};

// What one check of `entry` against `table` gave, by prize name; none for an
// empty entry.
std::optional<TRecordedCheck> RecordedCheckOf(std::string_view entry, const TPrizeTable& table,
                                              const TTableCheckResult& result,
                                              const TRecordTime& time);

// "１等 当せん", "５等・２等 当せんの可能性あり", "はずれ".
std::string ResultText(const TRecordedCheck& check);
// The entry and its result, as a screen reader says it: "834131 １等 当せん".
std::string SpokenResult(const TRecordedCheck& check);
// One line of the record's list: "11:40:05　834131　１等 当せん"; a number
// read from an image adds "（画像から読み取り：はがき.jpg）".
std::string RecordLine(const TRecordedCheck& check);

class TCheckRecord {
public:
    // Adds the check; nothing for an empty entry. The added check, or null.
    // `source`: the image the number was read from, for a read card.
    const TRecordedCheck* Add(std::string_view entry, const TPrizeTable& table,
                              const TTableCheckResult& result, const TRecordTime& time,
                              std::string_view source = {});
    // Checks the entry against the table (normalising its numbers in place,
    // as every check does) and adds the result.
    const TRecordedCheck* Check(std::string_view entry, TPrizeTable& table, const TRecordTime& time);
    void Clear();

    const std::vector<TRecordedCheck>& Checks() const { return Entries; }

    // "確認 57 枚　当せん 3 枚（２等 1・３等 2）": the cards checked, the cards
    // that won anything, and each prize's wins in table order.
    std::string Summary() const;
    // A header line "番号,結果,時刻" and one line per check, CR LF after each;
    // a field with a comma, a quote or a line end is quoted. Once a read
    // card is in the record, a fourth column "読み取り元" names its image
    // (empty for typed cards), so a record of typed cards stays as it was.
    std::string CsvText() const;

private:
    struct TTally {
        std::string Name;
        std::size_t Row;    // the lowest table row the prize was won in: its place in the summary
        std::size_t First;  // the order of its first win, among prizes of the same row
        std::size_t Wins;
    };

    std::vector<TRecordedCheck> Entries;
    std::vector<TTally> Tallies;
    std::size_t WinningCards = 0;
};

// The numbers of 1 to 6 digits in pasted text, in order, as ASCII digits;
// full-width digits count as digits. Parts are separated by line ends,
// commas, tabs and blanks (full-width ones too); every other part (letters,
// seven or more digits, a mix) is skipped and counted.
struct TPastedNumbers {
    std::vector<std::string> Numbers;
    std::size_t Skipped = 0;
};
TPastedNumbers ParsePastedNumbers(std::string_view cp932);
