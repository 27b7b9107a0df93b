#include "store/TextCodec.h"

#include <algorithm>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace {

#ifndef _WIN32

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// One converter per direction and thread, opened on first use: opening one
// costs more than converting a file name.
class TConverter {
public:
    TConverter(const char* to, const char* from) : Handle(iconv_open(to, from)) {}
    ~TConverter()
    {
        if (Handle != Invalid())
            iconv_close(Handle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // The whole input converted; none on any invalid or unconvertible input
    // (iconv's error, or a conversion it reports as irreversible). With a
    // stand-in, such a character becomes it instead: one UTF-8 sequence of the
    // input, whole or broken, or with `byteWise` one byte.
    std::optional<std::string> Run(std::string_view input,
                                   std::optional<std::string_view> standIn = std::nullopt,
                                   bool byteWise = false) const
    {
        const bool replace = standIn.has_value();
        if (Handle == Invalid())
            return std::nullopt;
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state

        char* in = const_cast<char*>(input.data());  // iconv does not write through it
        std::size_t inLeft = input.size();
        std::string out(input.size() + 16, '\0');
        std::size_t used = 0;
        // glibc's iconv converts in steps and, at a character the last step
        // cannot take, converts again up to it: its cost grows with what it
        // was given. So it is given the input in pieces, small after such a
        // character and doubled after each piece that converted, and the
        // output grows by doubling: linear time for any input.
        constexpr std::size_t FirstPiece = 64;
        constexpr std::size_t LargestPiece = 64 * 1024;
        std::size_t piece = FirstPiece;
        for (;;) {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const bool flush = inLeft == 0;
            const std::size_t given = std::min(inLeft, piece);
            std::size_t givenLeft = given;
            const std::size_t result = flush ? iconv(Handle, nullptr, nullptr, &outPtr, &outLeft)
                                             : iconv(Handle, &in, &givenLeft, &outPtr, &outLeft);
            const int error = errno;
            inLeft -= given - givenLeft;
            used = static_cast<std::size_t>(outPtr - out.data());
            if (result != static_cast<std::size_t>(-1)) {
                if (result != 0 && !replace)
                    return std::nullopt;
                if (flush)
                    break;
                piece = std::min(piece * 2, LargestPiece);
                continue;
            }
            if (error == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (error == EINVAL && givenLeft < inLeft) {
                // A character cut by the piece's end, not by the input's.
                piece = std::max(piece * 2, givenLeft + FirstPiece);
                continue;
            }
            if (!replace)
                return std::nullopt;
            // EILSEQ or EINVAL: skip one UTF-8 sequence, whole or broken.
            if (out.size() - used < standIn->size())
                out.resize(std::max(out.size() * 2, used + standIn->size()));
            standIn->copy(out.data() + used, standIn->size());
            used += standIn->size();
            do {
                ++in;
                --inLeft;
            } while (!byteWise && inLeft > 0 && IsUtf8Continuation(*in));
            piece = FirstPiece;
        }
        out.resize(used);
        return out;
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle;
};

const TConverter& FromCp932()
{
    thread_local const TConverter converter("UTF-8", "CP932");
    return converter;
}

const TConverter& ToCp932()
{
    thread_local const TConverter converter("CP932", "UTF-8");
    return converter;
}

#else

std::optional<std::wstring> ToWide(UINT codePage, std::string_view text, DWORD flags)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

// With `exact`, none when a character has no form in the code page.
std::optional<std::string> FromWide(UINT codePage, std::wstring_view wide, bool exact)
{
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    DWORD flags = 0;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPtr = nullptr;
    if (codePage == CP_UTF8) {
        flags = exact ? WC_ERR_INVALID_CHARS : 0;
    } else {
        flags = WC_NO_BEST_FIT_CHARS;  // "?", never a look-alike such as "e" for "é"
        usedDefaultPtr = exact ? &usedDefault : nullptr;
    }
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0,
                                           nullptr, usedDefaultPtr);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr,
                        usedDefaultPtr);
    if (usedDefault)
        return std::nullopt;
    return text;
}

#endif

// The other form of a kin character; none for any other.
std::optional<char32_t> KinFormOf(char32_t code, bool jis)
{
    for (const TCp932Kin& kin : Cp932Kin)
        if (code == (jis ? kin.Windows : kin.Jis))
            return jis ? kin.Jis : kin.Windows;
    return std::nullopt;
}

void AppendUtf16Le(std::string& out, std::uint32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

}  // namespace

void AppendUtf8(std::string& out, std::uint32_t code)
{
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
        out += utf8[i];
        ++i;
    }
    return out;
}

#ifndef _WIN32

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return FromCp932().Run(cp932);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932)
{
    return FromCp932().Run(cp932, "\xEF\xBF\xBD", true).value_or(std::string());  // U+FFFD
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    // In the forms that read back: iconv takes 〜 too, but as a conversion it
    // calls irreversible.
    const std::string windows = Cp932KinAs(utf8, false);
    auto cp932 = ToCp932().Run(windows);
    if (!cp932)
        return std::nullopt;
    const auto back = Cp932ToUtf8(*cp932);
    if (!back || *back != windows)
        return std::nullopt;
    return cp932;
}

std::string Utf8ToCp932Lossy(std::string_view utf8)
{
    return ToCp932().Run(Cp932KinAs(utf8, false), "?").value_or(std::string());
}

#else

std::optional<std::wstring> Cp932ToWide(std::string_view cp932)
{
    return ToWide(932, cp932, MB_ERR_INVALID_CHARS);
}

std::wstring Cp932KinAs(std::wstring_view wide, bool jis)
{
    std::wstring out(wide);
    for (wchar_t& unit : out)
        if (const std::optional<char32_t> other = KinFormOf(static_cast<char32_t>(unit), jis))
            unit = static_cast<wchar_t>(*other);
    return out;
}

std::optional<std::string> WideToCp932(std::wstring_view wide)
{
    // Windows has no code for 〜 and its kin: they go as their Windows forms.
    const std::wstring windows = Cp932KinAs(wide, false);
    auto cp932 = FromWide(932, windows, true);
    if (!cp932)
        return std::nullopt;
    const auto back = Cp932ToWide(*cp932);
    if (!back || *back != windows)
        return std::nullopt;
    return cp932;
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    const auto wide = Cp932ToWide(cp932);
    return wide ? FromWide(CP_UTF8, *wide, true) : std::nullopt;
}

std::string Cp932ToUtf8Lossy(std::string_view cp932)
{
    const auto wide = ToWide(932, cp932, 0);
    return wide ? FromWide(CP_UTF8, *wide, false).value_or(std::string()) : std::string();
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    const auto wide = ToWide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
    return wide ? WideToCp932(*wide) : std::nullopt;
}

std::string Utf8ToCp932Lossy(std::string_view utf8)
{
    const auto wide = ToWide(CP_UTF8, utf8, 0);
    return wide ? FromWide(932, Cp932KinAs(*wide, false), false).value_or(std::string()) : std::string();
}

#endif

std::string Utf16LeToWtf8(std::string_view utf16le)
{
    std::string out;
    out.reserve(utf16le.size() * 3 / 2);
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
    out.reserve(wtf8.size() * 2);
    std::size_t i = 0;
    auto byteAt = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(wtf8[k])); };
    auto continuations = [&](std::size_t count) {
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
            AppendUtf16Le(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendUtf16Le(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            AppendUtf16Le(out, code > 0xFFFF ? 0xFFFD : code);
        }
        i += length;
    }
    return out;
}
