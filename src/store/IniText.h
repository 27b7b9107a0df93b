#pragma once
// INI text in memory: the values of keys and the effect of writes on a file's
// bytes. Internal to the store; IniFile and WinningNumberFile share it, so
// that several writes can go into one replacement of the file.

#include "store/FileBytes.h"
#include "store/StoreFault.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Longest value a read gives: a 1024-byte buffer with its terminating zero.
inline constexpr std::size_t MaxIniValueBytes = 1023;

// Whether a file without a byte-order mark is read (and written) as UTF-8:
// valid UTF-8 whose non-ASCII section names have no CP932 reading.
bool IsUtf8WithoutMark(std::string_view fileBytes);

// The values of `keys` in the first section named `section` of a file's bytes,
// as ReadIniString gives them; none where the section or the key is missing.
// Names and values are CP932; a file with a byte-order mark is read in its
// encoding, and so is a file of valid UTF-8 without one whose non-ASCII
// section names have no CP932 reading.
// With `cutAtNul`, each key's entry tells whether its value held a NUL, where
// the read value ends.
std::vector<std::optional<std::string>> FindIniValues(std::string_view fileBytes,
                                                      std::string_view section,
                                                      std::span<const std::string_view> keys,
                                                      std::vector<bool>* cutAtNul = nullptr);

struct TIniWrite {
    std::string_view Section;
    std::string_view Key;
    std::string_view Value;
};

// The file's bytes after the writes, applied in order, each as WriteIniString
// makes it (empty bytes: a missing file). None when any write is refused: a
// CR, LF or NUL in a name or value, a key that holds "=" or starts with "[" or
// ";", a name that ends in half a character (`fault`: UnstorableText), a text
// that the file's encoding cannot hold exactly (NotInFileEncoding), or a
// UTF-16 file of an odd length (BrokenUtf16).
//
// In a UTF-8 or UTF-16 file a write whose value is what a read of the key
// gives in `ownTextsOf` (the file's bytes by default; the same file before
// other changes) writes back the file's own text for it, so that characters
// that CP932 lacks, read as "?", are not lost by writing the value back.
// `refused`, when given, is set to the write that was refused.
std::optional<std::string> ApplyIniWrites(std::string_view fileBytes,
                                          std::span<const TIniWrite> writes,
                                          TStoreFault* fault = nullptr,
                                          std::optional<std::string_view> ownTextsOf = std::nullopt,
                                          TIniWrite* refused = nullptr);

// The file's bytes without every section whose name `drop` takes (CP932,
// trimmed): its section line and all lines up to the next section line. The
// bytes unchanged when no section goes; none when the file's encoding cannot
// be written back.
std::optional<std::string> RemoveIniSections(std::string_view fileBytes,
                                             const std::function<bool(std::string_view)>& drop);

// The names of every section line, in order, trimmed, as CP932.
std::vector<std::string> IniSectionNames(std::string_view fileBytes);

// The file's bytes without the first line of each of `keys` in the first
// section named `section` (the lines a read takes); when nothing but blank
// lines is left of the section, without the section too, unless
// `keepSection`. The bytes unchanged when no line goes; none when the file's
// encoding cannot be written back.
std::optional<std::string> RemoveIniKeys(std::string_view fileBytes, std::string_view section,
                                         std::span<const std::string_view> keys, bool keepSection);

// The writes applied to the file at `path` (CP932) in one atomic replacement,
// so that they are stored all together or not at all; the cause when nothing
// was stored, None when all was.
TStoreFault StoreIniStrings(const std::string& path, std::span<const TIniWrite> writes);

// The file at `path` (CP932) changed by `change` in one atomic replacement,
// ordered after every other change of a file in its folder (ChangeFileBytes).
TStoreFault ChangeIniFile(const std::string& path, const TFileChange& change);
