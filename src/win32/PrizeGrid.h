#pragma once
// The winning numbers of the table in use: per prize a label and one digit
// field per number, laid out by the grid rule, with the marks of the last
// check. The controls are children of the main window, inside its group box.

#include "win32/Accessibility.h"
#include "win32/DigitField.h"
#include "app/MainView.h"
#include "core/PrizeSlots.h"
#include "core/PrizeTable.h"
#include "win32/Win32Window.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class TPrizeGrid {
public:
    TPrizeGrid(HWND parent, const TAccessibility& accessible) : Parent(parent), Accessible(accessible) {}
    ~TPrizeGrid();
    TPrizeGrid(const TPrizeGrid&) = delete;
    TPrizeGrid& operator=(const TPrizeGrid&) = delete;

    // Labels and fields for the table, its numbers in them, every mark cleared.
    void SetTable(const TPrizeTable& table);
    // A new shape whose row r takes the texts of the current row origins[r]
    // (none: a new row), cut or filled with empty texts to its count.
    void Reshape(const TPrizeTable& shape, const TRowOrigins& origins);

    // The table with the fields' texts as its numbers, lossy as a check compares them.
    TPrizeTable Table() const;
    TStorableTable Storable() const;

    // The texts a check's normalisation changed (only those with a CP932
    // form: the others were compared as they convert), then the marks.
    void ShowCheck(const TPrizeTable& normalised, const TTableCheckResult& result);
    void SetAllMarks(TSlotMark mark);
    // A field's mark; none for a window that is no field of the grid.
    std::optional<TSlotMark> MarkOf(HWND field) const;
    // True when the window is one of the fields.
    bool SetMark(HWND field, TSlotMark mark);
    // The field of a window; null for none.
    TDigitField* FieldOf(HWND window) const;
    // Repaints the fields whose marks changed since they were last painted:
    // once, after a command that may clear and set them again.
    void RepaintMarks();
    // Every label and field named and described for a screen reader.
    void Describe() const;

    // Places the labels and fields for a group box whose client origin is
    // `box` (window pixels); gives the box's size in 96-dpi pixels.
    SIZE Place(POINT box, const TScale& scale, HFONT labelFont, HFONT fieldFont);

    std::size_t RowCount() const { return Rows.size(); }
    HWND Label(std::size_t row) const { return Rows[row].Label; }
    std::size_t NumberCount(std::size_t row) const { return Rows[row].Fields.size(); }
    TDigitField& Field(std::size_t row, std::size_t number) const { return *Rows[row].Fields[number]; }

private:
    struct TRow {
        TPrizeRow Shape;  // name, digits and note; its numbers are the fields' texts
        HWND Label = nullptr;
        HFONT NarrowFont = nullptr;  // the label's face narrowed to its room, if it needed it
        std::vector<std::unique_ptr<TDigitField>> Fields;
        std::vector<TSlotMark> Marks;
        std::vector<TSlotMark> Painted;  // the marks the fields were last repainted with
    };
    // What goes into a field: the program's bytes, else a text typed there.
    struct TContent {
        std::optional<std::string> Bytes;
        std::wstring Text;
    };

    void Build(const TPrizeTable& shape, const std::vector<std::vector<TContent>>& contents);
    static void FreeNarrowFont(TRow& row);
    void AddNoteTip(HWND label, const std::wstring& note);
    // The note's lines (NoteTipLines), as a tip shows them.
    static std::wstring NoteTip(const std::string& note);
    static std::string Description(const TRow& row, std::size_t number);

    HWND Parent;
    const TAccessibility& Accessible;
    std::vector<TRow> Rows;
    HWND Tips = nullptr;  // the notes' tips, made for the first note
};
