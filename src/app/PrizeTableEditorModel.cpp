/*
 * Keeps the prize editor's lines and dates as typed texts and turns them into a prize table on
 * Accept. The constructor fills the texts from the table, the setters store them unchecked, and
 * Add, Remove and Move change the lines while the Origin of a line travels with it. Accept reads
 * the dates, then line by line the cells, then tests the whole table against the core's limits,
 * and returns the first fault with its place and message. With an accepted table, DroppedNumbers
 * uses the origins to find the winning numbers that would lose their field, and
 * DroppedNumbersQuestion words the warning.
 */
#include "app/PrizeTableEditorModel.h"

#include "app/CitedText.h"
#include "app/PrizeGridLayout.h"
#include "store/IniFile.h"
#include "store/TextCodec.h"
#include "core/WholeNumber.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Written here as UTF-8 to be readable; every one has a CP932 form.
struct TColumnText {
    std::string_view Title;
    std::string_view What;  // as a message names it: "３行目の<What>..."
    int Most;               // a number column's largest value; 0: a text column
};

// Indexed by TEditorColumn, so the entries must follow the order of that enum. Most also decides
// whether a column counts as a number column.
constexpr std::array<TColumnText, EditorColumnCount> ColumnTexts{{
    {"等級", "等級名", 0},
    {"桁数", "桁数", MaxPrizeDigits},
    {"番号の数", "番号の数", static_cast<int>(MaxRowNumbers)},
    {"組", "組", 0},
    {"備考 (条件など)", "備考", 0},
}};

struct TDateText {
    std::string_view Caption;
    std::string_view What;
};

// Indexed by TEditorDate, in the order of that enum.
constexpr std::array<TDateText, EditorDateCount> DateTexts{{
    {"抽せん日(&T):", "抽せん日"},
    {"引換期間(&P):", "引換期間の初日"},
    {"～(&Q)", "引換期間の最終日"},
}};

// "2025-01-21", "2025/1/21": the day; none for anything else or a day that does not exist.
std::optional<TCalendarDate> ParseEditorDate(std::string_view text)
{
    // Filled in the order year, month, day, with a separator moving on to the next part:
    // "2025/1/21" ends as {2025, 1, 21} with part at 2. The two separators may be mixed.
    std::array<int, 3> parts{};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // At most four digits for the year and two for the others, which also keeps the int
            // from overflowing.
            if (++digits > (part == 0 ? 4u : 2u))
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else if ((c == '-' || c == '/') && digits > 0 && part < 2) {
            ++part;
            // Starting the count again makes the test above refuse an empty part, as in "2025--1".
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    const TCalendarDate date{parts[0], parts[1], parts[2]};
    // digits is 0 here for "2025-1-", where the third part was begun but not filled.
    if (part != 2 || digits == 0 || !IsValidDate(date))
        return std::nullopt;
    return date;
}

constexpr bool IsNumberColumn(TEditorColumn column)
{
    return ColumnTexts[column].Most > 0;
}

// "３行目の桁数"
std::string LineColumnWords(std::size_t line, TEditorColumn column)
{
    return RowOrdinal(line + 1) + Utf8ToCp932Lossy("の") + Utf8ToCp932Lossy(ColumnTexts[column].What);
}

// Quotes the cell and picks one of two endings. The character is named when the text is not Whole
// and Refused holds it; otherwise, as for a Whole text that IsStorableIniValue turns down, the
// general wording is used.
TEditorFault UnstorableText(std::size_t line, TEditorColumn column, const TEditorText& text)
{
    return {line, column,
            LineColumnWords(line, column) + Utf8ToCp932Lossy("「") + CitedText(text.Bytes) +
                Utf8ToCp932Lossy(text.Refused.empty() || text.Whole
                                     ? "」には、ファイルに保存できない文字か改行があります。"
                                     // The character itself has no CP932 form: it is told by its code.
                                     : "」には、ファイルに保存できない文字 " + CodePointName(text.Refused) + " があります。")};
}

TEditorFault NotInRange(std::size_t line, TEditorColumn column)
{
    const auto most = static_cast<std::size_t>(ColumnTexts[column].Most);
    return {line, column,
            LineColumnWords(line, column) + Utf8ToCp932Lossy("は１～") + FullWidthNumber(most) +
                Utf8ToCp932Lossy("の数にしてください。")};
}

// Blanks around a number are no part of it, as a user types it. A
// full-width space at the end is taken for one even as the trail of another
// character: what is left is no number then either, since no trail byte is a digit.
std::string_view Trimmed(std::string_view text)
{
    constexpr std::array<std::string_view, 7> Blanks{" ", "\t", "\r", "\n", "\v", "\f", "\x81\x40"};
    // Passes repeat until one cuts nothing, because kinds of blanks may alternate: for " \t 5" the
    // first pass takes the space and the tab, the second the other space, and the third ends the
    // loop. The result views the caller's bytes, so these must outlive it.
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string_view blank : Blanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                cut = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                cut = true;
            }
        }
    }
    return text;
}

