#include "store/IniText.h"

#include "core/AsciiCase.h"
#include "core/Cp932Path.h"
#include "store/IniFile.h"
#include "store/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeBom = "\xFF\xFE";
constexpr std::string_view Utf16BeBom = "\xFE\xFF";
constexpr std::string_view LineEnd = "\r\n";

// The blanks that lines, names and values lose at both ends.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\x1A';
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// How text is taken apart into characters: in CP932 a lead byte takes the next
// byte with it (when there is one); in UTF-8 the bytes that matter here
// (ASCII) never occur inside another character, so each byte stands alone.
struct TCharset {
    bool DoubleByte = true;

    std::size_t CharEnd(std::string_view text, std::size_t i) const
    {
        return DoubleByte && IsCp932LeadByte(static_cast<unsigned char>(text[i])) &&
                       i + 1 < text.size()
                   ? i + 2
                   : i + 1;
    }
};

constexpr TCharset Cp932Chars{true};

// Without blanks at either end, by characters.
std::string_view Trim(std::string_view text, TCharset charset)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const std::size_t next = charset.CharEnd(text, i);
        if (next != i + 1 || !IsBlank(text[i]))
            end = next;
        i = next;
    }
    return text.substr(begin, end - begin);
}

// Offset of the last character of `text` (npos when empty).
std::size_t LastCharBegin(std::string_view text, TCharset charset)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i = charset.CharEnd(text, i))
        last = i;
    return last;
}

// Offset of the first single-byte character `c`, or npos.
std::size_t FindChar(std::string_view text, char c, TCharset charset)
{
    for (std::size_t i = 0; i < text.size(); i = charset.CharEnd(text, i)) {
        if (text[i] == c && charset.CharEnd(text, i) == i + 1)
            return i;
    }
    return std::string_view::npos;
}

// A trailing lead byte with nothing to pair with: written before "]", "=" or
// a closing quote it would take that byte as its second.
bool EndsInHalfCharacter(std::string_view cp932)
{
    const std::size_t last = LastCharBegin(cp932, Cp932Chars);
    return last != std::string_view::npos && last + 1 == cp932.size() &&
           IsCp932LeadByte(static_cast<unsigned char>(cp932[last]));
}

// Section and key names match by characters: single-byte letters fold, a
// double-byte character must be the same two bytes (ア 83 41 is not ヂ 83 61).
bool SameName(std::string_view a, std::string_view b, TCharset charset)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t next = charset.CharEnd(a, i);
        if (next == i + 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
        i = next;
    }
    return true;
}

// Without one pair of equal quotes around it, when it has two characters or more.
std::string_view Unquote(std::string_view value, TCharset charset)
{
    const std::size_t last = LastCharBegin(value, charset);
    if (value.empty() || last == 0 || last + 1 != value.size() || !IsQuote(value[0]) ||
        value[last] != value[0])
        return value;
    return value.substr(1, last - 1);
}

// The writer's form of a value: in double quotes when the reader would
// otherwise lose blanks at its ends or a pair of quotes around it.
bool NeedsQuotes(std::string_view cp932)
{
    if (cp932.empty())
        return false;
    const std::size_t last = LastCharBegin(cp932, Cp932Chars);
    const bool lastIsByte = last + 1 == cp932.size();
    return IsBlank(cp932[0]) || (lastIsByte && IsBlank(cp932[last])) ||
           (last > 0 && lastIsByte && IsQuote(cp932[0]) && cp932[last] == cp932[0]);
}

// At most `limit` bytes, cut before a character that would not fit whole.
std::string_view CutToCharacters(std::string_view cp932, std::size_t limit)
{
    if (cp932.size() <= limit)
        return cp932;
    std::size_t end = 0;
    for (std::size_t i = 0; i < cp932.size();) {
        const std::size_t next = Cp932Chars.CharEnd(cp932, i);
        if (next > limit)
            break;
        end = i = next;
    }
    return cp932.substr(0, end);
}

// ---- lines ------------------------------------------------------------------

// One line: its text [Begin, End) without the line end; the next starts at Next.
struct TLine {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Next = 0;
};

// Splits text into lines ending at CR, LF or CR LF. A single pass: the next
// CR and the next LF are each looked up once and kept until passed.
class TLineScanner {
public:
    explicit TLineScanner(std::string_view text)
        : Text(text), NextCr(Find('\r', 0)), NextLf(Find('\n', 0))
    {
    }

