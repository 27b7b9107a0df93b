#include "store/WinningNumberFile.h"

#include "core/AsciiCase.h"
#include "core/Cp932Path.h"
#include "core/NumberEntry.h"
#include "store/FileBytes.h"
#include "store/HostPath.h"
#include "store/IniText.h"
#include "core/WholeNumber.h"

#include <algorithm>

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

// The nine keys of a file's bytes as the file has them, each missing one empty.
TWinningNumbers NineKeyTextsIn(std::string_view fileBytes)
{
    TWinningNumbers numbers;
    auto values = FindIniValues(fileBytes, SectionName, Keys);
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (values[i])
            numbers[i] = std::move(*values[i]);
    }
    return numbers;
}

// The same with full-width digits folded, as the fields and a paste fold them.
TWinningNumbers NineKeysIn(std::string_view fileBytes)
{
    TWinningNumbers numbers = NineKeyTextsIn(fileBytes);
    for (std::string& number : numbers)
        number = FoldFullWidthDigits(number);
    return numbers;
}

// A number as a check takes it: folded, at its width.
std::string CheckedForm(std::string_view text, int digits)
{
    std::string number = FoldFullWidthDigits(text);
    NormaliseNumber(number, static_cast<std::size_t>(digits));
    return number;
}

// What a save writes for a number: the file's own text where it means the same.
std::string_view OwnTextFor(std::string_view value, const std::string& ownText, int digits)
{
    return CheckedForm(value, digits) == CheckedForm(ownText, digits) ? std::string_view(ownText) : value;
}

bool IsNumberOfWidth(std::string_view folded, int digits)
{
    return folded.size() <= static_cast<std::size_t>(digits)
           && std::all_of(folded.begin(), folded.end(), [](char c) { return c >= '0' && c <= '9'; });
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

// The keys of a row's section. The 組 condition and the dates came after
// the 2004 program: a file gains them only for a table that has them, and
// the dates, which hold for the whole table, stand in the first row's section.
enum TRowKey : std::size_t {
    rkName, rkDigits, rkCount, rkNote, rkKumiLetters, rkKumiEnding, rkDrawDate, rkExchangeFrom,
    rkExchangeTo, rkNumber1, rkKumi1 = rkNumber1 + MaxRowNumbers
};
constexpr std::array<std::string_view, rkKumi1 + MaxRowNumbers> RowKeys{
    "Name", "Digits", "Count", "Note", "KumiLetters", "KumiEnding", "DrawDate", "ExchangeFrom",
    "ExchangeTo", "Number1", "Number2", "Number3", "Number4", "Number5", "Number6",
    "Kumi1", "Kumi2", "Kumi3", "Kumi4", "Kumi5", "Kumi6"};
constexpr std::array<TRowKey, 3> TableKeys{rkDrawDate, rkExchangeFrom, rkExchangeTo};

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
    std::size_t NumbersRead = 0;  // the keys Number1 on that the reading took
    std::vector<std::string> NumberTexts;  // as the file has them; Row's are folded
    // The table's dates, from the first row's section.
    std::optional<TCalendarDate> DrawDate;
    std::optional<TExchangePeriod> Exchange;
};

// " の値が正しくありません。"
constexpr std::string_view NotRightTail =
    " \x82\xCC\x92\x6C\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";

