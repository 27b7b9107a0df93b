#pragma once
// Prize tables of any year: rows of a name, a digit count and one to six
// winning numbers. The nine slots are the 2004 table; the check of one
// number against one row's number is the same rule as for a slot.

#include "core/CalendarDate.h"
#include "core/CardNumber.h"
#include "core/KumiCondition.h"
#include "core/PrizeSlots.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TPrizeRow {
    std::string Name;                  // CP932, e.g. "１等"; 1 to 16 bytes
    int Digits = 6;                    // 1 to 6: the last Digits digits of the postcard number
    std::vector<std::string> Numbers;  // 1 to 6 winning numbers, CP932 texts as in TWinningNumbers
    std::string Note;                  // CP932, may be empty: a condition such as a card type; up to 200 bytes
    TKumiCondition Kumi{};             // every 組 unless told otherwise

    friend bool operator==(const TPrizeRow&, const TPrizeRow&) = default;
};
// A draw's prizes: its rows, and what holds for the whole table. Nothing of
// the whole table is kept yet; what a draw adds (its date, the exchange
// period) goes beside the rows, and a file that lacks it reads as before.
struct TPrizeTable {
    std::vector<TPrizeRow> Rows;  // 1 to 8 rows, shown in this order
    std::optional<TCalendarDate> DrawDate{};      // the draw's day, when the set knows it
    std::optional<TExchangePeriod> Exchange{};    // when the prizes are given out, when the set knows it

    friend bool operator==(const TPrizeTable&, const TPrizeTable&) = default;
};

TPrizeTable TableOf2004(const TWinningNumbers& numbers);          // the nine slots as their five rows
bool Has2004Shape(const TPrizeTable& table);                      // five rows with the 2004 names, digits and counts, no notes
std::optional<TWinningNumbers> NineSlotsOf(const TPrizeTable& table);  // the nine texts, for a table of the 2004 shape
// Whether a number the table asks for is empty, a field not yet typed, so
// that a miss against it says nothing. The second １等 of the 2004 table is no
// such field: the 2004 set itself leaves it empty.
bool HasEmptyNumber(const TPrizeTable& table);
std::optional<std::string> PrizeTableError(const TPrizeTable& table);  // CP932 text naming the first bad row; none: valid
std::string RowCaption(const TPrizeRow& row);                     // "２等(下４桁):"; six digits: "１等(　 ６桁):"

struct TTableCheckResult {
    std::vector<std::vector<TSlotMark>> Marks;  // by row, then by number; never smUnchecked
    bool AnyMatched;                            // some number is smHit or smPossible
    // What the 組 conditions made of wins of the digits, CP932: "特別賞は
    // C組のみ（このはがきは B組）", "組を確かめてください（…）"; empty: nothing.
    std::string KumiNote{};
    bool KumiAsked = false;  // a win depends on a 組 that was not given
};
// Normalises in place, then marks; the card's 組 (Group) meets the rows' 組 conditions.
TTableCheckResult CheckPrizeTable(const TCardNumber& number, TPrizeTable& table);

// The limits that PrizeTableError holds a table to.
inline constexpr std::size_t MaxPrizeRows = 8;
inline constexpr int MaxPrizeDigits = 6;
inline constexpr std::size_t MaxRowNumbers = 6;
inline constexpr std::size_t MaxPrizeNameBytes = 16;
// A condition such as a card type needs far less; kept below the 1023 bytes
// that a file gives back of a value, so that a longer note in a file is found
// too long rather than read cut.
inline constexpr std::size_t MaxPrizeNoteBytes = 200;

// The first bad row of a table: its index (from 0; MaxPrizeRows for one row
// too many) and what is wrong with it, CP932 text. PrizeTableError words it
// for the table editor, the file reader for the file's section.
// `Part` is what of the row is wrong, so that the table editor can name its column.
enum class TPrizeRowPart { Name, Digits, Count, Note, Rows };
struct TPrizeTableFault {
    std::size_t Row;
    std::string Problem;
    TPrizeRowPart Part = TPrizeRowPart::Rows;
};
std::optional<TPrizeTableFault> PrizeTableFault(const TPrizeTable& table);  // none: valid

// A number in full-width digits, CP932: 12 gives "１２".
std::string FullWidthNumber(std::size_t number);
// "N等" with N (from 1) in full-width digits: the name of a row that has none.
std::string DefaultPrizeName(std::size_t rowNumber);
// "N行目" with N (from 1) in full-width digits: a row as messages name it.
std::string RowOrdinal(std::size_t rowNumber);

// The shapes of the draws, each with empty numbers, for a new set.
struct TPrizeTemplate {
    std::string MenuLabel;  // CP932 with its "&" accelerator, e.g. "2019年以降(&4)"
    TPrizeTable Table;
};
// 2004, 2014-2015, 2016-2018 and 2019 on, in that order.
std::vector<TPrizeTemplate> PrizeTemplates();
