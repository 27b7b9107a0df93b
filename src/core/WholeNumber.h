#pragma once
// The one parser of whole numbers, for the settings, the prize-table files
// and the table editor. Each reads the forms its texts have always had.

#include <optional>
#include <string_view>

enum class TNumberForm {
    // Decimal digits only, nothing else (no sign, no blank). A value past
    // int's range reads as the largest int, which no limit takes.
    Digits,
    // The forms of a Delphi StrToInt: an optional sign and decimal digits
    // within the 32-bit range, or "$" / "0x" / "0X" and hexadecimal digits
    // of the whole 32-bit pattern ($FFFFFFFF is -1); none past the range.
    Integer,
};

// None: not a whole number of that form.
std::optional<int> ParseWholeNumber(std::string_view text, TNumberForm form);
