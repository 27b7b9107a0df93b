#pragma once
// A postcard's lottery number as it travels through the program: typed,
// pasted, read from an image, checked, recorded and exported.

#include <optional>
#include <string>

struct TCardNumber {
    // The digits, CP932 bytes as typed or read (at a check, up to six).
    std::string Digits;
    // The 組 printed before the digits, ASCII: an optional capital letter
    // and digits as printed ("01", "B1246", "C"; ParseKumi reads the typed
    // forms); none where it is not known.
    std::optional<std::string> Group = std::nullopt;

    friend bool operator==(const TCardNumber&, const TCardNumber&) = default;
};

// The number as a record line, its CSV and book cells and a screen reader
// show it: its digits.
inline const std::string& CardNumberText(const TCardNumber& number) { return number.Digits; }
