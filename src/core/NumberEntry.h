#pragma once
// Rules of number entry, free of any window.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/PrizeTable.h"

// The typed character code, a signed byte: true if it may reach a digit field.
bool IsEntryKey(char typed);

// The caption of the digit-count label for an entry of `length` bytes (CP932),
// or none: the caption stays as it is.
std::optional<std::string> DigitCountCaption(std::size_t length);

// True when auto-check is on and the entry has just reached its digit count.
bool IsAutoCheckDue(std::size_t length, int autoCheckDigits);

struct TKeypadResult {
    std::string Text;
    std::size_t Caret;
};

// A keypad digit on the entry: the selection is replaced by the digit, unless
// the entry is full with nothing selected (none: no change at all).
// Positions and lengths are bytes.
std::optional<TKeypadResult> ApplyKeypadDigit(std::string_view text, std::size_t selStart,
                                              std::size_t selLength, int digit);

// The entry's width: a postcard number's digits.
inline constexpr std::size_t EntryMaxBytes = MaxPrizeDigits;

// The ASCII digit of one CP932 character (its one or two bytes) that is a
// digit, half- or full-width (82 4F to 82 58); none for any other.
std::optional<char> DigitOfCharacter(std::string_view character);

// `cp932` with every full-width digit (82 4F to 82 58) as its ASCII digit,
// taken by characters; everything else as it is.
std::string FoldFullWidthDigits(std::string_view cp932);

// What a paste puts into a digit field that has room for `room` more bytes.
struct TPastedDigits {
    std::string Digits;  // ASCII digits to insert; empty: nothing is pasted
    bool Beep = false;   // something of the paste was dropped or refused
};
// Full-width digits become ASCII digits; blanks and line ends at either end
// are dropped silently, any other character that is no digit with a beep;
// more digits than `room`: nothing, with a beep. `pasted` is CP932.
TPastedDigits PasteDigits(std::string_view pasted, std::size_t room);
