/*
 * Converts texts between UTF-8, CP932 and UTF-16, and reads or sets the texts of windows and the
 * clipboard. The CP932 conversions try the exact converter first; the lossy ones then go by way of
 * UTF-8, while Cp932OfWide reports that there is no exact form.
 */
#include "win32/Win32Text.h"

#include "app/HostSeam.h"

#include <iterator>

std::wstring WideOfUtf8(std::string_view utf8)
{
    // The API refuses a length of zero, so an empty text returns early. Otherwise the first call
    // measures and the second fills; the size counts no terminator, so neither does the result.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8OfWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring WideOfCp932(std::string_view cp932)
{
    if (auto wide = ExactWideOfCp932(cp932))
        return *wide;
    return WideOfUtf8(Utf8OfCp932(cp932));
}

std::optional<std::string> Cp932OfWide(std::wstring_view wide)
{
    return ExactCp932OfWide(wide);
}

std::string Cp932OfWideLossy(std::wstring_view wide)
{
    if (auto exact = ExactCp932OfWide(wide))
        return *exact;
    return Cp932OfUtf8(Utf8OfWide(wide));
}

int TextWidth(HWND control, std::wstring_view text, HFONT font)
{
    if (!font)
        font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    // The former font goes back before the context is released, so that `font` is not left
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return static_cast<int>(size.cx);
}

std::wstring WindowText(HWND window)
{
    // One message for the short texts of the fields (each is a round trip
    // under Wine); the length first only for a longer one.
    wchar_t shortText[64];
    const int got = GetWindowTextW(window, shortText, static_cast<int>(std::size(shortText)));
    // The buffer takes 63 characters and a NUL. Up to 62 the text is surely whole; 63 may be a cut
    // one and is read again below.
    if (got + 1 < static_cast<int>(std::size(shortText)))
        return std::wstring(shortText, static_cast<std::size_t>(got));
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // Cuts the text to what was really copied, which also drops the place for the NUL.
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

void SetWindowTextIfChanged(HWND window, std::wstring_view text)
{
    if (WindowText(window) != text)
        SetWindowTextW(window, std::wstring(text).c_str());
}

std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copies up to the first NUL while the block is locked. The clipboard owns the block,
            // so it is unlocked but not freed.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