// The 組 condition and the dates of a row's section, into `read`; the first
// key whose value is not one of theirs is its problem.
void ReadAddedKeys(std::vector<std::optional<std::string>>& values, TReadRow& read)
{
    auto problem = [&](TRowKey key) {
        if (!read.Problem)
            read.Problem = std::string(RowKeys[key]) + std::string(NotRightTail);
    };
    TKumiCondition& kumi = read.Row.Kumi;
    if (values[rkKumiLetters])
        kumi.Letters = *values[rkKumiLetters];
    if (const auto& ending = values[rkKumiEnding]) {
        if (ending->size() == 1 && (*ending)[0] >= '0' && (*ending)[0] <= '9')
            kumi.LastDigit = (*ending)[0] - '0';
        else
            problem(rkKumiEnding);
    }
    for (std::size_t k = 0; k < read.NumbersRead; ++k) {
        if (auto& number = values[rkKumi1 + k]) {
            kumi.PerNumber.resize(read.NumbersRead);
            kumi.PerNumber[k] = std::move(*number);
        }
    }
    if (!IsValidKumiCondition(kumi, read.Row.Numbers.size()))
        problem(values[rkKumiLetters] ? rkKumiLetters : rkKumi1);
    auto date = [&](TRowKey key) -> std::optional<TCalendarDate> {
        if (!values[key])
            return std::nullopt;
        const auto parsed = ParseIsoDate(*values[key]);
        if (!parsed)
            problem(key);
        return parsed;
    };
    read.DrawDate = date(rkDrawDate);
    const auto from = date(rkExchangeFrom);
    const auto to = date(rkExchangeTo);
    if (from && to && *from <= *to)
        read.Exchange = TExchangePeriod{*from, *to};
    else if (from || to)
        problem(from && to ? rkExchangeTo : from ? rkExchangeTo : rkExchangeFrom);
}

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
    const auto digits = ParseWholeNumber(*values[rkDigits], TNumberForm::Digits);
    const auto count = values[rkCount] ? ParseWholeNumber(*values[rkCount], TNumberForm::Digits) : std::optional<int>(1);
    if (!read.Problem && !digits)
        read.Problem = std::string(DigitsNotWhole);
    else if (!read.Problem && !count)
        read.Problem = std::string(CountNotWhole);
    row.Digits = digits.value_or(0);
    // One number more than a row may hold is enough for the limits to refuse it.
    row.Numbers.resize(std::min<std::size_t>(static_cast<std::size_t>(count.value_or(0)),
                                             MaxRowNumbers + 1));
    read.NumbersRead = std::min(row.Numbers.size(), MaxRowNumbers);
    read.NumberTexts.resize(read.NumbersRead);
    for (std::size_t k = 0; k < read.NumbersRead; ++k) {
        if (auto& number = values[rkNumber1 + k]) {
            row.Numbers[k] = FoldFullWidthDigits(*number);
            read.NumberTexts[k] = std::move(*number);
        }
    }
    if (values[rkNote])
        row.Note = std::move(*values[rkNote]);
    ReadAddedKeys(values, read);
    return read;
}

// The rows up to the first gap; one past the last one allowed, to be refused.
std::vector<TReadRow> ReadRows(std::string_view fileBytes)
{
    std::vector<TReadRow> rows;
    while (rows.size() <= MaxPrizeRows) {
        auto read = ReadRow(fileBytes, rows.size() + 1);
        if (!read)
            break;
        rows.push_back(std::move(*read));
    }
    return rows;
}

// The keys of a row's section that its reading took: they go when the row is
// written again or removed, every other line of the section stays.
std::vector<std::string_view> KeysRead(const TReadRow& read)
{
    std::vector<std::string_view> keys(RowKeys.begin(), RowKeys.begin() + rkNumber1);
    for (std::size_t k = 0; k < read.NumbersRead; ++k) {
        keys.push_back(RowKeys[rkNumber1 + k]);
        keys.push_back(RowKeys[rkKumi1 + k]);
    }
    return keys;
}