// The line carries how many numbers the row has, not the numbers themselves. `origin`, the row's
// index in the table being edited, is what later leads back to them; a row made by Add has none.
TEditorLine LineOf(const TPrizeRow& row, std::optional<std::size_t> origin)
{
    TEditorLine line;
    line.Cells[colName].Bytes = row.Name;
    line.Cells[colDigits].Bytes = std::to_string(row.Digits);
    line.Cells[colCount].Bytes = std::to_string(row.Numbers.size());
    line.Cells[colNote].Bytes = row.Note;
    line.Cells[colKumi].Bytes = KumiConditionCell(row.Kumi);
    line.Origin = origin;
    return line;
}

// A fault of the table's rows as a whole has no column of its own and is shown at the name, like a
// fault of the name.
TEditorColumn ColumnOf(TPrizeRowPart part)
{
    switch (part) {
    case TPrizeRowPart::Digits: return colDigits;
    case TPrizeRowPart::Count: return colCount;
    case TPrizeRowPart::Note: return colNote;
    case TPrizeRowPart::Name:
    case TPrizeRowPart::Rows: break;
    }
    return colName;
}

}  // namespace

// A date the table lacks leaves its text empty, which Accept reads as no date.
TPrizeTableEditorModel::TPrizeTableEditorModel(const TPrizeTable& table) : Edited(table)
{
    for (std::size_t row = 0; row < table.Rows.size(); ++row)
        Items.push_back(LineOf(table.Rows[row], row));
    if (table.DrawDate)
        Dates[dateDraw].Bytes = IsoDate(*table.DrawDate);
    if (table.Exchange) {
        Dates[dateFirst].Bytes = IsoDate(table.Exchange->First);
        Dates[dateLast].Bytes = IsoDate(table.Exchange->Last);
    }
}

void TPrizeTableEditorModel::SetDateText(TEditorDate date, TEditorText text)
{
    if (date < EditorDateCount)
        Dates[date] = std::move(text);
}

// Stores the text whatever it says; its contents are judged in Accept. An index out of range is
// ignored.
void TPrizeTableEditorModel::SetText(std::size_t line, TEditorColumn column, TEditorText text)
{
    if (line < Items.size() && column < EditorColumnCount)
        Items[line].Cells[column] = std::move(text);
}

bool TPrizeTableEditorModel::CanAdd() const
{
    return Items.size() < MaxPrizeRows;
}

bool TPrizeTableEditorModel::CanRemove(std::optional<std::size_t> line) const
{
    // A table keeps at least one prize.
    return line && *line < Items.size() && Items.size() > 1;
}

bool TPrizeTableEditorModel::CanMove(std::optional<std::size_t> line, int step) const
{
    if (!line || *line >= Items.size() || (step != -1 && step != 1))
        return false;
    return step < 0 ? *line > 0 : *line + 1 < Items.size();
}

// Returns the new line's index, or the last line's when the table is full. The new row has one
// empty number and no origin, so no shown number is carried into it.
std::size_t TPrizeTableEditorModel::Add()
{
    if (!CanAdd())
        return Items.size() - 1;
    TPrizeRow row;
    row.Name = DefaultPrizeName(Items.size() + 1);
    row.Numbers.resize(1);
    Items.push_back(LineOf(row, std::nullopt));
    return Items.size() - 1;
}

// Returns the line that now stands in the removed one's place, or the new last line: of four
// lines, removing index 1 returns 1 and removing index 3 returns 2. A refused removal changes
// nothing.
std::size_t TPrizeTableEditorModel::Remove(std::size_t line)
{
    if (!CanRemove(line))
        return std::min(line, Items.size() - 1);
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(line));
    return std::min(line, Items.size() - 1);
}

std::size_t TPrizeTableEditorModel::Move(std::size_t line, int step)
{
    if (!CanMove(line, step))
        return line;
    const std::size_t other = step < 0 ? line - 1 : line + 1;
    // Whole lines are swapped, Origin included, so a prize's winning numbers follow it to its new
    // place.
    std::swap(Items[line], Items[other]);
    return other;
}

