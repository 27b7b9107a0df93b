#pragma once
// The winning numbers of the table in use: per prize a label and one digit
// field per number, laid out by the grid rule, with the marks of the last
// check. The controls are children of the main window, inside its group box.
// It shows what the application layer's table (TShownTable) pushes.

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
#include <string>
#include <utility>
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

    // The program's bytes into a field.
    void SetFieldText(std::size_t row, std::size_t number, const std::string& bytes);
    // A field's mark and the note of the check that set it, painted by RepaintMarks.
    void SetMark(std::size_t row, std::size_t number, TSlotMark mark, const std::optional<std::string>& note);
    // A field's mark; none for a window that is no field of the grid.
    std::optional<TSlotMark> MarkOf(HWND field) const;
    // The row and number (from 0) of a field's window; none for another window.
    std::optional<std::pair<std::size_t, std::size_t>> PlaceOf(HWND window) const;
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
        std::vector<std::optional<std::string>> Notes;  // of the check that set the marks
        std::vector<bool> Unpainted;  // the mark or note changed since the field was painted
    };
    // What goes into a field: the program's bytes, else a text shown there.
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