    bool Next(TLine& line)
    {
        if (Pos >= Text.size())
            return false;
        if (NextCr < Pos)
            NextCr = Find('\r', Pos);
        if (NextLf < Pos)
            NextLf = Find('\n', Pos);
        line.Begin = Pos;
        line.End = std::min(NextCr, NextLf);
        if (line.End == Text.size())
            line.Next = line.End;
        else if (Text[line.End] == '\r' && line.End + 1 < Text.size() &&
                 Text[line.End + 1] == '\n')
            line.Next = line.End + 2;
        else
            line.Next = line.End + 1;
        Pos = line.Next;
        return true;
    }

private:
    std::size_t Find(char c, std::size_t from) const
    {
        const void* found = std::memchr(Text.data() + from, c, Text.size() - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - Text.data())
                     : Text.size();
    }

    std::string_view Text;
    std::size_t Pos = 0;
    std::size_t NextCr;
    std::size_t NextLf;
};

enum class TLineKind { Blank, Section, Key, Other };

struct TLineInfo {
    TLineKind Kind = TLineKind::Other;
    std::string_view Name;       // section or key, trimmed
    std::size_t ValueBegin = 0;  // of a key line: just after its "="
};

// What a line is: "[" up to its last "]" is a section, else a line with "="
// (not starting with ";") is a key, else it is blank or other.
class TIniSyntax {
public:
    TIniSyntax(std::string_view text, TCharset charset) : Text(text), Charset(charset) {}

    // The section name, when the line is a section line; cheap for others.
    std::optional<std::string_view> SectionName(const TLine& line) const
    {
        const std::size_t first = FirstNonBlank(line);
        if (first == line.End || Text[first] != '[')
            return std::nullopt;
        const std::string_view rest = Text.substr(first + 1, line.End - first - 1);
        std::size_t close = std::string_view::npos;
        for (std::size_t i = 0; i < rest.size(); i = Charset.CharEnd(rest, i)) {
            if (rest[i] == ']' && Charset.CharEnd(rest, i) == i + 1)
                close = i;
        }
        if (close == std::string_view::npos)
            return std::nullopt;
        return Trim(rest.substr(0, close), Charset);
    }

    TLineInfo Classify(const TLine& line) const
    {
        const std::size_t first = FirstNonBlank(line);
        if (first == line.End)
            return {TLineKind::Blank, {}, 0};
        if (const auto name = SectionName(line))
            return {TLineKind::Section, *name, 0};
        if (Text[first] == ';')
            return {TLineKind::Other, {}, 0};
        const std::string_view rest = Text.substr(first, line.End - first);
        const std::size_t equals = FindChar(rest, '=', Charset);
        if (equals == std::string_view::npos)
            return {TLineKind::Other, {}, 0};
        return {TLineKind::Key, Trim(rest.substr(0, equals), Charset), first + equals + 1};
    }

    // A key line's value as read: up to a NUL (where a C string ends),
    // trimmed, without a pair of quotes around it.
    std::string_view Value(const TLineInfo& key, const TLine& line) const
    {
        std::string_view value = Text.substr(key.ValueBegin, line.End - key.ValueBegin);
        value = value.substr(0, value.find('\0'));
        return Unquote(Trim(value, Charset), Charset);
    }

    bool HoldsNul(const TLineInfo& key, const TLine& line) const
    {
        return Text.substr(key.ValueBegin, line.End - key.ValueBegin).find('\0') != std::string_view::npos;
    }

private:
    std::size_t FirstNonBlank(const TLine& line) const
    {
        std::size_t i = line.Begin;
        while (i < line.End && IsBlank(Text[i]))
            ++i;
        return i;
    }

    std::string_view Text;
    TCharset Charset;
};

// Calls visit(line, info) for the section line of the first section named
// `section` and then for each of its lines, until the next section line or
// until visit returns false. False when there is no such section.
template <class TVisit>
bool VisitFirstSection(std::string_view text, TCharset charset, std::string_view section,
                       TVisit visit)
{
    const TIniSyntax syntax(text, charset);
    TLineScanner lines(text);
    TLine line;
    while (lines.Next(line)) {
        // Outside the section only section lines matter.
        const auto name = syntax.SectionName(line);
        if (name && SameName(*name, section, charset)) {
            if (!visit(line, TLineInfo{TLineKind::Section, *name, 0}))
                return true;
            while (lines.Next(line)) {
                const TLineInfo info = syntax.Classify(line);
                if (info.Kind == TLineKind::Section || !visit(line, info))
                    break;
            }
            return true;
        }
    }
    return false;
}

