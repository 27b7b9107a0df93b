#pragma once
// The table editor "等級の編集": one line per prize (name, digits, count of
// numbers, note), lines added, removed and moved, and the table accepted or
// its first fault shown at its cell. Modal to the main window; made for each
// showing. What it may do and accept is the application layer's model.

#include "win32/Accessibility.h"
#include "app/PrizeTableEditorModel.h"
#include "app/Prompts.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class TPrizeTableEditor {
public:
    TPrizeTableEditor(TPrompts& prompts, const TPrizeTable& table, HWND owner, const TAccessibility& accessible);
    ~TPrizeTableEditor();
    TPrizeTableEditor(const TPrizeTableEditor&) = delete;
    TPrizeTableEditor& operator=(const TPrizeTableEditor&) = delete;

    HWND Handle() const { return Window; }
    // The dialog's loop until OK with a valid table or キャンセル; the table
    // accepted, or none.
    std::optional<TEditedTable> ShowModal();

    // The cell of a line (from 0) and column; null past the lines.
    HWND Cell(std::size_t line, TEditorColumn column) const;
    HWND Button(TEditorButton button) const;
    // The field of the draw's day or an end of the exchange period.
    HWND DateField(TEditorDate date) const { return Dates[date]; }
    const TPrizeTableEditorModel& Model() const { return Lines; }

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Build();
    // The cells show the model's lines; `chosen` gets the focus.
    void ShowLines(std::optional<std::size_t> chosen);
    void UpdateButtons();
    void ButtonClick(TEditorButton button);
    void Accept();
    void CellChanged(std::size_t line, TEditorColumn column);

    TPrompts& Prompts;
    TPrizeTableEditorModel Lines;
    HWND Owner;
    const TAccessibility& Accessible;
    HWND Window = nullptr;
    HFONT Font = nullptr;
    HBRUSH ChosenBrush = nullptr;  // the background of the chosen line's cells
    UINT Dpi = 96;  // the one laid out for
    std::vector<std::array<HWND, EditorColumnCount>> Cells;  // one row per possible line
    std::vector<std::array<std::wstring, EditorColumnCount>> Taken;  // each cell's text as last taken
    std::array<HWND, 6> Buttons{};
    std::array<HWND, EditorDateCount> Dates{};
    std::optional<std::size_t> Chosen;  // the line of the focused cell
    std::optional<TEditedTable> Result;
    bool Closed = false;
    bool Showing = false;  // the cells are being filled: no change is the user's
};
