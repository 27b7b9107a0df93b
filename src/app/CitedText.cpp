/*
 * Copies CP932 text one whole character at a time, so that the cut never splits a double-byte
 * character.
 */
#include "app/CitedText.h"

#include "core/Cp932Path.h"

namespace {

constexpr std::string_view Ellipsis = "\x81\x63";  // …

}  // namespace

std::string CitedText(std::string_view cp932)
{
    std::string cited;
    std::size_t chars = 0;
    std::size_t at = 0;
    while (at < cp932.size()) {
        if (chars == MaxCitedChars) {
            cited += Ellipsis;
            break;
        }
        const auto byte = static_cast<unsigned char>(cp932[at]);
        // A lead byte that ends the text has no partner and is taken as one byte.
        const std::size_t width = IsCp932LeadByte(byte) && at + 1 < cp932.size() ? 2 : 1;
        if (width == 1 && (byte < 0x20 || byte == 0x7F))
            cited += ' ';
        else
            cited.append(cp932.substr(at, width));
        at += width;
        ++chars;
    }
    return cited;
}
