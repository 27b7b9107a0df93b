#pragma once
// The 組 of a postcard and the 組 a prize is for. A 組 is kept as ASCII: an
// optional capital letter and digits ("B1246", "12", "C08", "C").

#include "core/CardNumber.h"
#include "core/PrizeSlots.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The 組 a prize is for: every 組 (the default, and all that a 2004 file
// can say), the 組 listed with each number, a 組 letter, a 組 ending in a
// digit.
struct TKumiCondition {
    std::string Letters;                 // capitals: only 組 of these letters; empty: any letter
    int LastDigit = -1;                  // 0 to 9: only 組 whose digits end in it; -1: any
    std::vector<std::string> PerNumber;  // as the row's Numbers: the 組 each is for, "" for any; empty: none listed
    bool IsAny() const;
    friend bool operator==(const TKumiCondition&, const TKumiCondition&) = default;
};

inline constexpr std::size_t MaxKumiDigits = 4;
inline constexpr std::size_t MaxCardDigits = 6;  // the digits of a postcard number

// A 組 as written on a card or typed, CP932: "B1234組", "Ｃ０８組", "12", "b";
// blanks around it and the 組 at its end are optional. None when it is no 組.
std::optional<std::string> ParseKumi(std::string_view cp932);
// A card's number as written, CP932: "455756", "C08組 171632", "１２組４５５７５６";
// the digits 1 to 6, half- or full-width. None for anything else.
std::optional<TCardNumber> ParseCardNumber(std::string_view cp932);

// "B1246組", CP932 (ASCII and 組).
std::string KumiText(std::string_view kumi);
// A card's number as the record, the winners list and the command line show
// it: "C08組 156540" with its 組, else its digits alone.
std::string CardNumberShown(const TCardNumber& number);

// A condition as the table editor's cell shows and takes it (CP932): the
// letters ("C組"), the ending ("末尾3"), the 組 of each number in order
// ("B1246組、－、B1230組", "－" for any), parted by blanks or 、 ， , ・;
// empty for any 組. None for a text that is no condition.
std::string KumiConditionCell(const TKumiCondition& condition);
std::optional<TKumiCondition> ParseKumiConditionCell(std::string_view cp932);

// Capitals only, each once; an ending of -1 to 9; 組 per number either
// none or one (maybe "") for each of the row's `numbers`, each as ParseKumi gives it.
bool IsValidKumiCondition(const TKumiCondition& condition, std::size_t numbers);

enum class TKumiFit { Fits, Fails, Unknown };
// Whether a card of `kumi` (none: not given) meets the condition for the
// row's number `index`.
TKumiFit KumiFit(const TKumiCondition& condition, std::size_t index, const std::optional<std::string>& kumi);

// What a 組 condition leaves of the mark the digits gave: a win of a 組
// that the condition rules out is a near miss, a win of a card whose 組 is
// not given only possible; a possible win of a 組 ruled out is none.
TSlotMark MarkUnderKumi(TSlotMark digitsMark, TKumiFit fit);

// "特別賞は C組のみ（このはがきは B組）" (CP932) for a number whose digits won
// but whose 組 the condition rules out.
std::string KumiMissText(std::string_view prizeName, const TKumiCondition& condition, std::size_t index,
                         std::string_view kumi);
// "組を確かめてください（特別賞は C組のみ）" (CP932) for a win that depends on a 組 not given.
std::string KumiAskText(std::string_view prizeName, const TKumiCondition& condition, std::size_t index);