// ---- encodings --------------------------------------------------------------

enum class TEncoding { Cp932, Utf8, Utf8WithoutMark, Utf16Le, Utf16Be };

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Well-formed UTF-8: no broken or overlong sequence, no surrogate, nothing
// past U+10FFFF.
bool IsValidUtf8(std::string_view text)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned lead = byteAt(i);
        std::size_t length = 1;
        unsigned low = 0x80;  // the least second byte allowed
        unsigned high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size() || byteAt(i + 1) < low || byteAt(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if ((byteAt(i + k) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// A file without a byte-order mark is CP932, as the 2004 program wrote it,
// unless it is valid UTF-8 with non-ASCII bytes and a section name that is
// no CP932 text: then it was saved as UTF-8 (by an editor), and taken as
// CP932 its names would never match and a save would add a second section
// of a name.
bool ReadsAsUtf8WithoutMark(std::string_view fileBytes)
{
    if (IsAscii(fileBytes) || !IsValidUtf8(fileBytes))
        return false;
    const TIniSyntax syntax(fileBytes, TCharset{false});
    TLineScanner lines(fileBytes);
    TLine line;
    while (lines.Next(line)) {
        const auto name = syntax.SectionName(line);
        if (name && !IsAscii(*name) && !Cp932ToUtf8(*name))
            return true;
    }
    return false;
}

// UTF-16 units with their two bytes the other way round: big-endian to
// little-endian and back. A last odd byte stays as it is.
std::string SwapUnitBytes(std::string_view units)
{
    std::string swapped(units);
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    return swapped;
}

// A file's text without its byte-order mark: CP932 bytes, or UTF-8 for the
// files with a mark (UTF-16 turned into WTF-8, so that it comes back whole).
class TIniBody {
public:
    explicit TIniBody(std::string_view fileBytes)
    {
        if (fileBytes.starts_with(Utf8Bom)) {
            Encoding = TEncoding::Utf8;
            Raw = fileBytes.substr(Utf8Bom.size());
        } else if (fileBytes.starts_with(Utf16LeBom) || fileBytes.starts_with(Utf16BeBom)) {
            Encoding = fileBytes.starts_with(Utf16LeBom) ? TEncoding::Utf16Le : TEncoding::Utf16Be;
            const std::string_view units = fileBytes.substr(Utf16LeBom.size());
            OddByte = units.size() % 2 != 0;
            Decoded = Encoding == TEncoding::Utf16Le ? Utf16LeToWtf8(units)
                                                     : Utf16LeToWtf8(SwapUnitBytes(units));
        } else {
            Raw = fileBytes;
            if (ReadsAsUtf8WithoutMark(fileBytes))
                Encoding = TEncoding::Utf8WithoutMark;
        }
    }

    std::string_view Text() const
    {
        return Encoding == TEncoding::Utf16Le || Encoding == TEncoding::Utf16Be ? Decoded : Raw;
    }
    TCharset Charset() const { return TCharset{Encoding == TEncoding::Cp932}; }
    // A UTF-16 file of an odd length cannot be written back as it was.
    bool CanWrite() const { return !OddByte; }

    // CP932 text in this file's encoding; none when it has no exact form there.
    std::optional<std::string> Encode(std::string_view cp932) const
    {
        if (Encoding == TEncoding::Cp932)
            return std::string(cp932);
        auto utf8 = Cp932ToUtf8(cp932);
        if (!utf8 || Utf8ToCp932(*utf8) != cp932)
            return std::nullopt;
        return utf8;
    }

    std::string Decode(std::string_view text) const
    {
        return Encoding == TEncoding::Cp932 ? std::string(text) : Utf8ToCp932Lossy(text);
    }

    // The whole file for a changed text.
    std::string FileBytes(std::string_view text) const
    {
        switch (Encoding) {
        case TEncoding::Utf8: return std::string(Utf8Bom) + std::string(text);
        case TEncoding::Utf8WithoutMark: return std::string(text);
        case TEncoding::Utf16Le: return std::string(Utf16LeBom) + Wtf8ToUtf16Le(text);
        case TEncoding::Utf16Be:
            return std::string(Utf16BeBom) + SwapUnitBytes(Wtf8ToUtf16Le(text));
        case TEncoding::Cp932: break;
        }
        return std::string(text);
    }

private:
    TEncoding Encoding = TEncoding::Cp932;
    std::string_view Raw;
    std::string Decoded;
    bool OddByte = false;
};

// At most `count` characters of UTF-8 text, whole or broken: each starts at a
// byte that is no continuation byte.
std::string_view FirstUtf8Characters(std::string_view utf8, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == count)
            return utf8.substr(0, i);
    }
    return utf8;
}

// A value as a read gives it: CP932, at most MaxIniValueBytes. A UTF-8 value
// is cut before it is converted: every character gives at least one CP932
// byte, so no character past the first MaxIniValueBytes + 1 is kept, and a
// huge value costs no more than a short one.
std::string ReadValue(const TIniBody& body, std::string_view value)
{
    if (body.Charset().DoubleByte)
        return std::string(CutToCharacters(value, MaxIniValueBytes));
    const std::string_view kept = FirstUtf8Characters(value, MaxIniValueBytes + 1);
    return std::string(CutToCharacters(body.Decode(kept), MaxIniValueBytes));
}

// ---- writing ----------------------------------------------------------------

// A write checked and put into the file's encoding.
struct TPreparedWrite {
    std::string Section;
    std::string Key;
    std::string Value;  // as it goes after "=", quoted when need be
};

bool HoldsLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::optional<TPreparedWrite> PrepareWrite(const TIniWrite& write, const TIniBody& body,
                                           TStoreFault& fault)
{
    fault = TStoreFault::UnstorableText;
    if (HoldsLineBreakOrNul(write.Section) || HoldsLineBreakOrNul(write.Key) ||
        !IsStorableIniValue(write.Value))
        return std::nullopt;
    // The reader trims names, so the line is found again only under the trimmed one.
    const std::string_view section = Trim(write.Section, Cp932Chars);
    const std::string_view key = Trim(write.Key, Cp932Chars);
    if (FindChar(key, '=', Cp932Chars) != std::string_view::npos || key.starts_with('[') ||
        key.starts_with(';') || EndsInHalfCharacter(section) || EndsInHalfCharacter(key))
        return std::nullopt;
    std::string value(write.Value);
    if (NeedsQuotes(value))
        value = '"' + value + '"';
    auto encodedSection = body.Encode(section);
    auto encodedKey = body.Encode(key);
    auto encodedValue = body.Encode(value);
    fault = TStoreFault::NotInFileEncoding;
    if (!encodedSection || !encodedKey || !encodedValue)
        return std::nullopt;
    fault = TStoreFault::None;
    return TPreparedWrite{std::move(*encodedSection), std::move(*encodedKey),
                          std::move(*encodedValue)};
}

// Changes only the one line: the key's value in place, or a new key line after
// the section's last line that is not blank, or a new section at the end.
void ApplyWrite(std::string& text, TCharset charset, const TPreparedWrite& write)
{
    std::optional<TLine> lastNonBlank;
    std::optional<std::pair<std::size_t, std::size_t>> oldValue;  // begin, end
    const bool found = VisitFirstSection(
        text, charset, write.Section, [&](const TLine& line, const TLineInfo& info) {
            if (info.Kind != TLineKind::Blank)
                lastNonBlank = line;
            if (info.Kind == TLineKind::Key && SameName(info.Name, write.Key, charset)) {
                oldValue.emplace(info.ValueBegin, line.End);
                return false;
            }
            return true;
        });

    const std::string keyLine = write.Key + "=" + write.Value + std::string(LineEnd);
    if (oldValue) {
        text.replace(oldValue->first, oldValue->second - oldValue->first, write.Value);
    } else if (found) {
        // The section line at least is not blank; a last line without its
        // line end (the end of the file) gets one first.
        const bool ended = lastNonBlank->Next > lastNonBlank->End;
        text.insert(lastNonBlank->Next, (ended ? "" : std::string(LineEnd)) + keyLine);
    } else {
        if (!text.empty() && text.back() != '\r' && text.back() != '\n')
            text += LineEnd;
        text += "[" + write.Section + "]" + std::string(LineEnd) + keyLine;
    }
}

// In a file of UTF-8 or UTF-16: the text after "=" of the write's key, as the
// file holds it, when a read of it gives the write's value. None in a CP932
// file, whose own text is the value's bytes.
std::optional<std::string> OwnValueText(const TIniBody& body, const TIniWrite& write)
{
    if (body.Charset().DoubleByte)
        return std::nullopt;
    const auto section = body.Encode(Trim(write.Section, Cp932Chars));
    const auto key = body.Encode(Trim(write.Key, Cp932Chars));
    if (!section || !key)
        return std::nullopt;
    const std::string_view text = body.Text();
    const TIniSyntax syntax(text, body.Charset());
    std::optional<std::string> own;
    VisitFirstSection(text, body.Charset(), *section, [&](const TLine& line, const TLineInfo& info) {
        if (info.Kind != TLineKind::Key || !SameName(info.Name, *key, body.Charset()))
            return true;
        if (ReadValue(body, syntax.Value(info, line)) == write.Value)
            own = std::string(text.substr(info.ValueBegin, line.End - info.ValueBegin));
        return false;  // the first line of a key is the one read
    });
    return own;
}

}  // namespace