// The Prize sections after the gap that ends the rows that have "Digits":
// rows a reader leaves out. By number, each once.
std::vector<std::string> RowsAfterTheGap(std::string_view fileBytes, std::size_t rowsRead)
{
    std::vector<std::size_t> numbers;
    for (const std::string& name : IniSectionNames(fileBytes)) {
        if (!IsPrizeSectionName(name) || name.size() > PrizeSectionPrefix.size() + 2)
            continue;
        const std::size_t number = std::stoul(name.substr(PrizeSectionPrefix.size()));
        if (number > rowsRead + 1 && std::find(numbers.begin(), numbers.end(), number) == numbers.end() &&
            FindIniValues(fileBytes, PrizeSectionName(number), std::array{RowKeys[rkDigits]})[0])
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> names;
    for (const std::size_t number : numbers)
        names.push_back(PrizeSectionName(number));
    return names;
}

// Each row's numbers, in order, take the free slots of their width in slot
// order, so that a reader of only the nine keys finds every win it can.
TWinningNumbers NineKeysByWidth(const TPrizeTable& table)
{
    TWinningNumbers numbers;
    std::array<bool, SlotCount> taken{};
    for (const TPrizeRow& row : table.Rows) {
        // A reader of the nine keys knows no 組: a prize for some 組 only
        // would be a win there for every card.
        if (!row.Kumi.IsAny())
            continue;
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

TLoadedTable Loaded(TPrizeTable table, std::optional<std::string> error = std::nullopt,
                    TStoreFault fault = TStoreFault::None)
{
    TLoadedTable loaded;
    loaded.Table = std::move(table);
    loaded.Error = std::move(error);
    loaded.Fault = fault;
    return loaded;
}

// Whether the file has the nine keys' section or a Prize section, even an
// empty one: a table, though perhaps one without numbers.
bool HasNumberSection(std::string_view fileBytes)
{
    const std::vector<std::string> names = IniSectionNames(fileBytes);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name == SectionName || IsPrizeSectionName(name); });
}

bool IsBlank(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return bytes.find_first_not_of(" \t\r\n\v\f\x1A") == std::string_view::npos;
}

TLoadedTable TableInBytes(std::string_view bytes);

TLoadedTable TableIn(const TFileBytes& file)
{
    // Too large to read: nothing of it is used, and the user is told why.
    if (file.Status == TReadStatus::TooLarge)
        return Loaded(TableOf2004({}), StoreFaultText(TStoreFault::FileTooLarge), TStoreFault::FileTooLarge);
    // There but not readable (a FIFO, a folder, no permission): named with its cause.
    if (file.Status == TReadStatus::Failed)
        return Loaded(TableOf2004({}), StoreFaultText(file.Cause), file.Cause);
    if (file.Status != TReadStatus::Read)
        return Loaded(TableOf2004({}));
    TLoadedTable loaded = TableInBytes(file.Bytes);
    loaded.FileBytes = file.Bytes;
    return loaded;
}

TLoadedTable TableInBytes(std::string_view bytes)
{
    // Up to the first gap; a row past the last one allowed makes the table invalid.
    TPrizeTable table;
    std::vector<std::optional<std::string>> problems;
    std::vector<TBadNumber> badNumbers;
    for (TReadRow& read : ReadRows(bytes)) {
        for (std::size_t k = 0; k < read.NumberTexts.size(); ++k)
            if (!IsNumberOfWidth(read.Row.Numbers[k], read.Row.Digits))
                badNumbers.push_back({"[" + PrizeSectionName(table.Rows.size() + 1) + "] " + std::string(RowKeys[rkNumber1 + k]),
                                      read.NumberTexts[k], read.Row.Digits});
        if (table.Rows.empty()) {
            table.DrawDate = read.DrawDate;
            table.Exchange = read.Exchange;
        }
        table.Rows.push_back(std::move(read.Row));
        problems.push_back(std::move(read.Problem));
    }
    if (table.Rows.empty()) {
        if (HasNumberSection(bytes)) {
            TLoadedTable loaded = Loaded(TableOf2004(NineKeysIn(bytes)));
            const TWinningNumbers texts = NineKeyTextsIn(bytes);
            for (std::size_t i = 0; i < SlotCount; ++i)
                if (!IsNumberOfWidth(FoldFullWidthDigits(texts[i]), PrizeSlots[i].Width))
                    loaded.BadNumbers.push_back({std::string(Keys[i]), texts[i], PrizeSlots[i].Width});
            return loaded;
        }
        // A CSV or an image renamed: refused, so that it never becomes the file in use.
        if (!IsBlank(bytes))
            return Loaded(TableOf2004({}), StoreFaultText(TStoreFault::NotAPrizeTable), TStoreFault::NotAPrizeTable);
        TLoadedTable empty = Loaded(TableOf2004({}));
        empty.Empty = true;
        return empty;
    }
    // The first row that could not be read, or that the limits refuse.
    const auto fault = PrizeTableFault(table);
    const auto unread = std::find_if(problems.begin(), problems.end(),
                                     [](const auto& problem) { return problem.has_value(); });
    const std::size_t unreadRow = static_cast<std::size_t>(unread - problems.begin());
    if (!fault && unread == problems.end()) {
        TLoadedTable loaded = Loaded(std::move(table));
        loaded.IgnoredRows = RowsAfterTheGap(bytes, loaded.Table.Rows.size());
        loaded.BadNumbers = std::move(badNumbers);
        return loaded;
    }
    const std::size_t row = fault ? std::min(fault->Row, unreadRow) : unreadRow;
    const std::string problem = row < problems.size() && problems[row] ? *problems[row] : fault->Problem;
    return Loaded(TableOf2004(NineKeysIn(bytes)),
                  std::string(SectionWord) + PrizeSectionName(row + 1) + "]: " + problem,
                  TStoreFault::InvalidTable);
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

namespace {

// What a save of a table writes: the nine keys by width, and for a table not
// of the 2004 shape its rows. Made in place: the writes point into it.
class TTableWrites {
public:
    TTableWrites(const TPrizeTable& table, TInvalidPrizeSections invalid)
        : Table(table), Numbers(NineKeysByWidth(table)), Nine(NineKeyWrites(Numbers)),
          KeepInvalid(invalid == TInvalidPrizeSections::Keep)
    {
        if (Has2004Shape(table))
            return;
        // Reserved, so that they stay where the writes point.
        Sections.reserve(table.Rows.size());
        Texts.reserve(table.Rows.size() * 3 + TableKeys.size());
        for (std::size_t r = 0; r < table.Rows.size(); ++r) {
            const TPrizeRow& row = table.Rows[r];
            const std::string_view section = Sections.emplace_back(PrizeSectionName(r + 1));
            Rows.push_back({section, RowKeys[rkName], row.Name});
            Rows.push_back({section, RowKeys[rkDigits], Texts.emplace_back(std::to_string(row.Digits))});
            Rows.push_back({section, RowKeys[rkCount], Texts.emplace_back(std::to_string(row.Numbers.size()))});
            for (std::size_t k = 0; k < row.Numbers.size(); ++k)
                Rows.push_back({section, RowKeys[rkNumber1 + k], row.Numbers[k]});
            if (!row.Note.empty())
                Rows.push_back({section, RowKeys[rkNote], row.Note});
            AddKumiWrites(section, row);
            if (r == 0)
                AddDateWrites(section, table);
        }
    }
    TTableWrites(const TTableWrites&) = delete;
    TTableWrites& operator=(const TTableWrites&) = delete;

    std::size_t RowCount() const { return Sections.size(); }

    // The file's bytes after the save. Only what the reading of the rows took
    // goes: other keys, comments, a later section of the same name and the
    // sections after a gap stay, as every other line of the file does. A row
    // written again keeps its section's place and its keys their lines.
    // Whether the save writes the nine keys alone and keeps the file's Prize
    // sections as they are: a table of the 2004 shape over rows that do not
    // read as a table, when asked to keep them. Decided on the bytes being
    // changed, under the same lock.
    bool KeepsSectionsOf(std::string_view fileBytes) const
    {
        if (!KeepInvalid || !Rows.empty())
            return false;
        TFileBytes file;
        file.Status = TReadStatus::Read;
        file.Bytes = std::string(fileBytes);
        return TableIn(file).Fault == TStoreFault::InvalidTable;
    }

    std::optional<std::string> Apply(std::string_view fileBytes, TStoreFault& fault,
                                     TIniWrite* refused = nullptr) const
    {
        // Values that mean what the file has there go back as the file has them.
        const TWinningNumbers own = NineKeyTextsIn(fileBytes);
        std::array<TIniWrite, SlotCount> nine = Nine;
        for (std::size_t i = 0; i < SlotCount; ++i)
            nine[i].Value = OwnTextFor(nine[i].Value, own[i], PrizeSlots[i].Width);
        auto written = ApplyIniWrites(fileBytes, nine, &fault, std::nullopt, refused);
        if (KeepsSectionsOf(fileBytes))
            return written;
        const std::vector<TReadRow> read = ReadRows(fileBytes);
        std::vector<TIniWrite> rows = Rows;
        for (TIniWrite& write : rows)
            write.Value = OwnRowText(write, read);
        for (std::size_t r = 0; written && r < read.size(); ++r) {
            // A key written again changes in its line; only the others go.
            std::vector<std::string_view> gone = KeysRead(read[r]);
            std::erase_if(gone, [&](std::string_view key) { return Writes(r, key); });
            written = RemoveIniKeys(*written, PrizeSectionName(r + 1), gone, r < RowCount());
            if (!written)
                fault = TStoreFault::NotInFileEncoding;
        }
        if (written && !rows.empty())
            written = ApplyIniWrites(*written, rows, &fault, fileBytes, refused);
        return written;
    }

    // The Prize sections that a reading of `savedBytes` takes as rows other
    // than those written: sections kept that the rows now reach.
    std::vector<std::string> RowsReadOtherwise(std::string_view savedBytes) const
    {
        std::vector<std::string> names;
        const std::vector<TReadRow> read = ReadRows(savedBytes);
        for (std::size_t r = 0; r < read.size(); ++r) {
            if (r >= RowCount() || !(read[r].Row == Table.Rows[r]))
                names.push_back(PrizeSectionName(r + 1));
        }
        return names;
    }

private:
    // A row's number as the file's row of the same section and width has it,
    // when it means the same; any other write's value as it is.
    std::string_view OwnRowText(const TIniWrite& write, const std::vector<TReadRow>& read) const
    {
        for (std::size_t r = 0; r < RowCount() && r < read.size(); ++r) {
            if (write.Section != Sections[r] || read[r].Row.Digits != Table.Rows[r].Digits)
                continue;
            for (std::size_t k = 0; k < read[r].NumberTexts.size(); ++k)
                if (write.Key == RowKeys[rkNumber1 + k])
                    return OwnTextFor(write.Value, read[r].NumberTexts[k], Table.Rows[r].Digits);
        }
        return write.Value;
    }

    // Only what a condition says: a row for every 組 writes none of them.
    void AddKumiWrites(std::string_view section, const TPrizeRow& row)
    {
        if (!row.Kumi.Letters.empty())
            Rows.push_back({section, RowKeys[rkKumiLetters], row.Kumi.Letters});
        if (row.Kumi.LastDigit >= 0)
            Rows.push_back({section, RowKeys[rkKumiEnding], Texts.emplace_back(std::to_string(row.Kumi.LastDigit))});
        for (std::size_t k = 0; k < row.Kumi.PerNumber.size(); ++k) {
            if (!row.Kumi.PerNumber[k].empty())
                Rows.push_back({section, RowKeys[rkKumi1 + k], row.Kumi.PerNumber[k]});
        }
    }
    void AddDateWrites(std::string_view section, const TPrizeTable& table)
    {
        if (table.DrawDate)
            Rows.push_back({section, RowKeys[rkDrawDate], Texts.emplace_back(IsoDate(*table.DrawDate))});
        if (table.Exchange) {
            Rows.push_back({section, RowKeys[rkExchangeFrom], Texts.emplace_back(IsoDate(table.Exchange->First))});
            Rows.push_back({section, RowKeys[rkExchangeTo], Texts.emplace_back(IsoDate(table.Exchange->Last))});
        }
    }

    // Whether row `r` (from 0) has a write of `key`.
    bool Writes(std::size_t r, std::string_view key) const
    {
        return r < RowCount() && std::any_of(Rows.begin(), Rows.end(), [&](const TIniWrite& write) {
                   return write.Section == Sections[r] && write.Key == key;
               });
    }

    const TPrizeTable& Table;
    const TWinningNumbers Numbers;
    const std::array<TIniWrite, SlotCount> Nine;
    std::vector<std::string> Sections;
    std::vector<std::string> Texts;  // Digits, Count and the ending of each row, the dates
    std::vector<TIniWrite> Rows;
    bool KeepInvalid;
};

}  // namespace

TPrizeTableSavePlan PlanPrizeTableSave(const std::string& path, const TPrizeTable& table,
                                       TInvalidPrizeSections invalid)
{
    TPrizeTableSavePlan plan;
    if (PrizeTableError(table)) {
        plan.Fault = TStoreFault::InvalidTable;
        return plan;
    }
    const TFileBytes file = FileBytesAt(path);
    if (file.Status != TReadStatus::Read && file.Status != TReadStatus::Missing)
        return plan;  // the save itself names the cause
    plan.FileBytes = file.Bytes;
    plan.FileFound = file.Status == TReadStatus::Read;
    const TTableWrites writes(table, invalid);
    if (writes.KeepsSectionsOf(file.Bytes))
        return plan;  // they stay as they were read, not as rows
    TStoreFault fault = TStoreFault::None;
    if (const auto saved = writes.Apply(file.Bytes, fault))
        plan.RowsReadOtherwise = writes.RowsReadOtherwise(*saved);
    return plan;
}

TStoreFault StorePrizeTableOver(const std::string& path, const TPrizeTable& table,
                                std::optional<std::string_view> askedAbout, std::string* refusedField,
                                TInvalidPrizeSections invalid, std::string* written)
{
    if (PrizeTableError(table))
        return TStoreFault::InvalidTable;
    const TTableWrites writes(table, invalid);
    TIniWrite refused;
    std::optional<std::string> result;
    const TStoreFault stored =
        ChangeIniFile(path, [&](std::string_view fileBytes, TStoreFault& fault) -> std::optional<std::string> {
            if (askedAbout && fileBytes != *askedAbout) {
                fault = TStoreFault::FileChanged;
                return std::nullopt;
            }
            result = writes.Apply(fileBytes, fault, &refused);
            return result;
        });
    if (written && stored == TStoreFault::None && result)
        *written = std::move(*result);
    if (refusedField && stored == TStoreFault::NotInFileEncoding && !refused.Key.empty())
        *refusedField = "[" + std::string(refused.Section) + "] " + std::string(refused.Key);
    return stored;
}

bool FileChangedSince(const TPrizeTableSavePlan& plan, const std::optional<std::string>& known)
{
    return plan.FileFound && (!known || plan.FileBytes != *known);
}

TStoreFault StorePrizeTable(const std::string& path, const TPrizeTable& table)
{
    return StorePrizeTableOver(path, table, std::nullopt, nullptr);
}

bool SavePrizeTable(const std::string& path, const TPrizeTable& table)
{
    return StorePrizeTable(path, table) == TStoreFault::None;
}

bool HasDatExtension(std::string_view path)
{
    return EqualsIgnoringAsciiCase(ExtensionPart(path), ".dat");
}
