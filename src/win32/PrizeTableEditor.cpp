/*
 * Shows a model of prize lines as rows of edit cells and keeps the two in step. Typing goes from a
 * cell's EN_CHANGE through CellChanged into the model; a button changes the model first, and
 * ShowLines then fills the cells from it. Build has to come before ShowLines, since it creates the
 * controls the rest index. Chosen is the line the buttons act on, Taken the text a refused change
 * falls back to, and Showing marks text set by the program. Accept sets Result before Closed, so
 * ShowModal returns a table after OK and none after a cancel.
 */
#include "win32/PrizeTableEditor.h"

#include "win32/PrizeGrid.h"
#include "app/HostSeam.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr wchar_t ClassName[] = L"TavinkoTableEditor";
constexpr std::size_t MostLines = MaxPrizeRows;
// A cell: IdCell0 + line * EditorColumnCount + column; a date: IdDate0 + its TEditorDate, its caption IdDateCaption0 + it.
enum : int { IdTitle0 = 10, IdButton0 = 20, IdDateCaption0 = 40, IdDate0 = 50, IdCell0 = 100 };

// The columns at 96 dpi: left and width.
constexpr std::array<std::pair<int, int>, EditorColumnCount> Columns{
    {{8, 90}, {104, 80}, {190, 92}, {288, 110}, {404, 170}}};
// The dates' row under the lines: each caption's left and width, then its field's width.
constexpr std::array<std::array<int, 3>, EditorDateCount> DatePlaces{{{8, 60, 90}, {170, 70, 90}, {334, 24, 90}}};
// The row's height with its gap: the buttons start this far below the top of the date fields.
constexpr int DateRowHeight = 30;
constexpr int TitleTop = 8;
constexpr int FirstLineTop = 28;
// 4 more than CellHeight, the gap between two lines.
constexpr int LinePitch = 26;
constexpr int CellHeight = 22;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
// The last column ends at 404 + 170 = 574; 8 more give the same margin as on the left.
constexpr int ClientWidth = 582;
// The chosen line, the one 削除, 上へ and 下へ act on, as a list shows its selection.
constexpr COLORREF ChosenColour = RGB(0xCC, 0xE8, 0xFF);

// A button's place here is also its index in Buttons and its id less IdButton0. Build puts the
// first four on the left, and DM_GETDEFID counts on Ok being at 4.
constexpr std::array<TEditorButton, 6> ButtonOrder{TEditorButton::Add, TEditorButton::Remove, TEditorButton::Up,
                                                   TEditorButton::Down, TEditorButton::Ok, TEditorButton::Cancel};

int CellId(std::size_t line, std::size_t column)
{
    return IdCell0 + static_cast<int>(line * EditorColumnCount + column);
}

} // namespace

TPrizeTableEditor::TPrizeTableEditor(TPrompts& prompts, const TPrizeTable& table, HWND owner,
                                     const TAccessibility& accessible)
    : Prompts(prompts), Lines(table), Owner(owner), Accessible(accessible)
{
    const auto instance = GetModuleHandleW(nullptr);
    RegisterObjectClass(ClassName, &ObjectWindowProc<TPrizeTableEditor>);
    // Made without a size: Build gives it one when the window's DPI is known.
    Window = CreateWindowExW(WS_EX_DLGMODALFRAME, ClassName, WideOfCp932(EditorCaption()).c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr,
                             instance, this);
    Build();
    // An empty table has no line to choose, so no cell gets the focus.
    ShowLines(Lines.Lines().empty() ? std::nullopt : std::optional<std::size_t>(0));
}

TPrizeTableEditor::~TPrizeTableEditor()
{
    // The window goes first, because its controls still use the font and the brush.
    DestroyObjectWindow(Window);
    if (Font)
        DeleteObject(Font);
    if (ChosenBrush)
        DeleteObject(ChosenBrush);
}

