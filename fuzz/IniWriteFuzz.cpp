// WriteIniString on any file bytes with any section, key and value bytes.
//
// Input: a flags byte (taken from the end), then the section, the key and the
// value as FuzzedDataProvider strings, then the old file's bytes.
// Flags: bit 0 - no file at all; bit 1 - the value repeated to 1023 bytes;
// bit 2 - the value repeated to 1100 bytes.
//
// What must hold:
// - a write that its section, key or value make impossible (CR, LF or NUL
//   anywhere, the character "=" in the key, a key starting with "[" or ";")
//   is refused;
// - a refused write changes nothing, and no write leaves a stray file;
// - in a file without a byte-order mark, a write with names that read back
//   the same (no blanks at their ends, not ending in half a character) is
//   stored, and then:
//   * the value reads back as written (cut to 1023 bytes at a character
//     boundary when longer);
//   * only the one line changed: either the key's line, which keeps its text
//     up to and including its "=" and ends in the value, or one key line
//     inserted after the last line of a section that is not blank, or a
//     section added at the end, each new line ending in CR LF; every other
//     byte stays where it was;
// - in a file with a byte-order mark, a stored write reads back and the mark
//   stays.

#include "FuzzExpect.h"
#include "FuzzFiles.h"
#include "store/IniFile.h"
#include "store/IniText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

bool IsLead(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsBlank(char c)
{
    return std::string_view(" \t\r\n\v\f\x1A").find(c) != std::string_view::npos;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Offsets where the characters of `text` start.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += IsLead(text[i]) && i + 1 < text.size() ? 2 : 1)
        starts.push_back(i);
    return starts;
}

// An "=" that is a character of its own: the second byte of a double-byte
// character is none, even where it has the value of "=".
bool HoldsEquals(std::string_view text)
{
    for (const std::size_t start : CharacterStarts(text)) {
        if (text[start] == '=')
            return true;
    }
    return false;
}

bool EndsInHalfCharacter(std::string_view text)
{
    const auto starts = CharacterStarts(text);
    return !starts.empty() && starts.back() + 1 == text.size() && IsLead(text.back());
}

// The longest run of whole characters that fits in 1023 bytes.
std::string CutTo1023(const std::string& value)
{
    std::size_t end = 0;
    for (const std::size_t start : CharacterStarts(value)) {
        const std::size_t next = IsLead(value[start]) && start + 1 < value.size() ? start + 2
                                                                                  : start + 1;
        if (next > 1023)
            break;
        end = next;
    }
    return value.substr(0, end);
}

std::string Repeated(const std::string& text, std::size_t size)
{
    std::string out;
    while (!text.empty() && out.size() < size)
        out += text;
    return out.substr(0, size);
}

bool HasByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF");
}

// Where the line holding offset `at` begins and where its text ends.
std::size_t LineBegin(std::string_view text, std::size_t at)
{
    while (at > 0 && !IsLineEnd(text[at - 1]))
        --at;
    return at;
}

std::size_t LineEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && !IsLineEnd(text[at]))
        ++at;
    return at;
}

bool IsBlankLine(std::string_view line)
{
    for (const char c : line) {
        if (!IsBlank(c))
            return false;
    }
    return true;
}

// The text of the line that ends just before offset `at` (a line start).
std::string_view LineBefore(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    if (end > 0 && IsLineEnd(text[end - 1]))
        end -= end > 1 && text[end - 1] == '\n' && text[end - 2] == '\r' ? 2 : 1;
    const std::size_t begin = LineBegin(text, end);
    return text.substr(begin, end - begin);
}

// A section line: "[" first (after blanks) and a "]" character after it.
bool IsSectionLine(std::string_view line)
{
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] != '[')
        return false;
    const std::string_view rest = line.substr(first + 1);
    for (const std::size_t start : CharacterStarts(rest)) {
        if (rest[start] == ']')
            return true;
    }
    return false;
}

