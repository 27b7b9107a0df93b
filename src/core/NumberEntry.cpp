#include "NumberEntry.h"

#include <algorithm>
#include <array>

namespace {

// The entry field takes six bytes at most.
constexpr std::size_t EntryMaxBytes = 6;

// "（", then "（下１" to "（下５" and "（　 ６", indexed by the entry's length.
const std::array<std::string_view, EntryMaxBytes + 1> DigitCountCaptions{
    "\x81\x69",
    "\x81\x69\x89\xBA\x82\x50",
    "\x81\x69\x89\xBA\x82\x51",
    "\x81\x69\x89\xBA\x82\x52",
    "\x81\x69\x89\xBA\x82\x53",
    "\x81\x69\x89\xBA\x82\x54",
    "\x81\x69\x81\x40\x20\x82\x55",
};

}  // namespace

bool IsEntryKey(char typed)
{
    // Compared as a signed byte: lead and trail bytes and half-width katakana
    // (128 and up) are negative and fall through.
    switch (static_cast<signed char>(typed)) {
    case 3:   // Ctrl+C
    case 8:   // Backspace
    case 22:  // Ctrl+V
    case 24:  // Ctrl+X
    case 26:  // Ctrl+Z
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        return true;
    default:
        return false;
    }
}

std::optional<std::string> DigitCountCaption(std::size_t length)
{
    if (length >= DigitCountCaptions.size())
        return std::nullopt;
    return std::string(DigitCountCaptions[length]);
}

bool IsAutoCheckDue(std::size_t length, int autoCheckDigits)
{
    return autoCheckDigits > 0 && length == static_cast<std::size_t>(autoCheckDigits);
}

std::optional<TKeypadResult> ApplyKeypadDigit(std::string_view text, std::size_t selStart,
                                              std::size_t selLength, int digit)
{
    // The keypad only has the digits 0 to 9; anything else would put a
    // non-digit or several characters into the entry, so it changes nothing.
    if (digit < 0 || digit > 9)
        return std::nullopt;

    // A selection reaching past the text ends with it.
    selStart = std::min(selStart, text.size());
    selLength = std::min(selLength, text.size() - selStart);

    // A full entry takes no more digits unless a selection makes room.
    if (selLength == 0 && text.size() >= EntryMaxBytes)
        return std::nullopt;

    TKeypadResult result;
    result.Text.reserve(text.size() - selLength + 1);
    result.Text.append(text.substr(0, selStart));
    result.Text.push_back(static_cast<char>('0' + digit));
    result.Text.append(text.substr(selStart + selLength));
    result.Caret = selStart + 1;
    return result;
}
