/*
 * Builds prize tables, tells whether one is well formed and marks a postcard number against its
 * rows. PrizeTableFault finds the first bad row and PrizeTableError words it; a table has to pass
 * before it goes to CheckPrizeTable, which uses each row's digit count unchecked. TableOf2004
 * groups the nine slots into rows, and Has2004Shape and NineSlotsOf take that grouping as their
 * pattern, so a change to the slots or to the default names reaches all three.
 */
#include "core/PrizeTable.h"

#include "core/NumberCheck.h"

namespace {

constexpr std::string_view Tou = "\x93\x99";                  // 等
constexpr std::string_view WholeNumberOpen = "(\x81\x40 ";    // "(　 ": all six digits
constexpr std::string_view LastDigitsOpen = "(\x89\xBA";      // "(下"
constexpr std::string_view DigitsClose = "\x8C\x85):";        // "桁):"
constexpr std::string_view Gyoume = "\x8D\x73\x96\xDA";             // 行目
constexpr std::string_view OfTheRow = "\x82\xCC\x93\x99\x8B\x89: ";  // の等級: 

// 等級がありません。
constexpr std::string_view NoRows =
    "\x93\x99\x8B\x89\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// 等級は８つまでです。
constexpr std::string_view TooManyRows =
    "\x93\x99\x8B\x89\x82\xCD\x82\x57\x82\xC2\x82\xDC\x82\xC5\x82\xC5\x82\xB7\x81\x42";
// 名前は１～１６バイト（全角で８文字）にしてください。
constexpr std::string_view BadName =
    "\x96\xBC\x91\x4F\x82\xCD\x82\x50\x81\x60\x82\x50\x82\x55\x83\x6F\x83\x43\x83\x67\x81\x69"
    "\x91\x53\x8A\x70\x82\xC5\x82\x57\x95\xB6\x8E\x9A\x81\x6A\x82\xC9\x82\xB5\x82\xC4\x82\xAD"
    "\x82\xBE\x82\xB3\x82\xA2\x81\x42";
// 桁数は１～６にしてください。
constexpr std::string_view BadDigits =
    "\x8C\x85\x90\x94\x82\xCD\x82\x50\x81\x60\x82\x55\x82\xC9\x82\xB5\x82\xC4\x82\xAD\x82\xBE"
    "\x82\xB3\x82\xA2\x81\x42";
// 番号の数は１～６にしてください。
constexpr std::string_view BadCount =
    "\x94\xD4\x8D\x86\x82\xCC\x90\x94\x82\xCD\x82\x50\x81\x60\x82\x55\x82\xC9\x82\xB5\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42";
// 備考は２００バイト（全角で１００文字）までにしてください。
constexpr std::string_view LongNote =
    "\x94\xF5\x8D\x6C\x82\xCD\x82\x51\x82\x4F\x82\x4F\x83\x6F\x83\x43\x83\x67\x81\x69\x91\x53"
    "\x8A\x70\x82\xC5\x82\x50\x82\x4F\x82\x4F\x95\xB6\x8E\x9A\x81\x6A\x82\xDC\x82\xC5\x82\xC9"
    "\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42";

// 組の条件が正しくありません。
constexpr std::string_view BadKumi =
    "\x91\x67\x82\xCC\x8F\xF0\x8C\x8F\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";

static_assert(MaxPrizeRows == 8 && MaxPrizeDigits == 6 && MaxRowNumbers == 6 &&
                  MaxPrizeNameBytes == 16 && MaxPrizeNoteBytes == 200,
              "the texts above name the limits");

TPrizeRow EmptyRow(std::size_t rowNumber, int digits, std::size_t count)
{
    return {DefaultPrizeName(rowNumber), digits, std::vector<std::string>(count), {}};
}

struct TRowProblem {
    std::string_view Text;
    TPrizeRowPart Part;
};

// What is wrong with one row; none when nothing is.
std::optional<TRowProblem> RowProblem(const TPrizeRow& row)
{
    // The first problem found is the one reported, so the order of these tests decides what the
    // user is told.
    if (row.Name.empty() || row.Name.size() > MaxPrizeNameBytes)
        return TRowProblem{BadName, TPrizeRowPart::Name};
    if (row.Digits < 1 || row.Digits > MaxPrizeDigits)
        return TRowProblem{BadDigits, TPrizeRowPart::Digits};
    if (row.Numbers.empty() || row.Numbers.size() > MaxRowNumbers)
        return TRowProblem{BadCount, TPrizeRowPart::Count};
    if (row.Note.size() > MaxPrizeNoteBytes)
        return TRowProblem{LongNote, TPrizeRowPart::Note};
    // The condition is tested against the number count, so the count has to be checked before it.
    // A fault is reported under Note, as TPrizeRowPart has no value for the 組.
    if (!IsValidKumiCondition(row.Kumi, row.Numbers.size()))
        return TRowProblem{BadKumi, TPrizeRowPart::Note};
    return std::nullopt;
}

}  // namespace

