/*
 * Parses in two layers: one digit loop gathers a value in 64 bits against a limit, and its callers
 * choose the base, the limit and whether passing it saturates or fails. The digits-only form
 * saturates, while the signed and hexadecimal form gives none. A bad character ends the parse with
 * none, even after the limit was passed.
 */
#include "core/WholeNumber.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t MaxInt = std::numeric_limits<std::int32_t>::max();

int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // The base check turns away letters in decimal text: 'a' gives 10, which is not below 10.
    // Unmatched characters keep -1.
    return value < base ? value : -1;
}

// Digits of `base`; none for no digits or another character. Past `limit`:
// the limit itself when `saturate`, else none.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit, bool saturate)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    bool over = false;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        // Cannot overflow: value is at most 0xFFFFFFFF here, and sixteen times that plus 15 fits
        // in 64 bits.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            over = true;
            value = limit;  // keeps the sum small; the rest is still read for its characters
        }
    }
    if (over && !saturate)
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text)
{
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        const auto value = ParseDigits(text.substr(text[0] == '$' ? 1 : 2), 16, 0xFFFFFFFFu, false);
        if (!value)
            return std::nullopt;
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*value)));
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    // The negative side reaches one further: "-2147483648" parses, "2147483648" does not.
    const auto value = ParseDigits(text, 10, negative ? MaxInt + 1 : MaxInt, false);
    if (!value)
        return std::nullopt;
    // Negated in 64 bits, because 2147483648 has no int form before its sign is applied.
    const auto wide = static_cast<std::int64_t>(*value);
    return static_cast<int>(negative ? -wide : wide);
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text, TNumberForm form)
{
    if (form == TNumberForm::Integer)
        return ParseInteger(text);
    const auto value = ParseDigits(text, 10, MaxInt, true);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}