bool IsUtf8WithoutMark(std::string_view fileBytes)
{
    return !fileBytes.starts_with(Utf8Bom) && !fileBytes.starts_with(Utf16LeBom) &&
           !fileBytes.starts_with(Utf16BeBom) && ReadsAsUtf8WithoutMark(fileBytes);
}

bool IsStorableIniValue(std::string_view value)
{
    return !HoldsLineBreakOrNul(value) && !(NeedsQuotes(value) && EndsInHalfCharacter(value));
}

std::vector<std::optional<std::string>> FindIniValues(std::string_view fileBytes,
                                                      std::string_view section,
                                                      std::span<const std::string_view> keys,
                                                      std::vector<bool>* cutAtNul)
{
    std::vector<std::optional<std::string>> values(keys.size());
    if (cutAtNul)
        cutAtNul->assign(keys.size(), false);
    const TIniBody body(fileBytes);
    const std::string_view text = body.Text();
    const TCharset charset = body.Charset();

    // The names in the file's encoding. One without a form there is not in
    // it, nor one with a NUL: no write can make such a name.
    auto searchName = [&](std::string_view name) -> std::optional<std::string> {
        if (name.find('\0') != std::string_view::npos)
            return std::nullopt;
        return body.Encode(Trim(name, Cp932Chars));
    };
    const auto sectionName = searchName(section);
    if (!sectionName)
        return values;
    std::vector<std::optional<std::string>> keyNames;
    keyNames.reserve(keys.size());
    std::size_t missing = 0;
    for (const std::string_view key : keys) {
        keyNames.push_back(searchName(key));
        missing += keyNames.back() ? 1 : 0;
    }
    if (missing == 0)
        return values;

    const TIniSyntax syntax(text, charset);
    VisitFirstSection(text, charset, *sectionName, [&](const TLine& line, const TLineInfo& info) {
        if (info.Kind != TLineKind::Key)
            return true;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The first line of a key wins.
            if (!values[i] && keyNames[i] && SameName(info.Name, *keyNames[i], charset)) {
                values[i] = ReadValue(body, syntax.Value(info, line));
                if (cutAtNul)
                    (*cutAtNul)[i] = syntax.HoldsNul(info, line);
                --missing;
            }
        }
        return missing > 0;
    });
    return values;
}

