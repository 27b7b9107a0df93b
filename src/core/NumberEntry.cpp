#include "core/NumberEntry.h"

#include "core/Cp932Path.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr unsigned char FullWidthLead = 0x82;
constexpr unsigned char FullWidthZero = 0x4F;  // ０ is 82 4F, ９ is 82 58

// The bytes of the character at `at`: two for a lead byte with a byte after it.
std::size_t CharWidth(std::string_view text, std::size_t at)
{
    return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Blanks and line ends that a paste may have around its digits; the
// full-width space too, which Japanese text puts where a blank goes.
bool IsPasteBlank(std::string_view character)
{
    return character == " " || character == "\t" || character == "\r" || character == "\n"
           || character == "\x81\x40";
}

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

std::optional<char> DigitOfCharacter(std::string_view character)
{
    if (character.size() == 1 && character[0] >= '0' && character[0] <= '9')
        return character[0];
    const auto trail = character.size() == 2 ? static_cast<unsigned char>(character[1]) : 0;
    if (character.size() == 2 && static_cast<unsigned char>(character[0]) == FullWidthLead
        && trail >= FullWidthZero && trail <= FullWidthZero + 9)
        return static_cast<char>('0' + (trail - FullWidthZero));
    return std::nullopt;
}

std::string FoldFullWidthDigits(std::string_view cp932)
{
    std::string folded;
    folded.reserve(cp932.size());
    for (std::size_t at = 0; at < cp932.size();) {
        const std::size_t width = CharWidth(cp932, at);
        const std::string_view character = cp932.substr(at, width);
        if (const std::optional<char> digit = DigitOfCharacter(character))
            folded.push_back(*digit);
        else
            folded.append(character);
        at += width;
    }
    return folded;
}

TPastedDigits PasteDigits(std::string_view pasted, std::size_t room)
{
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < pasted.size();) {
        const std::size_t width = CharWidth(pasted, at);
        characters.push_back(pasted.substr(at, width));
        at += width;
    }
    auto first = characters.begin();
    auto last = characters.end();
    while (first != last && IsPasteBlank(*first))
        ++first;
    while (last != first && IsPasteBlank(*(last - 1)))
        --last;

    TPastedDigits result;
    for (auto each = first; each != last; ++each) {
        if (const std::optional<char> digit = DigitOfCharacter(*each))
            result.Digits += *digit;
        else
            result.Beep = true;
    }
    if (result.Digits.size() > room)
        return {{}, true};
    return result;
}
