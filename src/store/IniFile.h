#pragma once
// Profile-file (INI) access, one key per call. Texts are CP932 bytes.

#include "store/StoreFault.h"

#include <string>
#include <string_view>

// The value of `key` in `section`, trimmed, at most 1023 bytes (cut at a
// character boundary); `defaultValue` when the file, section or key is missing.
std::string ReadIniString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, const std::string& path);

// True when `value` (CP932) can be written and read back unchanged: it holds
// no CR, LF or NUL, and it does not end in half a character where a closing
// quote would have to follow it.
bool IsStorableIniValue(std::string_view value);

// Sets `key` in `section`, changing only that line; the file is replaced
// atomically. False when nothing was stored.
bool WriteIniString(std::string_view section, std::string_view key,
                    std::string_view value, const std::string& path);
// The same with the cause: None when stored.
TStoreFault StoreIniString(std::string_view section, std::string_view key,
                           std::string_view value, const std::string& path);
