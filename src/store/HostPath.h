#pragma once
// CP932 paths of the program and the host file system's names.
//
// A CP932 path names one host file, though Unicode has two forms of 〜 and
// its kin (TCp932Kin): a name is looked for in the host's own form first
// (what its input methods type: the JIS form, 〜 U+301C, on Linux; Windows'
// form, ～ U+FF5E, on Windows), then in the other; a file that is in neither
// is made in the host's own form. A host name has a CP932 form when that
// form names it back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The host file name for a CP932 path; none when the text is not valid CP932.
std::optional<std::filesystem::path> ToHostPath(std::string_view cp932Path);

// The CP932 form of a host name; none when it has none: a character without
// a CP932 code, or 〜 in the form the host would not read back for it (a new
// "a～b.dat" on Linux, where "a〜b.dat" is the name its form gives).
std::optional<std::string> ToCp932Path(const std::filesystem::path& hostPath);

// The first character of a host name that keeps it from a CP932 form, as
// UTF-8 ("😀", "〜"); none when the name has its form.
std::optional<std::string> FirstCharacterWithoutCp932Form(const std::filesystem::path& hostPath);
