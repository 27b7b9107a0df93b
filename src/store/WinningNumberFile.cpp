#include "WinningNumberFile.h"

#include "AsciiCase.h"
#include "Cp932Path.h"
#include "FileBytes.h"
#include "HostPath.h"
#include "IniText.h"

#include <algorithm>
#include <limits>

namespace {

// "構成要素"
constexpr std::string_view SectionName = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";

constexpr std::array<std::string_view, SlotCount> FileKeys()
{
    std::array<std::string_view, SlotCount> keys{};
    for (std::size_t i = 0; i < SlotCount; ++i)
        keys[i] = PrizeSlots[i].FileKey;
    return keys;
}

constexpr std::array<std::string_view, SlotCount> Keys = FileKeys();

// The file's bytes and how the reading went; a path with no host name reads
// as no file.
TFileBytes FileBytesAt(const std::string& path)
{
    const auto host = ToHostPath(path);
    if (!host)
        return {};
    return ReadFileBytes(*host);
}

// The nine keys of a file's bytes, each missing one empty.
TWinningNumbers NineKeysIn(std::string_view fileBytes)
{
    TWinningNumbers numbers;
    auto values = FindIniValues(fileBytes, SectionName, Keys);
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (values[i])
            numbers[i] = std::move(*values[i]);
    }
    return numbers;
}

// Writes that point into `numbers`.
std::array<TIniWrite, SlotCount> NineKeyWrites(const TWinningNumbers& numbers)
{
    std::array<TIniWrite, SlotCount> writes;
    for (std::size_t i = 0; i < SlotCount; ++i)
        writes[i] = {SectionName, Keys[i], numbers[i]};
    return writes;
}

// ---- prize tables -------------------------------------------------------

constexpr std::string_view PrizeSectionPrefix = "Prize";

std::string PrizeSectionName(std::size_t rowNumber)
{
    return std::string(PrizeSectionPrefix) + std::to_string(rowNumber);
}

