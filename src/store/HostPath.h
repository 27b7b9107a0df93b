#pragma once
// CP932 paths of the program and the host file system's names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The host file name for a CP932 path; none when the text is not valid CP932.
std::optional<std::filesystem::path> ToHostPath(std::string_view cp932Path);

// The CP932 form of a host name; none when it has none, that is when the name
// does not come back unchanged from CP932 (U+301C turns into U+FF5E, say).
std::optional<std::string> ToCp932Path(const std::filesystem::path& hostPath);
