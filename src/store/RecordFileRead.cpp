/*
 * Turns a CSV or .xlsx file into rows of UTF-8 cells and hands them to ReadRecordRows with a
 * converter to CP932. Both ways load the file whole first, and a failed load returns early with
 * its cause in Fault. For a book, the zip's directory is read, then the shared strings and the
 * sheets are unpacked one by one, and the rows of all sheets are gathered in one list. Number
 * cells carry a leading mark byte until that list is complete, because only the header row tells
 * which column's numbers are dates.
 */
#include "store/RecordFileRead.h"

#include "store/TextCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Bytes counts only when Fault is None; an empty file gives None with empty Bytes.
struct TBytes {
    TStoreFault Fault = TStoreFault::None;
    std::string Bytes;
};

// Kind and size are looked at before the file is opened, so that one over the limit is refused
// without being read.
TBytes WholeFile(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || !fs::is_regular_file(file, error)) {
        // UnusableFileCause may find nothing wrong and give None, which the callers take for
        // success, so None is turned into Unreadable here.
        const TStoreFault cause = UnusableFileCause(file);
        return {cause == TStoreFault::None ? TStoreFault::Unreadable : cause, {}};
    }
    if (size > MaxRecordFileBytes)
        return {TStoreFault::FileTooLarge, {}};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const TStoreFault cause = UnusableFileCause(file);
        return {cause == TStoreFault::None ? TStoreFault::Unreadable : cause, {}};
    }
    // The extra parentheses keep this line from being parsed as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return {TStoreFault::Unreadable, {}};
    return {TStoreFault::None, std::move(bytes)};
}

// ---- the zip of a book