// Changes none of the typed texts, so after a fault the user's input still stands as it was.
std::variant<TEditedTable, TEditorFault> TPrizeTableEditorModel::Accept() const
{
    TEditedTable edited;
    std::array<std::optional<TCalendarDate>, EditorDateCount> dates;
    for (std::size_t d = 0; d < EditorDateCount; ++d) {
        const std::string_view text = Trimmed(Dates[d].Bytes);
        if (text.empty())
            continue;
        // An empty text was passed over above as no date; from here, a text that is not Whole or
        // not a date is a fault.
        dates[d] = Dates[d].Whole ? ParseEditorDate(text) : std::nullopt;
        if (!dates[d])
            return DateFault(static_cast<TEditorDate>(d),
                             Utf8ToCp932Lossy("」は日付として読めません。2025-01-21 のように書いてください。"));
    }
    edited.Table.DrawDate = dates[dateDraw];
    // Exactly one end of the period is given: the fault points at the missing one. Past this test
    // both ends are there or neither, so testing the first is enough below.
    if (dates[dateFirst].has_value() != dates[dateLast].has_value())
        return DateFault(dates[dateFirst] ? dateLast : dateFirst,
                         Utf8ToCp932Lossy("」: 引換期間は初日と最終日の両方を書いてください。"));
    if (dates[dateFirst]) {
        // Equal days pass, giving a period of one day.
        if (*dates[dateLast] < *dates[dateFirst])
            return DateFault(dateLast, Utf8ToCp932Lossy("」: 引換期間の最終日が初日より前です。"));
        edited.Table.Exchange = TExchangePeriod{*dates[dateFirst], *dates[dateLast]};
    }
    for (std::size_t line = 0; line < Items.size(); ++line) {
        const TEditorLine& item = Items[line];
        TPrizeRow& row = edited.Table.Rows.emplace_back();
        for (const TEditorColumn column : {colName, colNote}) {
            const TEditorText& text = item.Cells[column];
            // Name and note are kept with the blanks they were typed with; the number cells below
            // are trimmed.
            if (!text.Whole || !IsStorableIniValue(text.Bytes))
                return UnstorableText(line, column, text);
            (column == colName ? row.Name : row.Note) = text.Bytes;
        }
        std::array<int, EditorColumnCount> numbers{};
        for (const TEditorColumn column : {colDigits, colCount}) {
            const TEditorText& text = item.Cells[column];
            const auto number = text.Whole ? ParseWholeNumber(Trimmed(text.Bytes), TNumberForm::Digits) : std::nullopt;
            // This catches texts that are no number. One that parses but lies outside the limits
            // passes here and gets the same message from PrizeTableFault's result below.
            if (!number)
                return NotInRange(line, column);
            numbers[column] = *number;
        }
        row.Digits = numbers[colDigits];
        // One number more than a row may hold is enough for the limits to refuse it.
        row.Numbers.resize(std::min<std::size_t>(static_cast<std::size_t>(numbers[colCount]), MaxRowNumbers + 1));
        const TEditorText& kumi = item.Cells[colKumi];
        // The cell's bytes go to the parser untrimmed.
        const auto condition = kumi.Whole ? ParseKumiConditionCell(kumi.Bytes) : std::nullopt;
        if (!condition)
            return TEditorFault{line, colKumi,
                                LineColumnWords(line, colKumi) + Utf8ToCp932Lossy("「") + CitedText(kumi.Bytes)
                                    + Utf8ToCp932Lossy("」は組の条件として読めません。「C組」「末尾3」「B1246組、－」のように書いてください。")};
        row.Kumi = *condition;
        // Numbers past the 組 listed are for any 組; 組 past the numbers go with them.
        if (!row.Kumi.PerNumber.empty())
            row.Kumi.PerNumber.resize(row.Numbers.size());
        // One origin is added per row, in step with Rows, because ReshapedFieldSources pairs the
        // two by index.
        edited.Origins.push_back(item.Origin);
    }
    // The limits are the core's: a number out of them is named as one not
    // in range, any other fault in the core's words.
    if (const auto fault = PrizeTableFault(edited.Table)) {
        // Rows were built in line order, so the fault's row is also the editor's line.
        const TEditorColumn column = ColumnOf(fault->Part);
        if (IsNumberColumn(column))
            return NotInRange(fault->Row, column);
        // The dereference relies on PrizeTableError having a text whenever PrizeTableFault reports
        // a fault for the same table.
        return TEditorFault{fault->Row, column, *PrizeTableError(edited.Table)};
    }
    return edited;
}

// `rest` has to begin with the closing "」", since the opening one is written here. The line and
// column are placeholders; the date as last member tells the place.
TEditorFault TPrizeTableEditorModel::DateFault(TEditorDate date, const std::string& rest) const
{
    return {0, colName,
            Utf8ToCp932Lossy(DateTexts[date].What) + Utf8ToCp932Lossy("「") + CitedText(Dates[date].Bytes) + rest, date};
}

