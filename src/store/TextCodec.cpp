/*
 * Converts between UTF-8 and UTF-16 little-endian held as byte strings, swaps kin characters
 * between their two forms, and finds and names a character that CP932 lacks. Utf16LeToWtf8 and
 * Wtf8ToUtf16Le belong together: a lone surrogate passes through both and comes back unchanged.
 * Broken input is not refused; Cp932KinAs copies it as it is, and Wtf8ToUtf16Le puts U+FFFD in its
 * place. The functions keep no state between calls.
 */
#include "store/TextCodec.h"

// The conversions of every platform; the CP932 ones are the platform's own
// (TextCodecPosix.cpp: iconv, TextCodecWin32.cpp: the code-page functions).

#include <cstdint>
#include <cstdio>

namespace {

// The other form of a kin character; none for any other.
std::optional<char32_t> KinFormOf(char32_t code, bool jis)
{
    // `jis` gives the direction: true looks for a Windows form and returns its Jis form, false the
    // reverse. Callers leave a character without a match as it is.
    for (const TCp932Kin& kin : Cp932Kin)
        if (code == (jis ? kin.Windows : kin.Jis))
            return jis ? kin.Jis : kin.Windows;
    return std::nullopt;
}

void AppendUtf16Le(std::string& out, std::uint32_t unit)
{
    // Low byte first: 0x3042 is stored as 42 30. The unit must fit in 16 bits, since higher bits
    // would be lost in the cast.
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}
}  // namespace

void AppendUtf8(std::string& out, std::uint32_t code)
{
    // The range decides the length: U+3042 takes the three-byte branch and gives E3 81 82.
    // Surrogates are not refused, which Utf16LeToWtf8 relies on.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Cp932KinAs(std::string_view utf8, bool jis)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[k])); };
        // Every kin is a two- or three-byte sequence.
        const std::size_t length = (byte(i) & 0xE0) == 0xC0 ? 2 : (byte(i) & 0xF0) == 0xE0 ? 3 : 1;
        // The length is compared with the end before a following byte is read. Four-byte leads and
        // stray bytes have length 1 here and so are never decoded.
        bool whole = length > 1 && i + length <= utf8.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (byte(i + k) & 0xC0) == 0x80;
        if (whole) {
            const char32_t code = length == 2 ? (byte(i) & 0x1F) << 6 | (byte(i + 1) & 0x3F)
                                              : (byte(i) & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
            if (const std::optional<char32_t> other = KinFormOf(code, jis)) {
                AppendUtf8(out, *other);
                i += length;
                continue;
            }
        }
        // Only one byte is copied, even from a longer character; its continuation bytes have
        // length 1 and follow unchanged in the next rounds.
        out += utf8[i];
        ++i;
    }
    return out;
}

#ifdef _WIN32
std::wstring Cp932KinAs(std::wstring_view wide, bool jis)
{
    std::wstring out(wide);
    // Every kin lies below U+10000, so it is a single unit and can be replaced in place without
    // changing the length.
    for (wchar_t& unit : out)
        if (const std::optional<char32_t> other = KinFormOf(static_cast<char32_t>(unit), jis))
            unit = static_cast<wchar_t>(*other);
    return out;
}
#endif

std::optional<std::string> FirstCharacterWithoutCp932(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Cut to the bytes that are left, so a sequence broken off at the end is tested short. The
        // length is at least 1, and the loop always advances.
        const std::size_t length = std::min<std::size_t>(
            lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1,
            utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        if (!Utf8ToCp932(character))
            return std::string(character);
        i += length;
    }
    return std::nullopt;
}

std::string CodePointName(std::string_view utf8)
{
    const auto lead = static_cast<unsigned char>(utf8.empty() ? 0 : utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: for length 3, 0x7F >> 3 is 0x0F. E3 81 82
    // thus goes 0x3, 0xC1, 0x3042 and is named "U+3042".
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && k < utf8.size(); ++k)
        code = code << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3F);
    // Four bytes carry at most 21 bits, so the longest name has six digits and fits with room to
    // spare. Empty input gives "U+0000".
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

std::string Utf16LeToWtf8(std::string_view utf16le)
{
    std::string out;
    // Enough without growing: a unit of two bytes gives at most three, and a surrogate pair gives
    // four for four.
    out.reserve(utf16le.size() * 3 / 2);
    // An odd last byte is left out.
    const std::size_t units = utf16le.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(utf16le[2 * i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(utf16le[2 * i + 1])) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step after
                // it skips the low half, which would otherwise be written again by itself.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, unit);  // a lone surrogate too, as three bytes
    }
    return out;
}

std::string Wtf8ToUtf16Le(std::string_view wtf8)
{
    std::string out;
    // An upper bound: no input byte gives more than one unit of two bytes.
    out.reserve(wtf8.size() * 2);
    std::size_t i = 0;
    auto byteAt = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(wtf8[k])); };
    auto continuations = [&](std::size_t count) {
        // `i + count` is the index of the last byte needed, so a sequence cut off by the end of
        // the text fails before anything past it is read.
        if (i + count >= wtf8.size())
            return false;
        for (std::size_t k = 1; k <= count; ++k) {
            if ((byteAt(i + k) & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    while (i < wtf8.size()) {
        const std::uint32_t lead = byteAt(i);
        // These values stand when no branch matches, so a broken sequence costs one byte and
        // decoding resumes at the next: E3 41 gives U+FFFD and then "A".
        std::uint32_t code = 0xFFFD;  // not produced by Utf16LeToWtf8 nor by iconv
        std::size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0 && continuations(1)) {
            code = (lead & 0x1F) << 6 | (byteAt(i + 1) & 0x3F);
            length = 2;
        } else if ((lead & 0xF0) == 0xE0 && continuations(2)) {
            code = (lead & 0x0F) << 12 | (byteAt(i + 1) & 0x3F) << 6 | (byteAt(i + 2) & 0x3F);
            length = 3;
        } else if ((lead & 0xF8) == 0xF0 && continuations(3)) {
            code = (lead & 0x07) << 18 | (byteAt(i + 1) & 0x3F) << 12 |
                   (byteAt(i + 2) & 0x3F) << 6 | (byteAt(i + 3) & 0x3F);
            length = 4;
        }
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // The reverse of the pairing above: 0x1F600 less 0x10000 is 0xF600, whose upper bits
            // 0x3D give D83D and lower ten bits 0x200 give DE00.
            AppendUtf16Le(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendUtf16Le(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            // Above 0xFFFF only a four-byte value past 0x10FFFF arrives here, and it becomes one
            // U+FFFD. A lone surrogate is written as it is.
            AppendUtf16Le(out, code > 0xFFFF ? 0xFFFD : code);
        }
        i += length;
    }
    return out;
}
