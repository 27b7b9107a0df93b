// SavePrizeTable on any file bytes with any table of up to nine rows.
//
// Input: a flags byte (taken from the end; bit 0: no file at all, bit 1: the
// table is the 2004 table of nine texts), the rows as FuzzedDataProvider
// values (name, digits, count, numbers, note; a note that starts with "~" is
// then stretched to one byte short of MaxPrizeNoteBytes, to it, one past it
// or one past MaxIniValueBytes),
// then the old file's bytes.
//
// What must hold:
// - a table that PrizeTableError rejects is not saved, and a save that does
//   not store changes nothing (no file where there was none);
// - a saved table loads back equal, without an error, unless the plan made
//   before the save named kept sections that the saved file reads as rows;
// - nothing outside the Prize sections changes: the file is the old one with
//   the nine keys written as SaveWinningNumbers writes them, apart from Prize
//   sections (checked here line by line, apart from the reader, for files
//   that are neither UTF-16 of either byte order nor UTF-8 without a mark).

#include "core/Cp932Path.h"
#include "FuzzDigits.h"
#include "FuzzExpect.h"
#include "FuzzFiles.h"
#include "store/IniFile.h"
#include "store/IniText.h"
#include "store/TextCodec.h"
#include "store/WinningNumberFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\x1A';
}

// The lines of a text, each with its line end (CR, LF or CR LF).
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            end += 2;
        else
            end += 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

// The section name of a section line, none for other lines: from "[" after
// the blanks up to the last "]" that is a character of its own, trimmed.
std::optional<std::string_view> SectionName(std::string_view line, bool doubleByte)
{
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size() || line[i] != '[')
        return std::nullopt;
    const std::size_t start = ++i;
    std::optional<std::size_t> close;
    while (i < line.size() && line[i] != '\r' && line[i] != '\n') {
        if (doubleByte && IsCp932LeadByte(static_cast<unsigned char>(line[i])) &&
            i + 1 < line.size() && line[i + 1] != '\r' && line[i + 1] != '\n') {
            i += 2;
            continue;
        }
        if (line[i] == ']')
            close = i;
        ++i;
    }
    if (!close)
        return std::nullopt;
    std::string_view name = line.substr(start, *close - start);
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return name;
}

// "Prize" in any letter case and a number without leading zeros.
bool IsPrizeSection(std::string_view name)
{
    if (name.size() < 6 || name[5] == '0')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i < 5 ? (c | 0x20) != "prize"[i] : c < '0' || c > '9')
            return false;
    }
    return true;
}

// The text without its Prize sections, line by line.
std::string WithoutPrizeSections(std::string_view text, bool doubleByte)
{
    std::string kept;
    bool inPrize = false;
    for (std::string_view line : Lines(text)) {
        if (const auto name = SectionName(line, doubleByte))
            inPrize = IsPrizeSection(*name);
        if (!inPrize)
            kept += line;
    }
    return kept;
}

TPrizeTable FuzzedTable(FuzzedDataProvider& input, bool of2004)
{
    if (of2004) {
        TWinningNumbers numbers;
        for (std::string& text : numbers)
            text = input.ConsumeRandomLengthString(8);
        return TableOf2004(numbers);
    }
    TPrizeTable table;
    table.Rows.resize(input.ConsumeIntegralInRange<std::size_t>(0, MaxPrizeRows + 1));
    for (TPrizeRow& row : table.Rows) {
        row.Name = input.ConsumeRandomLengthString(20);
        row.Digits = input.ConsumeIntegralInRange<int>(0, MaxPrizeDigits + 1);
        row.Numbers.resize(input.ConsumeIntegralInRange<std::size_t>(0, MaxRowNumbers + 1));
        for (std::string& number : row.Numbers)
            number = input.ConsumeRandomLengthString(8);
        row.Note = input.ConsumeRandomLengthString(20);
        // Now and then a note about the limit, or longer than a file gives back.
        if (row.Note.starts_with('~')) {
            const std::size_t sizes[] = {MaxPrizeNoteBytes - 1, MaxPrizeNoteBytes, MaxPrizeNoteBytes + 1,
                                         MaxIniValueBytes + 1};
            row.Note.resize(sizes[input.ConsumeIntegralInRange<std::size_t>(0, 3)], 'n');
        }
    }
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    const TPrizeTable table = FuzzedTable(input, (flags & 2) != 0);
    std::optional<std::string> before;
    if (!(flags & 1))
        before = input.ConsumeRemainingBytesAsString();

    const auto saved = fuzzfiles::Folder() / "table.dat";
    const auto nine = fuzzfiles::Folder() / "nine.dat";
    fuzzfiles::Put(saved, before);
    fuzzfiles::Put(nine, before);

    const TPrizeTableSavePlan plan = PlanPrizeTableSave(saved.string(), table);
    const bool ok = SavePrizeTable(saved.string(), table);
    if (PrizeTableError(table))
        FUZZ_EXPECT(!ok && plan.Fault == TStoreFault::InvalidTable);
    if (!ok) {
        FUZZ_EXPECT(fuzzfiles::Read(saved) == before);
    } else {
        const TLoadedTable loaded = LoadPrizeTable(saved.string());
        if (plan.RowsReadOtherwise.empty()) {
            FUZZ_EXPECT(!loaded.Error);
            FUZZ_EXPECT(loaded.Table == Folded(table));
        }

        // The same nine keys as SaveWinningNumbers writes them, on the old file.
        FUZZ_EXPECT(SaveWinningNumbers(nine.string(), NineKeyTexts(saved.string())));
        const std::string after = *fuzzfiles::Read(saved);
        const std::string expected = *fuzzfiles::Read(nine);
        const bool utf16 = expected.starts_with("\xFF\xFE") || expected.starts_with("\xFE\xFF");
        const bool utf8 = expected.starts_with(Utf8Bom);
        // Read as UTF-8 when its section names are no CP932: split otherwise here.
        const bool maybeUtf8 = !utf8 && !std::all_of(expected.begin(), expected.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        }) && Utf16LeToWtf8(Wtf8ToUtf16Le(expected)) == expected;
        if (!utf16 && !maybeUtf8) {
            const std::string_view bom = utf8 ? Utf8Bom : std::string_view();
            const auto kept = [&](std::string_view text) {
                return WithoutPrizeSections(text.substr(bom.size()), !utf8);
            };
            // A new section after a last line without its end gives it one.
            const std::string keptAfter = kept(after);
            FUZZ_EXPECT(keptAfter == kept(expected) || keptAfter == kept(expected) + "\r\n");
        }
    }
    FUZZ_EXPECT(fuzzfiles::EntryCount() ==
                static_cast<std::size_t>(fuzzfiles::Read(saved).has_value()) +
                    static_cast<std::size_t>(fuzzfiles::Read(nine).has_value()));
    return 0;
}
