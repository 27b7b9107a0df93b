/*
 * Converts between CP932 and UTF-8 by way of UTF-16, since the Windows functions translate only
 * between a code page and wide text. The UTF-8 conversions chain two helpers, ToWide and FromWide,
 * which measure the result with a first call and fill it with a second. Strict conversions give
 * none at the first step that fails, while lossy ones let Windows substitute characters and turn a
 * remaining failure into an empty string.
 */
#include "store/TextCodec.h"

// CP932 through the code-page functions (code page 932).

#include <algorithm>
#include <cstdint>

#include <windows.h>

namespace {

std::optional<std::wstring> ToWide(UINT codePage, std::string_view text, DWORD flags)
{
    // The API reports a zero input length as an error, so empty text would come out as a failure.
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
    // For UTF-8 the call fails when given a used-default pointer, so exactness rests on the flag
    // there; for 932 it rests on `usedDefault`.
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
}  // namespace

std::optional<std::wstring> Cp932ToWide(std::string_view cp932)
{
    return ToWide(932, cp932, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> WideToCp932(std::wstring_view wide)
{
    // Windows has no code for 〜 and its kin: they go as their Windows forms.
    const std::wstring windows = Cp932KinAs(wide, false);
    auto cp932 = FromWide(932, windows, true);
    if (!cp932)
        return std::nullopt;
    // Compared with `windows`, not `wide`: U+301C has already become U+FF5E, goes to 81 60 and
    // reads back as U+FF5E, so it passes.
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
    // Without the error flag broken UTF-8 becomes U+FFFD, which has no CP932 form and so ends as
    // "?".
    const auto wide = ToWide(CP_UTF8, utf8, 0);
    return wide ? FromWide(932, Cp932KinAs(*wide, false), false).value_or(std::string()) : std::string();
}
