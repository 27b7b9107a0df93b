#pragma once
// Texts between the program (CP932 bytes, UTF-8 for messages naming host
// files) and the wide-character Win32 API, through the store's one converter.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// What CP932 bytes show as; a byte that starts no character shows as U+FFFD.
std::wstring WideOfCp932(std::string_view cp932);
std::wstring WideOfUtf8(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);
// The exact CP932 form of a wide text; none when it has none.
std::optional<std::string> Cp932OfWide(std::wstring_view wide);
// The CP932 form with "?" for what has none: for comparing and counting only.
std::string Cp932OfWideLossy(std::wstring_view wide);

std::wstring WindowText(HWND window);
// The width of `text` in `font` (the control's own face when none), in the
// control's pixels.
int TextWidth(HWND control, std::wstring_view text, HFONT font = nullptr);
// The clipboard's text; empty when it holds none or cannot be opened.
std::wstring ClipboardText(HWND owner);
// Sets the text only when it differs: no change notification, no repaint otherwise.
void SetWindowTextIfChanged(HWND window, std::wstring_view text);