std::string FullWidthNumber(std::size_t number)
{
    // "０" is 82 4F; the other full-width digits follow it.
    std::string digits;
    // Runs at least once, so 0 gives "０" rather than an empty text. Digits come out last first and
    // go in at the front: 12 puts in 82 51, then 82 50 before it.
    do {
        digits.insert(0, {'\x82', static_cast<char>(0x4F + number % 10)});
        number /= 10;
    } while (number > 0);
    return digits;
}

std::string DefaultPrizeName(std::size_t rowNumber)
{
    return FullWidthNumber(rowNumber) + std::string(Tou);
}

std::string RowOrdinal(std::size_t rowNumber)
{
    return FullWidthNumber(rowNumber) + std::string(Gyoume);
}

TPrizeTable TableOf2004(const TWinningNumbers& numbers)
{
    // The slots run prize by prize, so a new prize starts a new row.
    TPrizeTable table;
    std::vector<TPrizeRow>& rows = table.Rows;
    for (std::size_t i = 0; i < SlotCount; ++i) {
        const TPrizeSlot& slot = PrizeSlots[i];
        // Relies on prizes going up from 1 without a gap: the second slot, again prize 1, finds
        // one row and joins it; the third, prize 2, finds one row and opens the next. The rows end
        // up with 2, 1, 2, 1 and 3 numbers.
        if (rows.size() < static_cast<std::size_t>(slot.Prize))
            rows.push_back(EmptyRow(static_cast<std::size_t>(slot.Prize), slot.Width, 0));
        rows.back().Numbers.push_back(numbers[i]);
    }
    return table;
}

bool Has2004Shape(const TPrizeTable& table)
{
    // Built once, from empty numbers, since the texts of the numbers are not compared. A note or a
    // 組 condition rules the shape out, because the nine slots have no place for either; the draw
    // date and exchange period are not looked at.
    static const std::vector<TPrizeRow> shape = TableOf2004({}).Rows;
    if (table.Rows.size() != shape.size())
        return false;
    for (std::size_t r = 0; r < shape.size(); ++r) {
        const TPrizeRow& row = table.Rows[r];
        if (row.Name != shape[r].Name || row.Digits != shape[r].Digits ||
            row.Numbers.size() != shape[r].Numbers.size() || !row.Note.empty() || !row.Kumi.IsAny())
            return false;
    }
    return true;
}

std::optional<TWinningNumbers> NineSlotsOf(const TPrizeTable& table)
{
    if (!Has2004Shape(table))
        return std::nullopt;
    TWinningNumbers numbers;
    std::size_t slot = 0;
    for (const TPrizeRow& row : table.Rows) {
        // The shape test fixes the count at nine numbers in all, so `slot` stays within the array,
        // and going row by row restores the slot order.
        for (const std::string& number : row.Numbers)
            numbers[slot++] = number;
    }
    return numbers;
}

bool HasEmptyNumber(const TPrizeTable& table)
{
    const bool shape2004 = Has2004Shape(table);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t k = 0; k < table.Rows[r].Numbers.size(); ++k)
            if (table.Rows[r].Numbers[k].empty() && !(shape2004 && r == 0 && k == 1))
                return true;
    return false;
}

std::optional<TPrizeTableFault> PrizeTableFault(const TPrizeTable& table)
{
    const std::vector<TPrizeRow>& rows = table.Rows;
    if (rows.empty())
        return TPrizeTableFault{0, std::string(NoRows)};
    // Looks at eight rows at most, so a bad row among them is reported before the surplus: nine
    // rows with a bad third give index 2, and index 8 once that row is mended.
    for (std::size_t r = 0; r < rows.size() && r < MaxPrizeRows; ++r) {
        if (const auto problem = RowProblem(rows[r]))
            return TPrizeTableFault{r, std::string(problem->Text), problem->Part};
    }
    if (rows.size() > MaxPrizeRows)
        return TPrizeTableFault{MaxPrizeRows, std::string(TooManyRows)};
    return std::nullopt;
}

