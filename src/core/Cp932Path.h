#pragma once
// Path scanning on CP932 text, by characters: the second byte of a double-byte
// character (many kanji end in the byte of "\") is never taken for a delimiter.

#include <cstddef>
#include <string_view>

// Folder delimiters of the host: "\", ":" and "/" on Windows, "/" elsewhere.
#ifdef _WIN32
inline constexpr std::string_view HostPathDelimiters = "\\:/";
#else
inline constexpr std::string_view HostPathDelimiters = "/";
#endif

// True for the bytes that start a double-byte character (81-9F, E0-FC).
constexpr bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Offset of the last single-byte character of `path` that is one of `chars`,
// or npos. A lead byte at the very end stands alone.
std::size_t FindLastCp932Char(std::string_view path, std::string_view chars);

// The folder part, up to and including the last delimiter ("" when none).
std::string_view FolderPart(std::string_view path,
                            std::string_view delimiters = HostPathDelimiters);

// Everything after the last delimiter.
std::string_view FileNamePart(std::string_view path,
                              std::string_view delimiters = HostPathDelimiters);

// From the last "." of the file-name part to the end, the dot included;
// "" when the file-name part has no dot.
std::string_view ExtensionPart(std::string_view path,
                               std::string_view delimiters = HostPathDelimiters);
