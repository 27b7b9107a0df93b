#pragma once
// What a front-end takes from below the application layer besides core's
// value types, as functions of this layer: the program's one CP932
// converter (CP932 for fields, captions and files, UTF-8 for boxes and
// menus, UTF-16 for Win32 calls) and whether the user has a data folder.
// The store stays behind them: a front-end includes no store header (a
// test holds it to that) and links only this layer.

#include <optional>
#include <string>
#include <string_view>

// UTF-8 for any bytes taken as CP932; a byte that starts no valid character
// becomes U+FFFD.
std::string Utf8OfCp932(std::string_view cp932);
// CP932 for UTF-8 whose every character has an exact CP932 form; none otherwise.
std::optional<std::string> ExactCp932OfUtf8(std::string_view utf8);
// CP932 for any UTF-8: what has no CP932 form becomes "?".
std::string Cp932OfUtf8(std::string_view utf8);
// The first character of UTF-8 text that has no CP932 form, for a message to
// name; empty when every one has its form.
std::string FirstCharacterWithoutCp932Of(std::string_view utf8);

#ifdef _WIN32
std::optional<std::wstring> ExactWideOfCp932(std::string_view cp932);
std::optional<std::string> ExactCp932OfWide(std::wstring_view wide);
#endif

// Whether the desktop's user data folder stands on the user's own folders
// (HOME and XDG_DATA_HOME as the environment gives them, null when unset).
bool HasUserDataFolder(const char* home, const char* xdgDataHome);