std::optional<std::string> PrizeTableError(const TPrizeTable& table)
{
    auto fault = PrizeTableFault(table);
    if (!fault)
        return std::nullopt;
    // An empty table has no row to name, so its text stands alone. Otherwise the index from 0
    // becomes a count from 1; a row too many is named as row 9.
    if (table.Rows.empty())
        return std::move(fault->Problem);
    return RowOrdinal(fault->Row + 1) + std::string(OfTheRow) + fault->Problem;
}

std::string RowCaption(const TPrizeRow& row)
{
    // A negative count would wrap to a huge unsigned number, so it is captioned as ０ instead.
    const std::size_t digits = row.Digits > 0 ? static_cast<std::size_t>(row.Digits) : 0;
    const std::string_view open = row.Digits == MaxPrizeDigits ? WholeNumberOpen : LastDigitsOpen;
    return row.Name + std::string(open) + FullWidthNumber(digits) + std::string(DigitsClose);
}

TTableCheckResult CheckPrizeTable(const TCardNumber& number, TPrizeTable& table)
{
    // For a table that PrizeTableError takes: every row's Digits is 1 to 6.
    const std::string_view entry = number.Digits;
    TTableCheckResult result{};
    result.AnyMatched = false;
    result.Marks.reserve(table.Rows.size());
    for (TPrizeRow& row : table.Rows) {
        const auto width = static_cast<std::size_t>(row.Digits);
        std::vector<TSlotMark>& marks = result.Marks.emplace_back(row.Numbers.size(), smMiss);
        for (std::size_t k = 0; k < row.Numbers.size(); ++k) {
            std::string& winning = row.Numbers[k];
            // Changes the caller's table: at width 4, "123" becomes "0123" and "12345" becomes
            // "2345".
            NormaliseNumber(winning, width);
            const TSlotMark digits = MarkOfNumber(entry, winning, width);
            const TKumiFit fit = digits == smMiss ? TKumiFit::Fits : KumiFit(row.Kumi, k, number.Group);
            marks[k] = MarkUnderKumi(digits, fit);
            // Goes by the mark after the 組 has been weighed, so smNearMiss does not count as a
            // match.
            result.AnyMatched = result.AnyMatched || marks[k] == smHit || marks[k] == smPossible;
            // Text is added for a smHit of the digits, not for smPossible, with a full-width space
            // between several. The Fails text reads the card's 組, so it counts on KumiFit giving
            // Fails only for a card that has one.
            if (digits == smHit && fit != TKumiFit::Fits) {
                if (!result.KumiNote.empty())
                    result.KumiNote += "\x81\x40";  // 　
                result.KumiNote += fit == TKumiFit::Fails ? KumiMissText(row.Name, row.Kumi, k, *number.Group)
                                                          : KumiAskText(row.Name, row.Kumi, k);
                result.KumiAsked = result.KumiAsked || fit == TKumiFit::Unknown;
            }
        }
    }
    return result;
}

std::vector<TPrizeTemplate> PrizeTemplates()
{
    // The draws since 2014: one first and one second prize, two or three thirds.
    auto recent = [](int firstDigits, std::size_t thirds) {
        return TPrizeTable{{EmptyRow(1, firstDigits, 1), EmptyRow(2, 4, 1), EmptyRow(3, 2, thirds)}};
    };
    // A label is split in two where a digit follows a hex escape: \x60 directly before 2015 would
    // be read as one long escape.
    return {
        {"2004\x94\x4E(&1)", TableOf2004({})},                        // 2004年(&1)
        {"2014\x81\x60" "2015\x94\x4E(&2)", recent(5, 2)},           // 2014～2015年(&2)
        {"2016\x81\x60" "2018\x94\x4E(&3)", recent(6, 2)},           // 2016～2018年(&3)
        {"2019\x94\x4E\x88\xC8\x8D\x7E(&4)", recent(6, 3)},          // 2019年以降(&4)
    };
}