// "Prize" in any letter case and a number from 1 without leading zeros: a
// section that a reader could take for a row.
bool IsPrizeSectionName(std::string_view name)
{
    if (name.size() <= PrizeSectionPrefix.size() || !StartsWithIgnoringAsciiCase(name, PrizeSectionPrefix))
        return false;
    const std::string_view number = name.substr(PrizeSectionPrefix.size());
    return number[0] != '0' &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum TRowKey : std::size_t { rkName, rkDigits, rkCount, rkNote, rkNumber1 };
constexpr std::array<std::string_view, rkNumber1 + MaxRowNumbers> RowKeys{
    "Name", "Digits", "Count", "Note", "Number1", "Number2", "Number3", "Number4", "Number5",
    "Number6"};

// A whole decimal number, digits only; one too large for an int reads as the
// largest, which no limit takes.
std::optional<int> WholeNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min<long long>(value * 10 + (c - '0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(value);
}

// 桁数 (Digits) が整数ではありません。
constexpr std::string_view DigitsNotWhole =
    "\x8C\x85\x90\x94 (Digits) \x82\xAA\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1\x81\x42";
// 番号の数 (Count) が整数ではありません。
constexpr std::string_view CountNotWhole =
    "\x94\xD4\x8D\x86\x82\xCC\x90\x94 (Count) \x82\xAA\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1\x81\x42";
constexpr std::string_view SectionWord = "\x83\x5A\x83\x4E\x83\x56\x83\x87\x83\x93 [";  // セクション [

// A read value is cut at MaxIniValueBytes: longer names and notes must be
// found too long, not taken cut.
static_assert(MaxPrizeNameBytes < MaxIniValueBytes && MaxPrizeNoteBytes < MaxIniValueBytes);

// A row as its section gives it, with what could not be read as a number.
// Such a value reads as 0, which the table's limits refuse.
struct TReadRow {
    TPrizeRow Row;
    std::optional<std::string> Problem;
};

// " の値に NUL 文字があります。"
constexpr std::string_view HoldsNulTail =
    " \x82\xCC\x92\x6C\x82\xC9 NUL \x95\xB6\x8E\x9A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42";

// The row of section PrizeN; none when the section has no "Digits".
std::optional<TReadRow> ReadRow(std::string_view fileBytes, std::size_t rowNumber)
{
    std::vector<bool> cutAtNul;
    auto values = FindIniValues(fileBytes, PrizeSectionName(rowNumber), RowKeys, &cutAtNul);
    if (!values[rkDigits])
        return std::nullopt;
    TReadRow read;
    // A read ends a value at a NUL: what follows would be lost, or a number
    // read wrong. No row is taken from it.
    for (std::size_t k = 0; k < RowKeys.size() && !read.Problem; ++k) {
        if (cutAtNul[k])
            read.Problem = std::string(RowKeys[k]) + std::string(HoldsNulTail);
    }
    TPrizeRow& row = read.Row;
    row.Name = values[rkName] && !values[rkName]->empty() ? std::move(*values[rkName])
                                                           : DefaultPrizeName(rowNumber);
    const auto digits = WholeNumber(*values[rkDigits]);
    const auto count = values[rkCount] ? WholeNumber(*values[rkCount]) : std::optional<int>(1);
    if (!read.Problem && !digits)
        read.Problem = std::string(DigitsNotWhole);
    else if (!read.Problem && !count)
        read.Problem = std::string(CountNotWhole);
    row.Digits = digits.value_or(0);
    // One number more than a row may hold is enough for the limits to refuse it.
    row.Numbers.resize(std::min<std::size_t>(static_cast<std::size_t>(count.value_or(0)),
                                             MaxRowNumbers + 1));
    for (std::size_t k = 0; k < row.Numbers.size() && k < MaxRowNumbers; ++k) {
        if (auto& number = values[rkNumber1 + k])
            row.Numbers[k] = std::move(*number);
    }
    if (values[rkNote])
        row.Note = std::move(*values[rkNote]);
    return read;
}

// A file whose rows are read: its section "Prize1" has "Digits".
bool IsTableFile(std::string_view fileBytes)
{
    return ReadRow(fileBytes, 1).has_value();
}

// Each row's numbers, in order, take the free slots of their width in slot
// order, so that a reader of only the nine keys finds every win it can.
TWinningNumbers NineKeysByWidth(const TPrizeTable& table)
{
    TWinningNumbers numbers;
    std::array<bool, SlotCount> taken{};
    for (const TPrizeRow& row : table) {
        for (const std::string& number : row.Numbers) {
            for (std::size_t i = 0; i < SlotCount; ++i) {
                if (!taken[i] && PrizeSlots[i].Width == row.Digits) {
                    taken[i] = true;
                    numbers[i] = number;
                    break;
                }
            }
        }
    }
    return numbers;
}

}  // namespace

TWinningNumbers LoadWinningNumbers(const std::string& path, TStoreFault& fault)
{
    // One reading of the file for all nine keys, with the results of nine.
    const TFileBytes file = FileBytesAt(path);
    fault = file.Status == TReadStatus::TooLarge ? TStoreFault::FileTooLarge : TStoreFault::None;
    return file.Status == TReadStatus::Read ? NineKeysIn(file.Bytes) : TWinningNumbers{};
}

TWinningNumbers LoadWinningNumbers(const std::string& path)
{
    TStoreFault ignored = TStoreFault::None;
    return LoadWinningNumbers(path, ignored);
}

TStoreFault StoreWinningNumbers(const std::string& path, const TWinningNumbers& numbers)
{
    return StoreIniStrings(path, NineKeyWrites(numbers));
}

bool SaveWinningNumbers(const std::string& path, const TWinningNumbers& numbers)
{
    return StoreWinningNumbers(path, numbers) == TStoreFault::None;
}

namespace {

TLoadedTable TableIn(const TFileBytes& file)
{
    // Too large to read: nothing of it is used, and the user is told why.
    if (file.Status == TReadStatus::TooLarge)
        return {TableOf2004({}), StoreFaultText(TStoreFault::FileTooLarge), TStoreFault::FileTooLarge};
    // There but not readable (a FIFO, a folder, no permission): named with its cause.
    if (file.Status == TReadStatus::Failed)
        return {TableOf2004({}), StoreFaultText(file.Cause), file.Cause};
    if (file.Status != TReadStatus::Read)
        return {TableOf2004({}), std::nullopt};
    const std::string_view bytes = file.Bytes;
    // Up to the first gap; a row past the last one allowed makes the table invalid.
    TPrizeTable table;
    std::vector<std::optional<std::string>> problems;
    while (table.size() <= MaxPrizeRows) {
        auto read = ReadRow(bytes, table.size() + 1);
        if (!read)
            break;
        table.push_back(std::move(read->Row));
        problems.push_back(std::move(read->Problem));
    }
    if (table.empty())
        return {TableOf2004(NineKeysIn(bytes)), std::nullopt};
    // The first row that could not be read, or that the limits refuse.
    const auto fault = PrizeTableFault(table);
    const auto unread = std::find_if(problems.begin(), problems.end(),
                                     [](const auto& problem) { return problem.has_value(); });
    const std::size_t unreadRow = static_cast<std::size_t>(unread - problems.begin());
    if (!fault && unread == problems.end())
        return {std::move(table), std::nullopt};
    const std::size_t row = fault ? std::min(fault->Row, unreadRow) : unreadRow;
    const std::string problem = row < problems.size() && problems[row] ? *problems[row] : fault->Problem;
    return {TableOf2004(NineKeysIn(bytes)),
            std::string(SectionWord) + PrizeSectionName(row + 1) + "]: " + problem,
            TStoreFault::InvalidTable};
}

}  // namespace

TLoadedTable LoadPrizeTable(const std::string& path)
{
    return TableIn(FileBytesAt(path));
}

TLoadedFile LoadWinningNumberFile(const std::string& path)
{
    const TFileBytes file = FileBytesAt(path);
    TLoadedFile loaded;
    if (file.Status == TReadStatus::Read)
        loaded.Numbers = NineKeysIn(file.Bytes);
    loaded.Table = TableIn(file);
    return loaded;
}

TStoreFault StorePrizeTable(const std::string& path, const TPrizeTable& table)
{
    if (PrizeTableError(table))
        return TStoreFault::InvalidTable;
    const TWinningNumbers numbers = NineKeysByWidth(table);
    const auto nine = NineKeyWrites(numbers);

    // The rows' texts, reserved so that they stay where the writes point.
    std::vector<std::string> sections;
    std::vector<std::string> texts;  // Digits and Count of each row
    std::vector<TIniWrite> rows;
    if (!Has2004Shape(table)) {
        sections.reserve(table.size());
        texts.reserve(table.size() * 2);
        for (std::size_t r = 0; r < table.size(); ++r) {
            const TPrizeRow& row = table[r];
            const std::string_view section = sections.emplace_back(PrizeSectionName(r + 1));
            rows.push_back({section, RowKeys[rkName], row.Name});
            rows.push_back({section, RowKeys[rkDigits], texts.emplace_back(std::to_string(row.Digits))});
            rows.push_back({section, RowKeys[rkCount],
                            texts.emplace_back(std::to_string(row.Numbers.size()))});
            for (std::size_t k = 0; k < row.Numbers.size(); ++k)
                rows.push_back({section, RowKeys[rkNumber1 + k], row.Numbers[k]});
            if (!row.Note.empty())
                rows.push_back({section, RowKeys[rkNote], row.Note});
        }
    }
    return ChangeIniFile(path, [&](std::string_view fileBytes, TStoreFault& fault) {
        auto written = ApplyIniWrites(fileBytes, nine, &fault);
        // The Prize sections go where they would be read back as rows, or
        // where new rows replace them. In a file of nine keys alone they are
        // the user's own lines, kept as every other line is.
        if (written && (!rows.empty() || IsTableFile(fileBytes))) {
            written = RemoveIniSections(*written, IsPrizeSectionName);
            if (!written)
                fault = TStoreFault::NotInFileEncoding;
        }
        if (written && !rows.empty())
            written = ApplyIniWrites(*written, rows, &fault, fileBytes);
        return written;
    });
}

bool SavePrizeTable(const std::string& path, const TPrizeTable& table)
{
    return StorePrizeTable(path, table) == TStoreFault::None;
}

bool HasDatExtension(std::string_view path)
{
    return EqualsIgnoringAsciiCase(ExtensionPart(path), ".dat");
}