std::optional<std::string> ApplyIniWrites(std::string_view fileBytes,
                                          std::span<const TIniWrite> writes, TStoreFault* fault,
                                          std::optional<std::string_view> ownTextsOf, TIniWrite* refused)
{
    TStoreFault ignored = TStoreFault::None;
    TStoreFault& why = fault ? *fault : ignored;
    const TIniBody body(fileBytes);
    if (!body.CanWrite()) {
        why = TStoreFault::BrokenUtf16;
        return std::nullopt;
    }
    const TIniBody ownBody(ownTextsOf.value_or(fileBytes));
    // Check every write first: a refused one leaves the whole set unwritten.
    std::vector<TPreparedWrite> prepared;
    prepared.reserve(writes.size());
    for (const TIniWrite& write : writes) {
        auto one = PrepareWrite(write, body, why);
        if (auto own = OwnValueText(ownBody, write); own && (one || why == TStoreFault::NotInFileEncoding)) {
            // What the file holds and a read gave: its own text goes back,
            // even where the CP932 value lost characters ("?").
            auto section = body.Encode(Trim(write.Section, Cp932Chars));
            auto key = body.Encode(Trim(write.Key, Cp932Chars));
            if (section && key) {
                one = TPreparedWrite{std::move(*section), std::move(*key), std::move(*own)};
                why = TStoreFault::None;
            }
        }
        if (!one) {
            if (refused)
                *refused = write;
            return std::nullopt;
        }
        prepared.push_back(std::move(*one));
    }
    std::string text(body.Text());
    for (const TPreparedWrite& write : prepared)
        ApplyWrite(text, body.Charset(), write);
    return body.FileBytes(text);
}

