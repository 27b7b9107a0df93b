#pragma once
// Rules of number entry, free of any window.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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