// `edited` must come from this model, as its origins index the rows of Edited. Cutting a row from
// 5 numbers to 3 reports its fourth and fifth; removing a row reports its filled numbers.
std::vector<std::string> TPrizeTableEditorModel::DroppedNumbers(const TEditedTable& edited) const
{
    // The fields of the reshaped table take over these; every other one goes.
    std::vector<std::size_t> counts;
    // One flag for each number of Edited, false until a field of the new shape takes that number
    // over.
    std::vector<std::vector<bool>> kept;
    for (const TPrizeRow& row : Edited.Rows) {
        counts.push_back(row.Numbers.size());
        kept.emplace_back(row.Numbers.size(), false);
    }
    for (const auto& sources : ReshapedFieldSources(edited.Table, edited.Origins, counts))
        for (const std::optional<TFieldSource>& source : sources)
            if (source && source->Row < kept.size() && source->Number < kept[source->Row].size())
                kept[source->Row][source->Number] = true;
    std::vector<std::string> dropped;
    for (std::size_t r = 0; r < Edited.Rows.size(); ++r)
        for (std::size_t k = 0; k < Edited.Rows[r].Numbers.size(); ++k)
            if (!kept[r][k] && !Edited.Rows[r].Numbers[k].empty())
                dropped.push_back(Edited.Rows[r].Name + ' ' + CitedText(Edited.Rows[r].Numbers[k]));
    return dropped;
}

std::string DroppedNumbersQuestion(const std::vector<std::string>& dropped)
{
    // With nothing dropped, the empty text means there is nothing to ask.
    if (dropped.empty())
        return {};
    std::string text = Utf8ToCp932Lossy("この等級の構成にすると、次の当せん番号が消えます。\r\n");
    for (const std::string& number : dropped)
        text += Utf8ToCp932Lossy("\u3000") + number + "\r\n";
    return text + Utf8ToCp932Lossy("よろしいですか？");
}

// Decides whether a cell may hold this text while it is being edited. It is looser than Accept: an
// empty number cell passes here, so that a digit can be deleted and retyped, yet Accept refuses
// it.
bool EditorCellTakes(TEditorColumn column, std::string_view cp932)
{
    const auto oneDigitUpTo = [&](int most) {
        // Comparing one character with '0' + most works for limits up to 9. With a limit of 6, "6"
        // passes while "7", "0" and "06" do not.
        return cp932.empty() || (cp932.size() == 1 && cp932[0] >= '1' && cp932[0] <= '0' + most);
    };
    switch (column) {
    case colName: return cp932.size() <= MaxPrizeNameBytes;
    case colDigits: return oneDigitUpTo(MaxPrizeDigits);
    case colCount: return oneDigitUpTo(static_cast<int>(MaxRowNumbers));
    case colNote: return cp932.size() <= MaxPrizeNoteBytes;
    case colKumi: return cp932.size() <= MaxKumiCellBytes;
    }
    return true;
}

std::string EditorCaption()
{
    return Utf8ToCp932Lossy("等級の編集");
}

std::string EditorListName()
{
    return Utf8ToCp932Lossy("等級の一覧");
}

std::string EditorColumnTitle(TEditorColumn column)
{
    const TColumnText& text = ColumnTexts[column];
    std::string title = Utf8ToCp932Lossy(text.Title);
    // Number columns show their range: a limit of 6 adds " (1～6)".
    if (text.Most > 0)
        title += Utf8ToCp932Lossy(" (1～") + std::to_string(text.Most) + ')';
    return title;
}

std::string EditorDateCaption(TEditorDate date)
{
    return Utf8ToCp932Lossy(DateTexts[date].Caption);
}

std::string EditorButtonCaption(TEditorButton button)
{
    std::string_view caption;
    switch (button) {
    case TEditorButton::Add: caption = "追加(&A)"; break;
    case TEditorButton::Remove: caption = "削除(&D)"; break;
    case TEditorButton::Up: caption = "上へ(&U)"; break;
    case TEditorButton::Down: caption = "下へ(&W)"; break;
    case TEditorButton::Ok: caption = "OK"; break;
    case TEditorButton::Cancel: caption = "キャンセル"; break;
    }
    return Utf8ToCp932Lossy(caption);
}

std::string EditorCellName(std::size_t line, TEditorColumn column)
{
    return Utf8ToCp932Lossy(ColumnTexts[column].What) + ' ' + std::to_string(line + 1);
}