std::uint32_t Le(std::string_view b, std::size_t at, int bytes)
{
    // Little-endian: the last byte is taken first and shifted up, so the bytes 50 4B 05 06 give
    // 0x06054B50. At most four bytes fit the result, and all of them must lie within b, which is
    // not checked here.
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint64_t Le64(std::string_view b, std::size_t at)
{
    // The upper half is widened before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return Le(b, at, 4) | (static_cast<std::uint64_t>(Le(b, at + 4, 4)) << 32);
}

// Where one packed file lies, as the central directory tells it. Packed and Size are its bytes
// before and after unpacking; Offset leads to the entry's local header, not to its data. They are
// 64 bits wide for zip64 books.
struct TZipEntry {
    std::uint16_t Method = 0;
    std::uint64_t Packed = 0, Size = 0, Offset = 0;
};

// The central directory's entries by name; none for a file that is no zip.
std::optional<std::map<std::string, TZipEntry>> ZipEntries(std::string_view zip)
{
    // The end record takes 22 bytes without a comment, so nothing shorter can be a zip.
    if (zip.size() < 22)
        return std::nullopt;
    std::size_t end = std::string_view::npos;
    // Searches backwards from the last place where the record fits, because a comment of up to
    // 65535 bytes may follow it. The + 1 makes up for the decrement in the condition: in a file of
    // 22 bytes the loop looks at position 0 once.
    for (std::size_t at = zip.size() - 22 + 1; at-- > 0 && zip.size() - at <= 22 + 65535;)
        if (Le(zip, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    if (end == std::string_view::npos)
        return std::nullopt;
    std::uint64_t count = Le(zip, end + 10, 2);
    std::uint64_t directory = Le(zip, end + 16, 4);
    // A zip64 book: its own end record, named by the locator just before.
    if (end >= 20 && Le(zip, end - 20, 4) == 0x07064b50) {
        // The locator is 20 bytes long and holds the offset of the zip64 end record at its byte 8.
        const std::uint64_t record = Le64(zip, end - 20 + 8);
        if (record + 56 <= zip.size() && Le(zip, record, 4) == 0x06064b50) {
            count = Le64(zip, record + 32);
            directory = Le64(zip, record + 48);
        }
    }
    std::map<std::string, TZipEntry> entries;
    std::uint64_t at = directory;
    for (std::uint64_t i = 0; i < count; ++i) {
        // An entry without its signature makes the whole file no zip, even when earlier entries
        // were read.
        if (at + 46 > zip.size() || Le(zip, at, 4) != 0x02014b50)
            return std::nullopt;
        TZipEntry entry;
        entry.Method = static_cast<std::uint16_t>(Le(zip, at + 10, 2));
        entry.Packed = Le(zip, at + 20, 4);
        entry.Size = Le(zip, at + 24, 4);
        entry.Offset = Le(zip, at + 42, 4);
        const std::size_t nameLength = Le(zip, at + 28, 2), extraLength = Le(zip, at + 30, 2),
                          commentLength = Le(zip, at + 32, 2);
        if (at + 46 + nameLength + extraLength > zip.size())
            return std::nullopt;
        const std::string name(zip.substr(at + 46, nameLength));
        // Sizes and offset too large for 32 bits stand in the zip64 field, in this order.
        for (std::uint64_t e = at + 46 + nameLength; e + 4 <= at + 46 + nameLength + extraLength;) {
            const std::uint32_t id = Le(zip, e, 2), length = Le(zip, e + 2, 2);
            if (id == 1) {
                std::uint64_t field = e + 4;
                // The field holds a 64-bit value only for those that stand at 0xFFFFFFFF, so the
                // position moves on only past a value that was taken. With Size 100 and the other
                // two at 0xFFFFFFFF, the first eight bytes go to Packed and the next eight to
                // Offset.
                for (std::uint64_t* value : {&entry.Size, &entry.Packed, &entry.Offset})
                    if (*value == 0xFFFFFFFF && field + 8 <= e + 4 + length) {
                        *value = Le64(zip, field);
                        field += 8;
                    }
            }
            e += 4 + length;
        }
        // A name that occurs twice keeps its last entry.
        entries[name] = entry;
        at += 46 + nameLength + extraLength + commentLength;
    }
    return entries;
}

// Unpacks one entry, or gives none when its header, place, method or stream does not fit. The
// sizes are the central directory's, because a zip written as a stream may leave those in the
// local header at zero.
std::optional<std::string> ZipFile(std::string_view zip, const TZipEntry& entry)
{
    if (entry.Offset + 30 > zip.size() || Le(zip, entry.Offset, 4) != 0x04034b50)
        return std::nullopt;
    // The name and extra lengths are read again from the local header, since its extra field may
    // differ in length from the directory's.
    const std::uint64_t data = entry.Offset + 30 + Le(zip, entry.Offset + 26, 2) + Le(zip, entry.Offset + 28, 2);
    // The unpacked size is held to 4 GiB (8 * 512 MiB) before a buffer of that size is made.
    if (data + entry.Packed > zip.size() || entry.Size > MaxRecordFileBytes * 8)
        return std::nullopt;
    const std::string_view packed = zip.substr(data, entry.Packed);
    if (entry.Method == 0)
        return std::string(packed);
    if (entry.Method != 8)
        return std::nullopt;
    std::string out(entry.Size, '\0');
    z_stream stream{};
    // Negative window bits tell zlib that the data is raw deflate without a zlib header, as a zip
    // holds it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // The buffer is as large as the stated size, so one call with Z_FINISH has to reach the end of
    // the stream. Output that is longer or shorter than stated is refused below.
    const int code = inflate(&stream, Z_FINISH);
    const std::size_t made = stream.total_out;
    inflateEnd(&stream);
    if (code != Z_STREAM_END || made != out.size())
        return std::nullopt;
    return out;
}

// ---- the sheets' XML, as far as a book of rows and cells needs it

std::string Unescaped(std::string_view text)
{
    // A single pass, so that what an escape gives is not read as an escape again: "&amp;lt;"
    // becomes "&lt;" and not "<". A name that is not known stays in the text with its "&" and ";".
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const std::size_t semi = text.find(';', i);
        if (semi == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // Both forms of a character's number are taken: "&#x41;" is 4 * 16 + 1 = 65 and
            // "&#65;" is 65, each an "A".
            const bool hex = name[1] == 'x' || name[1] == 'X';
            std::uint32_t c = 0;
            for (char d : name.substr(hex ? 2 : 1)) {
                const int digit = d >= '0' && d <= '9' ? d - '0'
                                  : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                  : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
                // The number ends at the first character that is no digit. The limit keeps c from
                // overflowing, however many digits follow.
                if (digit < 0 || c > 0x10FFFF)
                    break;
                c = c * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            }
            AppendUtf8(out, c);
        } else
            out += text.substr(i, semi - i + 1);
        i = semi + 1;
    }
    return out;
}

// The value of attribute `name` in the tag text `tag`; empty when it has none.
std::string_view Attribute(std::string_view tag, std::string_view name)
{
    // A match counts only as a whole name, with a blank before it and "=" and a quote right after.
    // Looking for "r" in <row r="5" passes over the first letter of "row" and gives 5. The result
    // is a view into `tag`, with its escapes left as they are.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
        if ((at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n') || eq + 1 >= tag.size()
            || tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
            continue;
        // The value ends at the kind of quote that opened it, so the other kind may stand inside.
        const std::size_t close = tag.find(tag[eq + 1], eq + 2);
        if (close == std::string_view::npos)
            return {};
        return tag.substr(eq + 2, close - eq - 2);
    }
    return {};
}

// A book's text holds the characters XML cannot as "_x000D_".
std::string WithoutCharacterEscapes(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The escape is seven characters long with its four digits from i + 2 to i + 5. It is
        // skipped by the 6 added below and the loop's own step. Text that only looks like one,
        // such as "_x00G0_", is copied as it stands.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            std::uint32_t c = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                const char d = text[k];
                const int digit = d >= '0' && d <= '9' ? d - '0'
                                  : d >= 'a' && d <= 'f' ? d - 'a' + 10
                                  : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
                hex = hex && digit >= 0;
                c = c * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
            }
            if (hex) {
                AppendUtf8(out, c);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The texts of every <t> element in `xml`, joined (a rich text's runs).
std::string Texts(std::string_view xml)
{
    std::string out;
    for (std::size_t at = xml.find("<t"); at != std::string_view::npos; at = xml.find("<t", at + 2)) {
        // Longer tag names begin with "<t" as well, so the name has to end here.
        if (at + 2 >= xml.size() || (xml[at + 2] != '>' && xml[at + 2] != ' '))
            continue;
        const std::size_t open = xml.find('>', at);
        if (open == std::string_view::npos)
            break;
        // A self-closed element has no end tag; looking for one would take in the text of the next
        // element.
        if (xml[open - 1] == '/')
            continue;
        const std::size_t close = xml.find("</t>", open);
        if (close == std::string_view::npos)
            break;
        out += WithoutCharacterEscapes(Unescaped(xml.substr(open + 1, close - open - 1)));
        at = close;
    }
    return out;
}

std::vector<std::string> SharedStrings(std::string_view xml)
{
    std::vector<std::string> strings;
    for (std::size_t at = xml.find("<si"); at != std::string_view::npos; at = xml.find("<si", at + 3)) {
        const std::size_t close = xml.find("</si>", at);
        if (close == std::string_view::npos)
            break;
        // A cell refers to these strings by their position, so an item without text is added too,
        // as an empty string.
        strings.push_back(Texts(xml.substr(at, close - at)));
        at = close;
    }
    return strings;
}

// "B12" -> column 1 (from 0); none without letters.
std::optional<std::size_t> ColumnOf(std::string_view reference)
{
    // The letters are digits of base 26 that count from 1, so "AB12" gives 1 * 26 + 2 - 1 = 27.
    std::size_t column = 0, letters = 0;
    for (char c : reference) {
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
        if (++letters > 3)
            return std::nullopt;
    }
    if (letters == 0)
        return std::nullopt;
    return column - 1;
}

// A spreadsheet's date: days since 1899-12-30, the time as the fraction.
std::string DateText(double serial)
{
    // The test is negated so that NaN fails it too. 2958466 is the day after 9999-12-31.
    if (!(serial > 0 && serial < 2958466))
        return {};
    // Rounding comes before the split into day and time, so that a carry reaches the day: 1.999999
    // is 172799.9 seconds, which becomes 172800, the start of day 2.
    const auto seconds = static_cast<long long>(std::llround(serial * 86400.0));
    long long days = seconds / 86400 - 25569;  // from 1970-01-01
    const long long inDay = seconds % 86400;
    // Days to a civil date (Howard Hinnant's algorithm).
    days += 719468;
    // Days now count from 0000-03-01, which puts the leap day at the end of its year. An era is
    // 400 years; doe and yoe are the day and year within it, doy and mp the day and month counted
    // from March. For 1970-01-01 they are 135080, 369, 306 and 10, which give day 1, month 1 and,
    // as January belongs to the following year, 1970.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day, inDay / 3600,
                  inDay / 60 % 60, inDay % 60);
    return text;
}

// A number cell's value stands after this byte, which UTF-8 text never holds.
constexpr char NumberMark = '\xFF';

// One sheet's rows of cells, UTF-8, numbers after NumberMark.
std::vector<std::vector<std::string>> SheetRows(std::string_view xml, const std::vector<std::string>& shared)
{
    std::vector<std::vector<std::string>> rows;
    for (std::size_t at = xml.find("<row"); at != std::string_view::npos; at = xml.find("<row", at + 4)) {
        const std::size_t tagEnd = xml.find('>', at);
        if (tagEnd == std::string_view::npos)
            break;
        // Stays 0 for a row without a number, which is then simply appended. Row 5 after two rows
        // gets two empty ones before it; a number 1024 or more above the count of rows so far
        // fills nothing.
        std::size_t number = 0;
        for (char c : Attribute(xml.substr(at, tagEnd - at), "r"))
            number = c >= '0' && c <= '9' ? number * 10 + static_cast<std::size_t>(c - '0') : number;
        // Rows a book leaves out (empty ones) stand empty, so that row numbers stay the file's.
        while (number > rows.size() + 1 && number - rows.size() < 1024)
            rows.emplace_back();
        rows.emplace_back();
        if (xml[tagEnd - 1] == '/')
            continue;
        const std::size_t rowEnd = xml.find("</row>", tagEnd);
        // A length of npos takes the rest of the text, for a row whose end tag is missing.
        const std::string_view row = xml.substr(tagEnd, rowEnd == std::string_view::npos ? rowEnd : rowEnd - tagEnd);
        for (std::size_t c = row.find("<c"); c != std::string_view::npos; c = row.find("<c", c + 2)) {
            if (c + 2 >= row.size() || (row[c + 2] != ' ' && row[c + 2] != '>'))
                continue;
            const std::size_t cellTagEnd = row.find('>', c);
            if (cellTagEnd == std::string_view::npos)
                break;
            const std::string_view tag = row.substr(c, cellTagEnd - c);
            const std::optional<std::size_t> column = ColumnOf(Attribute(tag, "r"));
            std::string value;
            if (row[cellTagEnd - 1] != '/') {
                const std::size_t cellEnd = row.find("</c>", cellTagEnd);
                const std::string_view inside = row.substr(cellTagEnd + 1, cellEnd == std::string_view::npos
                                                                               ? cellEnd : cellEnd - cellTagEnd - 1);
                const std::string_view type = Attribute(tag, "t");
                const std::size_t v = inside.find("<v>"), vEnd = inside.find("</v>");
                const std::string raw = v != std::string_view::npos && vEnd != std::string_view::npos
                                            ? Unescaped(inside.substr(v + 3, vEnd - v - 3)) : std::string();
                // An "inlineStr" cell holds its text itself and an "s" cell an index into the
                // shared strings. "str", "b" and "e" are a formula's text, a boolean and an error,
                // kept as written.
                if (type == "inlineStr")
                    value = Texts(inside);
                else if (type == "s") {
                    const std::size_t index = static_cast<std::size_t>(std::strtoull(raw.c_str(), nullptr, 10));
                    value = index < shared.size() ? shared[index] : std::string();
                } else if (type == "str" || type == "b" || type == "e")
                    value = raw;
                else if (!raw.empty())
                    value = NumberMark + raw;  // a number: the header tells whether it is a date
                if (cellEnd != std::string_view::npos)
                    c = cellEnd;
            }
            // 16383 is the last column of a sheet, counted from 0. The test comes before the
            // resize, so that a reference cannot widen the row past it.
            if (!column || *column > 16383)
                continue;
            std::vector<std::string>& cells = rows.back();
            // A book may leave out empty cells: a row that holds only B5 gets two cells, the first
            // one empty.
            if (cells.size() <= *column)
                cells.resize(*column + 1);
            cells[*column] = std::move(value);
        }
        if (rowEnd != std::string_view::npos)
            at = rowEnd;
    }
    return rows;
}

}  // namespace

std::vector<std::vector<std::string>> CsvRows(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // `any` tells that the current line has begun. A blank line still gives a row with one empty
    // field, while a text that ends in a line end gets no extra row.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" in its quotes reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"')
                quoted = false;
            else
                field += c;
            continue;
        }
        // A quote opens a quoted field only where the field is still empty; further in, it is an
        // ordinary character.
        if (c == '"' && field.empty()) {
            quoted = any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            // A string that was moved from has no specified value, so it is cleared before the
            // next field goes into it.
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

TRecordFileRead ReadRecordCsv(const fs::path& hostFile)
{
    TRecordFileRead read;
    TBytes file = WholeFile(hostFile);
    if (file.Fault != TStoreFault::None) {
        read.Fault = file.Fault;
        return read;
    }
    std::string_view bytes = file.Bytes;
    std::string utf8;
    // The mark decides first. Utf8ToCp932 then serves as a test only, and its result is dropped.
    // The lossy CP932 reading comes last because it has no way to refuse.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        utf8 = std::string(bytes.substr(3));
    else if (Utf8ToCp932(bytes))
        utf8 = std::string(bytes);
    else
        utf8 = Cp932ToUtf8Lossy(bytes);  // a spreadsheet's own CSV on Japanese Windows
    // The cells are split as UTF-8: no byte of a character is a comma, a quote or a line end.
    read.Record = ReadRecordRows(CsvRows(utf8), Utf8ToCp932Lossy);
    return read;
}

TRecordFileRead ReadRecordXlsx(const fs::path& hostFile)
{
    TRecordFileRead read;
    TBytes file = WholeFile(hostFile);
    if (file.Fault != TStoreFault::None) {
        read.Fault = file.Fault;
        return read;
    }
    const std::optional<std::map<std::string, TZipEntry>> entries = ZipEntries(file.Bytes);
    if (!entries) {
        // NotABook is for a file that was read but gives no book: no zip, a sheet that cannot be
        // unpacked, or no rows at all.
        read.NotABook = true;
        return read;
    }
    // Stays empty when the book has no shared strings or they cannot be unpacked; cells that refer
    // to them then read as empty.
    std::vector<std::string> shared;
    if (const auto strings = entries->find("xl/sharedStrings.xml"); strings != entries->end())
        if (const std::optional<std::string> xml = ZipFile(file.Bytes, strings->second))
            shared = SharedStrings(*xml);
    std::vector<std::vector<std::string>> rows;
    // Sheets are found by the numbers in their entry names, up to the first number that is
    // missing.
    for (int sheet = 1;; ++sheet) {
        const auto entry = entries->find("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
        if (entry == entries->end())
            break;
        const std::optional<std::string> xml = ZipFile(file.Bytes, entry->second);
        if (!xml) {
            read.NotABook = true;
            return read;
        }
        std::vector<std::vector<std::string>> sheetRows = SheetRows(*xml, shared);
        // A later sheet goes on under the same header, which is not a line.
        const std::size_t from = sheet > 1 && !sheetRows.empty() && !rows.empty() && sheetRows[0] == rows[0] ? 1 : 0;
        // `from` is 1 only when the sheet's first row equals the first row gathered so far, so a
        // later sheet without that header keeps all its rows.
        rows.insert(rows.end(), std::make_move_iterator(sheetRows.begin() + static_cast<std::ptrdiff_t>(from)),
                    std::make_move_iterator(sheetRows.end()));
    }
    if (rows.empty()) {
        read.NotABook = true;
        return read;
    }
    // A number: in the time column a date, elsewhere the number.
    const std::string timeHeading = Cp932ToUtf8Lossy(RecordColumnHeading(TRecordColumn::Time));
    // The heading is CP932 and the cells are UTF-8, so it was converted for this comparison.
    // rows[0] exists, as a book without rows has returned above.
    const auto timeColumn = std::find(rows[0].begin(), rows[0].end(), timeHeading) - rows[0].begin();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::string& cell = rows[r][c];
            if (!cell.empty() && cell[0] == NumberMark) {
                const double number = std::strtod(cell.c_str() + 1, nullptr);
                // A number outside DateText's range leaves the time cell empty.
                if (static_cast<std::ptrdiff_t>(c) == timeColumn)
                    cell = DateText(number);
                else {
                    char text[32];
                    // Fifteen significant digits drop the noise of binary fractions, so that
                    // 0.30000000000000004 is written as 0.3 and 5.0 as 5.
                    std::snprintf(text, sizeof text, "%.15g", number);
                    cell = text;
                }
            }
        }
    read.Record = ReadRecordRows(rows, Utf8ToCp932Lossy);
    return read;
}

TRecordFileRead ReadRecordFile(const fs::path& hostFile)
{
    std::string suffix = hostFile.extension().string();
    // Only ASCII letters are changed, so the result does not depend on the locale.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return suffix == ".xlsx" ? ReadRecordXlsx(hostFile) : ReadRecordCsv(hostFile);
}