// True when every line from offset `at` (a line start) up to the next section
// line or the end is blank: `at` is the end of a section's last line that is
// not blank.
bool OnlyBlankLinesFollow(std::string_view text, std::size_t at)
{
    while (at < text.size()) {
        const std::size_t end = LineEnd(text, at);
        const std::string_view line = text.substr(at, end - at);
        if (IsSectionLine(line))
            return true;
        if (!IsBlankLine(line))
            return false;
        at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return true;
}

// True when `lines` went into `before` as whole lines at one place, giving
// `after`: a key line at the end of a section, just after its last line that
// is not blank; a section at the end of the file. Where the old last line has
// no line end, a CR LF comes first.
bool IsInsertion(std::string_view before, std::string_view after, const std::string& lines,
                 bool section)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    for (const bool withBreak : {false, true}) {
        const std::string inserted = (withBreak ? "\r\n" : "") + lines;
        if (after.size() != before.size() + inserted.size())
            continue;
        std::size_t suffix = 0;
        while (suffix < before.size() &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        // Every place where `after` is `before` with `inserted` put in: the
        // bytes before it are the common prefix, those after it the suffix.
        for (std::size_t at = before.size() - suffix; at <= prefix; ++at) {
            if (after.substr(at, inserted.size()) != inserted)
                continue;
            const bool lineStart =
                at == 0 || before[at - 1] == '\n' ||
                (before[at - 1] == '\r' && (at == before.size() || before[at] != '\n'));
            if (withBreak) {
                // Only where the file ended inside a line.
                if (at == before.size() && !lineStart &&
                    (section || !IsBlankLine(before.substr(LineBegin(before, at)))))
                    return true;
            } else if (section) {
                if (at == before.size() && lineStart)
                    return true;
            } else if (at > 0 && lineStart && !IsBlankLine(LineBefore(before, at)) &&
                       OnlyBlankLinesFollow(before, at)) {
                return true;
            }
        }
    }
    return false;
}

// True when `after` is `before` with the tail of one line, from just after its
// first "=", replaced by `value`, and nothing else changed.
bool IsValueReplacement(std::string_view before, std::string_view after, std::string_view value)
{
    if (after == before)
        return true;  // the line held this value already (the read back tells)
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    // The change begins inside the line of `prefix`; that line's old text
    // ends at its line end, and everything from there on is kept.
    const std::size_t begin = LineBegin(before, std::min(prefix, before.size()));
    const std::size_t oldEnd = LineEnd(before, begin);
    const std::size_t equals = before.find('=', begin);
    if (equals == std::string_view::npos || equals >= oldEnd)
        return false;
    const std::string_view kept = before.substr(0, equals + 1);
    const std::string_view rest = before.substr(oldEnd);
    return after.size() == kept.size() + value.size() + rest.size() && after.starts_with(kept) &&
           after.substr(kept.size(), value.size()) == value &&
           after.substr(kept.size() + value.size()) == rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    std::string value = input.ConsumeRandomLengthString(1100);
    if (flags & 2)
        value = Repeated(value, 1023);
    if (flags & 4)
        value = Repeated(value, 1100);
    std::optional<std::string> before;
    if (!(flags & 1))
        before = input.ConsumeRemainingBytesAsString();

    const auto file = fuzzfiles::Folder() / "write.ini";
    fuzzfiles::Put(file, before);
    const std::string path = file.string();

    const std::string_view breaks("\r\n\0", 3);
    const bool impossible = (section + key + value).find_first_of(breaks) != std::string::npos ||
                            HoldsEquals(key) || key.starts_with('[') || key.starts_with(';');
    const bool ok = WriteIniString(section, key, value, path);
    const std::optional<std::string> after = fuzzfiles::Read(file);

    FUZZ_EXPECT(fuzzfiles::EntryCount() == (after ? 1u : 0u));
    const auto readsBack = [](const std::string& name) {
        return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
               !EndsInHalfCharacter(name);
    };
    const bool defined = readsBack(section) && readsBack(key);
    // CP932 as the 2004 program wrote it: no mark, and not read as UTF-8.
    const bool plainFile = !before || (!HasByteOrderMark(*before) && !IsUtf8WithoutMark(*before));
    if (impossible)
        FUZZ_EXPECT(!ok);
    if (!ok) {
        FUZZ_EXPECT(after == before);
        // A value ending in half a character may be refused: in quotes its
        // last byte would take the closing quote.
        FUZZ_EXPECT(impossible || !defined || !plainFile || EndsInHalfCharacter(value));
        return 0;
    }
    FUZZ_EXPECT(after.has_value());
    // A section name that is no CP932 text can turn a CP932 file into one
    // read as UTF-8; the program writes no such name.
    if (!defined || (plainFile && IsUtf8WithoutMark(*after)))
        return 0;
    FUZZ_EXPECT(ReadIniString(section, key, std::string(1024, 'd'), path) == CutTo1023(value));

    if (!plainFile) {
        const bool utf16 = before->starts_with("\xFF\xFE") || before->starts_with("\xFE\xFF");
        FUZZ_EXPECT(after->starts_with(before->substr(0, utf16 ? 2 : 3)));
        return 0;
    }

    // The value as it stands in the line: as it is, or in double quotes.
    const std::string forms[] = {value, '"' + value + '"'};
    bool oneLineChanged = false;
    for (const std::string& form : forms) {
        const std::string keyLine = key + "=" + form + "\r\n";
        const std::string sectionLines = "[" + section + "]\r\n" + keyLine;
        if (!before) {
            oneLineChanged = oneLineChanged || *after == sectionLines;
            continue;
        }
        oneLineChanged = oneLineChanged || IsInsertion(*before, *after, keyLine, false) ||
                         IsInsertion(*before, *after, sectionLines, true) ||
                         IsValueReplacement(*before, *after, form);
    }
    FUZZ_EXPECT(oneLineChanged);
    return 0;
}