// Creates every control once, at 96-dpi places scaled to the window's DPI. Dialog keys follow the
// order of creation, so Tab goes through the cells line by line, then the dates, then the buttons.
void TPrizeTableEditor::Build()
{
    Dpi = WindowDpi(Window);
    const TScale scale{Dpi};
    Font = MakeFont(scale, 12, L"MS UI Gothic");
    const auto instance = GetModuleHandleW(nullptr);
    // The rectangle is in 96-dpi pixels. Width and height are scaled as differences, so controls
    // of equal size stay equal wherever they stand.
    auto child = [&](int id, const wchar_t* kind, const std::wstring& text, DWORD style, RECT at, DWORD extended = 0) {
        HWND control = CreateWindowExW(extended, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, scale(at.left),
                                       scale(at.top), scale(at.right - at.left), scale(at.bottom - at.top), Window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        return control;
    };
    for (std::size_t column = 0; column < EditorColumnCount; ++column) {
        const auto [left, width] = Columns[column];
        child(IdTitle0 + static_cast<int>(column), L"STATIC",
              WideOfCp932(EditorColumnTitle(static_cast<TEditorColumn>(column))), SS_LEFTNOWORDWRAP | SS_NOPREFIX,
              {left, TitleTop, left + width, TitleTop + 14});
    }
    // Room for the most lines a table may have; those past the model's are hidden.
    for (std::size_t line = 0; line < MostLines; ++line) {
        // Cells and Taken grow together and share their indices. The reference holds for this pass
        // only: the next emplace_back may move the rows.
        std::array<HWND, EditorColumnCount>& row = Cells.emplace_back();
        Taken.emplace_back();
        const int top = FirstLineTop + LinePitch * static_cast<int>(line);
        for (std::size_t column = 0; column < EditorColumnCount; ++column) {
            const auto [left, width] = Columns[column];
            row[column] = child(CellId(line, column), L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL,
                                {left, top, left + width, top + CellHeight}, WS_EX_CLIENTEDGE);
            // The title above a column is a separate control, so each cell needs a name that tells
            // its line and column.
            Accessible.SetName(row[column], WideOfCp932(EditorCellName(line, static_cast<TEditorColumn>(column))));
        }
    }
    // Placed below the room for the most lines, so nothing has to move when a line is added or
    // removed.
    const int datesTop = FirstLineTop + LinePitch * static_cast<int>(MostLines) + 8;
    for (std::size_t d = 0; d < EditorDateCount; ++d) {
        const auto [left, captionWidth, fieldWidth] = DatePlaces[d];
        const auto which = static_cast<TEditorDate>(d);
        child(IdDateCaption0 + static_cast<int>(d), L"STATIC", WideOfCp932(EditorDateCaption(which)), SS_LEFTNOWORDWRAP,
              {left, datesTop + 4, left + captionWidth, datesTop + 18});
        // The field follows its caption directly: the first runs from 8 + 60 = 68 to 158, before
        // the next caption at 170.
        const int fieldLeft = left + captionWidth;
        Dates[d] = child(IdDate0 + static_cast<int>(d), L"EDIT", WideOfCp932(Lines.DateText(which).Bytes),
                         WS_TABSTOP | ES_AUTOHSCROLL, {fieldLeft, datesTop, fieldLeft + fieldWidth, datesTop + CellHeight},
                         WS_EX_CLIENTEDGE);
    }
    const int buttonsTop = datesTop + DateRowHeight;
    for (std::size_t i = 0; i < ButtonOrder.size(); ++i) {
        // 追加, 削除, 上へ, 下へ on the left; OK and キャンセル on the right.
        const int left = i < 4 ? 8 + static_cast<int>(i) * (ButtonWidth / 2 + 22)
                               : ClientWidth - 8 - (6 - static_cast<int>(i)) * (ButtonWidth + 6) + 6;
        const int width = i < 4 ? ButtonWidth / 2 + 16 : ButtonWidth;
        const DWORD style = ButtonOrder[i] == TEditorButton::Ok ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        Buttons[i] = child(IdButton0 + static_cast<int>(i), L"BUTTON", WideOfCp932(EditorButtonCaption(ButtonOrder[i])),
                           WS_TABSTOP | style, {left, buttonsTop, left + width, buttonsTop + ButtonHeight});
    }
    RECT outer{0, 0, scale(ClientWidth), scale(buttonsTop + ButtonHeight + 8)};
    // Grows the client area by the frame. The styles must be those the window was created with, or
    // the client area comes out in another size.
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    SetWindowPos(Window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shows focus rectangles and underlined access keys from the start, also when the dialog was
    // opened with the mouse.
    SendMessageW(Window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
}

// Bounded by the model's lines and not by Cells, which also holds the hidden rows.
HWND TPrizeTableEditor::Cell(std::size_t line, TEditorColumn column) const
{
    return line < Lines.Lines().size() ? Cells[line][column] : nullptr;
}

// Buttons runs parallel to ButtonOrder, so the place found in one is the index in the other.
HWND TPrizeTableEditor::Button(TEditorButton button) const
{
    for (std::size_t i = 0; i < ButtonOrder.size(); ++i)
        if (ButtonOrder[i] == button)
            return Buttons[i];
    return nullptr;
}

void TPrizeTableEditor::ShowLines(std::optional<std::size_t> chosen)
{
    // Setting a cell's text sends EN_CHANGE before the call returns. Without the flag, each cell
    // filled here would be written back to the model as typing.
    Showing = true;
    const auto& lines = Lines.Lines();
    for (std::size_t line = 0; line < Cells.size(); ++line)
        for (std::size_t column = 0; column < EditorColumnCount; ++column) {
            HWND cell = Cells[line][column];
            const bool used = line < lines.size();
            // Cells past the model's lines are emptied as well, so a line added later does not
            // start from an old text.
            Taken[line][column] = used ? WideOfCp932(lines[line].Cells[column].Bytes) : std::wstring();
            SetWindowTextIfChanged(cell, Taken[line][column]);
            ShowWindow(cell, used ? SW_SHOWNA : SW_HIDE);
        }
    Showing = false;
    // Set before SetFocus, whose EN_SETFOCUS comes back at once and updates the buttons for this
    // line.
    Chosen = chosen;
    if (chosen && *chosen < lines.size())
        SetFocus(Cells[*chosen][colName]);
    // Needed even after SetFocus: a cell that already has the focus sends no EN_SETFOCUS, and with
    // no line chosen none is focused.
    UpdateButtons();
}

void TPrizeTableEditor::UpdateButtons()
{
    // The chosen line's colour is given only while a cell paints, so the line left and the line
    // entered must both be painted again.
    for (const std::array<HWND, EditorColumnCount>& row : Cells)
        for (HWND cell : row)
            InvalidateRect(cell, nullptr, TRUE);
    EnableWindow(Button(TEditorButton::Add), Lines.CanAdd());
    EnableWindow(Button(TEditorButton::Remove), Lines.CanRemove(Chosen));
    EnableWindow(Button(TEditorButton::Up), Lines.CanMove(Chosen, -1));
    EnableWindow(Button(TEditorButton::Down), Lines.CanMove(Chosen, +1));
}

// Takes the user's change into the model, or puts the last taken text back. The column's rule is
// checked on the code page 932 bytes, not on the wide text.
void TPrizeTableEditor::CellChanged(std::size_t line, TEditorColumn column)
{
    HWND cell = Cells[line][column];
    const std::wstring text = WindowText(cell);
    const std::optional<std::string> exact = Cp932OfWide(text);
    // Text that code page 932 cannot hold is still checked and kept in its lossy form; SetText is
    // told that it is not exact.
    std::string bytes = exact ? *exact : Cp932OfWideLossy(text);
    if (!EditorCellTakes(column, bytes)) {
        // A key or a paste the cell cannot hold: refused as an edit control
        // refuses one, the caret where the typing was.
        DWORD caret = 0;
        // Read before the old text is put back, because setting the text moves the caret.
        SendMessageW(cell, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        const std::wstring& taken = Taken[line][column];
        // With "12" taken and an x typed in the middle, the text is "1x2" and the caret 2; one
        // character was added, so the caret returns to 1. If the text did not grow, the caret
        // stays, but never past the end of the taken text.
        const std::size_t added = text.size() > taken.size() ? text.size() - taken.size() : 0;
        const auto at = static_cast<WPARAM>(std::min<std::size_t>(caret > added ? caret - added : 0, taken.size()));
        // Keeps the EN_CHANGE of this SetWindowTextW from coming back here as a new change.
        Showing = true;
        SetWindowTextW(cell, taken.c_str());
        Showing = false;
        SendMessageW(cell, EM_SETSEL, at, static_cast<LPARAM>(at));
        MessageBeep(MB_OK);
        return;
    }
    // Only a text the cell accepted gets here, so Taken is always one that can be put back.
    Taken[line][column] = text;
    Lines.SetText(line, column,
                  {std::move(bytes), exact.has_value(),
                   exact ? std::string() : FirstCharacterWithoutCp932Of(Utf8OfWide(text))});
}

// Add, Remove and Move each return the line to choose next, which ShowLines focuses. The model is
// asked again before each step, and Chosen is read only after it agreed, so CanRemove and CanMove
// must refuse when no line is chosen.
void TPrizeTableEditor::ButtonClick(TEditorButton button)
{
    switch (button) {
    case TEditorButton::Add:
        if (Lines.CanAdd())
            ShowLines(Lines.Add());
        break;
    case TEditorButton::Remove:
        if (Lines.CanRemove(Chosen))
            ShowLines(Lines.Remove(*Chosen));
        break;
    case TEditorButton::Up:
    case TEditorButton::Down: {
        const int step = button == TEditorButton::Up ? -1 : +1;
        if (Lines.CanMove(Chosen, step))
            ShowLines(Lines.Move(*Chosen, step));
        break;
    }
    case TEditorButton::Ok: Accept(); break;
    case TEditorButton::Cancel: Closed = true; break;
    }
}

void TPrizeTableEditor::Accept()
{
    // Gives either the first fault or the finished table. A fault leaves Closed unset, so the
    // dialog stays open for the correction.
    auto accepted = Lines.Accept();
    if (const auto* fault = std::get_if<TEditorFault>(&accepted)) {
        Prompts.Warn(Utf8OfCp932(fault->Message), TBoxScope::Window);
        // A fault in a date has no cell, so it is looked at first; otherwise the line is checked
        // before it indexes Cells.
        if (fault->Date) {
            SetFocus(Dates[*fault->Date]);
            // 0 and -1 select the whole text, so that typing replaces it.
            SendMessageW(Dates[*fault->Date], EM_SETSEL, 0, -1);
        } else if (fault->Line < Cells.size()) {
            SetFocus(Cells[fault->Line][fault->Column]);
            SendMessageW(Cells[fault->Line][fault->Column], EM_SETSEL, 0, -1);
        }
        return;
    }
    // Numbers that the new shape throws away go only when the user says so.
    const std::string question = DroppedNumbersQuestion(Lines.DroppedNumbers(std::get<TEditedTable>(accepted)));
    // An empty question means no number is lost, and nothing is asked. Any answer but Yes returns
    // to the dialog with its lines unchanged.
    if (!question.empty()
        && Prompts.Ask({Utf8OfCp932(question), TQuestionKind::YesNo, TAnswer::No}) != TAnswer::Yes)
        return;
    // Moved out only now, since the question above still needed the table.
    Result = std::get<TEditedTable>(std::move(accepted));
    Closed = true;
}

std::optional<TEditedTable> TPrizeTableEditor::ShowModal()
{
    RECT owner{};
    RECT own{};
    GetWindowRect(Owner, &owner);
    GetWindowRect(Window, &own);
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    // Centred on the owner: with the owner from 100 to 900 and a width of 600, the left edge is
    // 100 + 400 - 300 = 200.
    SetWindowPos(Window, HWND_TOP, owner.left + (owner.right - owner.left) / 2 - w / 2,
                 owner.top + (owner.bottom - owner.top) / 2 - h / 2, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Set again here, because the window was still hidden when the constructor chose the line, and
    // showing it activates it.
    if (Chosen)
        SetFocus(Cells[*Chosen][colName]);
    RunModalLoop(Window, Owner, Closed);
    return Result;
}

LRESULT TPrizeTableEditor::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if (id >= IdCell0 && id < IdCell0 + static_cast<int>(MostLines * EditorColumnCount)) {
            const auto index = static_cast<std::size_t>(id - IdCell0);
            const std::size_t line = index / EditorColumnCount;
            const auto column = static_cast<TEditorColumn>(index % EditorColumnCount);
            if (notification == EN_CHANGE && !Showing && line < Lines.Lines().size())
                CellChanged(line, column);
            if (notification == EN_SETFOCUS && line < Lines.Lines().size()) {
                // Nothing clears this when the focus leaves the cells, so a click on a button
                // still finds the line it is meant for.
                Chosen = line;
                UpdateButtons();
            }
            return 0;
        }
        if (id >= IdDate0 && id < IdDate0 + static_cast<int>(EditorDateCount)) {
            const auto which = static_cast<TEditorDate>(id - IdDate0);
            if (notification == EN_CHANGE) {
                // Unlike a cell, a date field refuses nothing while it is typed in; a fault in it
                // shows when the table is accepted.
                const std::wstring text = WindowText(Dates[which]);
                const std::optional<std::string> exact = Cp932OfWide(text);
                Lines.SetDateText(which, {exact ? *exact : Cp932OfWideLossy(text), exact.has_value()});
            }
            return 0;
        }
        if (id == IDCANCEL) {  // Esc
            Closed = true;
            return 0;
        }
        // Smaller ids, such as those of the titles, give a negative number here and are ignored.
        const int button = id - IdButton0;
        if (button >= 0 && button < static_cast<int>(ButtonOrder.size()))
            ButtonClick(ButtonOrder[static_cast<std::size_t>(button)]);
        return 0;
    }
    case WM_CTLCOLOREDIT: {
        const auto cell = reinterpret_cast<HWND>(lParam);
        // Other edit controls, the date fields among them, keep the system's colours.
        if (!Chosen || *Chosen >= Cells.size()
            || std::find(Cells[*Chosen].begin(), Cells[*Chosen].end(), cell) == Cells[*Chosen].end())
            break;
        // Made at first use and kept until the destructor: the control paints with it after this
        // call has returned. The brush fills the cell, and SetBkColor colours the ground behind
        // its characters.
        if (!ChosenBrush)
            ChosenBrush = CreateSolidBrush(ChosenColour);
        SetBkColor(reinterpret_cast<HDC>(wParam), ChosenColour);
        return reinterpret_cast<LRESULT>(ChosenBrush);
    }
    // Names the button that Enter presses. The 4 is Ok's place in ButtonOrder and must change with
    // it.
    case DM_GETDEFID:
        return MAKELRESULT(IdButton0 + 4, DC_HASDEFID);  // OK
    case WM_DPICHANGED: {
        HFONT* const fonts[] = {&Font};
        // Dpi must still be the old value here, as the call needs both the old and the new one.
        MoveToDpi(Window, Dpi, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam), fonts);
        Dpi = LOWORD(wParam);
        return 0;
    }
    // Not passed on, as the default handling would destroy the window; the destructor does that
    // after the loop.
    case WM_CLOSE:
        Closed = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
