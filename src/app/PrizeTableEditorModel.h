#pragma once
// The table editor without its window: one line per prize with its name,
// digits, count of numbers and note as typed; what each line can do; where
// each came from; and accepting the lines into a table, or the first fault.

#include "core/PrizeTable.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The columns of a line, in the order the editor shows them.
enum TEditorColumn : std::size_t { colName, colDigits, colCount, colKumi, colNote };
inline constexpr std::size_t EditorColumnCount = 5;
inline constexpr std::size_t MaxKumiCellBytes = 64;  // six 組 of a letter and four digits, with commas

// The table's dates beside the lines: the draw's day and the exchange
// period's first and last, each "2025-01-21" (or 2025/1/21) or empty.
enum TEditorDate : std::size_t { dateDraw, dateFirst, dateLast };
inline constexpr std::size_t EditorDateCount = 3;

// A cell's text as CP932; `Whole` is false when what was typed had
// characters CP932 lacks (then `Bytes` is its lossy form, for a message).
struct TEditorText {
    std::string Bytes;
    bool Whole = true;
    std::string Refused{};  // UTF-8: the first character without a CP932 form; empty when Whole
    friend bool operator==(const TEditorText&, const TEditorText&) = default;
};

struct TEditorLine {
    std::array<TEditorText, EditorColumnCount> Cells;
    std::optional<std::size_t> Origin;  // the row of the edited table; none: added
};

// The lines accepted: the rows with empty numbers of their counts, their
// 組 conditions and the table's dates as the cells give them, and for each
// row the row of the edited table it came from (none: added).
struct TEditedTable {
    TPrizeTable Table;
    std::vector<std::optional<std::size_t>> Origins;
};

// The first thing that keeps the lines from being a table, with its message (CP932).
struct TEditorFault {
    std::size_t Line;
    TEditorColumn Column;
    std::string Message;
    std::optional<TEditorDate> Date = std::nullopt;  // a date's fault: Line and Column say nothing
};

class TPrizeTableEditorModel {
public:
    explicit TPrizeTableEditorModel(const TPrizeTable& table);

    const std::vector<TEditorLine>& Lines() const { return Items; }
    void SetText(std::size_t line, TEditorColumn column, TEditorText text);
    const TEditorText& DateText(TEditorDate date) const { return Dates[date]; }
    void SetDateText(TEditorDate date, TEditorText text);

    // What can be done with the line `line` (none: no line chosen).
    bool CanAdd() const;
    bool CanRemove(std::optional<std::size_t> line) const;
    bool CanMove(std::optional<std::size_t> line, int step) const;  // -1 up, +1 down

    // Each gives the line to choose afterwards; nothing happens where it cannot.
    std::size_t Add();
    std::size_t Remove(std::size_t line);
    std::size_t Move(std::size_t line, int step);

    std::variant<TEditedTable, TEditorFault> Accept() const;

    // The numbers of the table edited that `edited` would throw away (in a
    // row removed, or past a row's new count), as "５等 84", in table order;
    // empty ones do not count.
    std::vector<std::string> DroppedNumbers(const TEditedTable& edited) const;

private:
    std::vector<TEditorLine> Items;
    std::array<TEditorText, EditorDateCount> Dates;
    // "<date's name>「<its text>" and the rest of the message.
    TEditorFault DateFault(TEditorDate date, const std::string& rest) const;
    // The table edited: its numbers, for DroppedNumbers.
    TPrizeTable Edited;
};

// The question before numbers are thrown away (CP932), naming them; the
// answer Yes goes on. Empty when nothing goes.
std::string DroppedNumbersQuestion(const std::vector<std::string>& dropped);
// Whether a cell may hold `cp932` while it is being typed in: 桁数 and
// 番号の数 one digit of their range, a name and a note no longer than a
// table takes. Both editors refuse a key or a paste that would make any
// other text, as the main window's fields do; what is left (an empty cell,
// a character without a CP932 form) is named at OK.
bool EditorCellTakes(TEditorColumn column, std::string_view cp932);

// The window's texts, CP932.
std::string EditorCaption();                        // 等級の編集
std::string EditorListName();                       // 等級の一覧: the table's accessible name
std::string EditorColumnTitle(TEditorColumn column);  // "桁数 (1～6)"
std::string EditorDateCaption(TEditorDate date);      // "抽せん日(&T):", with its accelerator
enum class TEditorButton { Add, Remove, Up, Down, Ok, Cancel };
std::string EditorButtonCaption(TEditorButton button);  // with its "&" accelerator
// "<column> <line from 1>": a cell's accessible name.
std::string EditorCellName(std::size_t line, TEditorColumn column);