std::vector<std::string> IniSectionNames(std::string_view fileBytes)
{
    const TIniBody body(fileBytes);
    const std::string_view text = body.Text();
    const TIniSyntax syntax(text, body.Charset());
    std::vector<std::string> names;
    TLineScanner lines(text);
    TLine line;
    while (lines.Next(line)) {
        if (const auto name = syntax.SectionName(line))
            names.push_back(body.Decode(*name));
    }
    return names;
}

std::optional<std::string> RemoveIniKeys(std::string_view fileBytes, std::string_view section,
                                         std::span<const std::string_view> keys, bool keepSection)
{
    const TIniBody body(fileBytes);
    if (!body.CanWrite())
        return std::nullopt;
    const auto sectionName = body.Encode(Trim(section, Cp932Chars));
    if (!sectionName)
        return std::string(fileBytes);  // no such section can be in the file
    std::vector<std::optional<std::string>> keyNames;
    for (const std::string_view key : keys)
        keyNames.push_back(body.Encode(Trim(key, Cp932Chars)));

    const std::string_view text = body.Text();
    const TCharset charset = body.Charset();
    std::vector<bool> found(keys.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> cuts;  // line ranges, in order
    std::optional<TLine> sectionLine;
    std::size_t sectionEnd = 0;
    bool othersStay = false;
    VisitFirstSection(text, charset, *sectionName, [&](const TLine& line, const TLineInfo& info) {
        sectionEnd = line.Next;
        if (info.Kind == TLineKind::Section) {
            sectionLine = line;
            return true;
        }
        if (info.Kind == TLineKind::Key) {
            // The first line of a key is the one read; a later one stays.
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (!found[i] && keyNames[i] && SameName(info.Name, *keyNames[i], charset)) {
                    found[i] = true;
                    cuts.emplace_back(line.Begin, line.Next);
                    return true;
                }
            }
        }
        othersStay = othersStay || info.Kind != TLineKind::Blank;
        return true;
    });
    if (!sectionLine || cuts.empty())
        return std::string(fileBytes);
    if (!othersStay && !keepSection)
        cuts.assign(1, {sectionLine->Begin, sectionEnd});
    std::string kept;
    kept.reserve(text.size());
    std::size_t from = 0;
    for (const auto& [begin, end] : cuts) {
        kept.append(text.substr(from, begin - from));
        from = end;
    }
    kept.append(text.substr(from));
    return body.FileBytes(kept);
}

std::optional<std::string> RemoveIniSections(std::string_view fileBytes,
                                             const std::function<bool(std::string_view)>& drop)
{
    const TIniBody body(fileBytes);
    if (!body.CanWrite())
        return std::nullopt;
    const std::string_view text = body.Text();
    const TIniSyntax syntax(text, body.Charset());
    std::string kept;
    bool removed = false;
    bool dropping = false;
    std::size_t keepFrom = 0;
    TLineScanner lines(text);
    TLine line;
    while (lines.Next(line)) {
        const auto name = syntax.SectionName(line);
        if (!name)
            continue;
        const bool dropThis = drop(body.Decode(*name));
        if (dropThis && !dropping)
            kept.append(text.substr(keepFrom, line.Begin - keepFrom));
        else if (!dropThis && dropping)
            keepFrom = line.Begin;
        dropping = dropThis;
        removed = removed || dropThis;
    }
    if (!removed)
        return std::string(fileBytes);
    if (!dropping)
        kept.append(text.substr(keepFrom));
    return body.FileBytes(kept);
}
