/*
 * Runs a companion window that lists a record of checks beside its owner window and offers
 * commands on it, such as pasting, importing, saving, printing, copying and deleting. The list is
 * virtual: it holds a line count, while text and colours are fetched from Record as rows are
 * drawn, so ShowNewChecks has to run after the record changes to bring count, labels, season boxes
 * and marks back in step. Buttons, accelerators and the context menu all arrive as WM_COMMAND in
 * OnMessage, which passes the work to Session, Choices or callbacks set later. The constructor
 * makes the window before Build makes the children, and Layout gives them their places whenever
 * size, dpi or label lines change.
 */
#include "win32/RecordWindow.h"

#include "win32/KnownFolders.h"

#include "app/WinnersPage.h"
#include "win32/WinnersPrint.h"
#include "win32/ReadingWindow.h"
#include "app/CardReading.h"

#include "win32/LongCommand.h"
#include "app/Placement.h"
#include "win32/PrizeGrid.h"
#include "app/RecordCommands.h"
#include "app/HostSeam.h"
#include "app/Season.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"
#include "win32/WorkArea.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace {

// The session's long commands, each in a progress window of its own, owned
// by the record window.
class TLongCommandProgress final : public TRecordProgress {
public:
    explicit TLongCommandProgress(const HWND& owner) : Owner(owner) {}
    // Emplacing drops any command still held, so there is at most one progress window at a time.
    void Begin(TRecordTask task, std::size_t lines) override { Command.emplace(Owner, task, lines); }
    // Command is used without a test, so this may be called only between Begin and End.
    bool GoOn(std::size_t done) override { return Command->GoOn(done); }
    void End() override { Command.reset(); }

private:
    const HWND& Owner;  // made after the session: read at each command
    std::optional<TLongCommand> Command;
};

} // namespace

namespace {

constexpr wchar_t ClassName[] = L"TavinkoRecord";
constexpr SIZE Preferred{440, 320};  // 96-dpi pixels, frame included
// Serves twice: as the narrowest width the user can drag to, and as the narrowest width
// PlaceBeside accepts when room is short.
constexpr int LeastWidth = 300;
constexpr int Margin = 8;
constexpr int ButtonHeight = 25;
constexpr int LabelHeight = 30;  // two lines: the summary and the paste counts wrap
// Accelerator and menu commands share the low word of WM_COMMAND with the control ids, which start
// at 10, so these numbers must stay clear of that range.
constexpr WORD CmdCopy = 2000;
constexpr WORD CmdSelectAll = 2001;
constexpr WORD CmdDelete = 2002;
constexpr WORD CmdUndo = 2003;
constexpr WORD CmdPrint = 2004;
constexpr WORD CmdImport = 2005;
constexpr int RowHeight = 23;  // a line of the season's controls

// IdButton0 must stay last: button i takes the id IdButton0 + i, so 18 to 22 are used by the five
// buttons, and a name added after it would collide with them.
enum : int { IdSummary = 10, IdList, IdPaste, IdSkipped, IdSeason, IdPile, IdSender, IdExchanged, IdButton0 };

// One push button: its caption comes from calling Caption with Command, and a click on it runs
// Click on the window.
struct TButtonRow {
    const char* Name;
    std::string (*Caption)(TRecordCommand);
    TRecordCommand Command;
    void (TRecordWindow::*Click)();
};
// Ignores its argument; the parameter is there so that the function fits the Caption pointer of
// TButtonRow. The command in the BtnImages row therefore has no effect on the caption.
std::string ImagesCaption(TRecordCommand)
{
    return ReadImagesCommandCaption();
}
// The row order is the index into Buttons. Build, Layout, Control and SetReadImages use fixed
// numbers, 2 for BtnSaveXlsx and 4 for BtnImages, so a row moved or inserted here means changing
// them as well.
constexpr TButtonRow ButtonTable[] = {
    {"BtnPaste", &RecordCommandCaption, TRecordCommand::Paste, &TRecordWindow::BtnPasteClick},
    {"BtnSave", &RecordCommandCaption, TRecordCommand::SaveCsv, &TRecordWindow::BtnSaveClick},
    {"BtnSaveXlsx", &RecordCommandCaption, TRecordCommand::SaveXlsx, &TRecordWindow::BtnSaveXlsxClick},
    {"BtnClear", &RecordCommandCaption, TRecordCommand::Clear, &TRecordWindow::BtnClearClick},
    {"BtnImages", &ImagesCaption, TRecordCommand::Paste, &TRecordWindow::BtnImagesClick},
};

TRect RectOf(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

// Progress holds a reference to Window, which is still to be created at this point, and Session
// takes *Progress, so Progress has to be declared before Session in the class. The two lambdas
// look into Season when they are called, not now, which lets SetSeasonCommands come later; until
// then lines are not handed on and there is no kept season.
TRecordWindow::TRecordWindow(TPrompts& prompts, TCheckRecord& record, TCheckNumbers checkNumbers,
                             TCleared cleared, HWND owner, const TAccessibility& accessible)
    : Prompts(prompts, Window), Record(record), CheckNumbers(std::move(checkNumbers)),
      Progress(std::make_unique<TLongCommandProgress>(Window)),
      Session(record, *Progress, CheckNumbers,
              [this](const std::vector<TRecordedCheck>& lines) {
                  if (Season.TakeLines)
                      Season.TakeLines(lines);
              }),
      Cleared(std::move(cleared)),
      Choices(record, [this] { return Season.Kept ? Season.Kept() : nullptr; }), Owner(owner),
      Accessible(accessible)
{
    const auto instance = GetModuleHandleW(nullptr);
    RegisterObjectClass(ClassName, &ObjectWindowProc<TRecordWindow>);
    // Owned by the main window: above it, minimised and closed with it.
    Window = CreateWindowExW(0, ClassName, WideOfCp932(RecordWindowTitle()).c_str(), WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr, instance, this);
    LineBrushes = {CreateSolidBrush(RGB(0xAA, 0xFF, 0xFF)), CreateSolidBrush(RGB(0xFF, 0xFF, 0xAA))};
    // Comes after the window is created, since the children need it as their parent.
    Build();
}

// The window goes before the font because its children draw with that font until they are
// destroyed. Handles that were never made are skipped.
TRecordWindow::~TRecordWindow()
{
    DestroyObjectWindow(Window);
    if (Tips)
        DestroyWindow(Tips);
    if (Font)
        DeleteObject(Font);
    if (Accelerators)
        DestroyAcceleratorTable(Accelerators);
    for (HBRUSH brush : LineBrushes)
        DeleteObject(brush);
}

// Creates the children with no size; the resize near the end places them. Dpi and Font are set
// first because every child is given the font as it is made. The order of creation is also the tab
// order: list, season controls, buttons.
void TRecordWindow::Build()
{
    Dpi = WindowDpi(Window);
    const TScale scale{Dpi};
    Font = MakeFont(scale, 12, L"MS UI Gothic");
    const auto instance = GetModuleHandleW(nullptr);
    auto child = [&](int id, const wchar_t* kind, const std::wstring& text, DWORD style, DWORD extended = 0) {
        // For a child window the menu argument carries the control id, the number that comes back
        // in the low word of WM_COMMAND.
        HWND control = CreateWindowExW(extended, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                       Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        return control;
    };
    // Texts from the record and the clipboard: never a prefix character.
    constexpr DWORD Label = SS_LEFT | SS_NOPREFIX;
    LabSummary = child(IdSummary, L"STATIC", L"", Label);
    // LVS_OWNERDATA makes the list ask for each text through LVN_GETDISPINFO. LVS_SHOWSELALWAYS
    // keeps the chosen lines marked while the focus is in the sender or the tick box, which act on
    // those lines.
    RecordList = child(IdList, WC_LISTVIEWW, L"",
                       WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                       WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(RecordList, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // A starting width; FitColumn sets the real one once the list has its size.
    column.cx = scale(Preferred.cx);
    ListView_InsertColumn(RecordList, 0, &column);
    BuildSeasonControls();
    LabPaste = child(IdPaste, L"STATIC", L"", Label);
    LabSkipped = child(IdSkipped, L"STATIC", L"", Label);
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i] = child(IdButton0 + static_cast<int>(i), L"BUTTON",
                           WideOfCp932(ButtonTable[i].Caption(ButtonTable[i].Command)), WS_TABSTOP | BS_PUSHBUTTON);
    // BtnImages stays disabled until SetReadImages supplies something to call.
    EnableWindow(Buttons[4], FALSE);
    Accessible.SetName(RecordList, WideOfCp932(RecordWindowTitle()));
    Accessible.SetName(LabSummary, WideOfCp932(RecordSummaryName()));

    if (!RecordFormatBuilt(TRecordFormat::Xlsx)) {
        // Disabled, with the reason where the pointer and a screen reader find it.
        HWND xlsx = Buttons[2];
        EnableWindow(xlsx, FALSE);
        const std::wstring reason = WideOfCp932(XlsxUnavailableText());
        Accessible.SetDescription(xlsx, reason);
        Tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window, nullptr,
                               instance, nullptr);
        // A disabled button takes no mouse: the tip is the window's, over the button's place.
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // With TTF_SUBCLASS the tip watches the window's mouse messages by itself. Its rectangle
        // is still empty here: Layout sets it, finding the tool again by the same hwnd and uId.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = Window;
        tool.uId = static_cast<UINT_PTR>(IdButton0 + 2);
        tool.lpszText = const_cast<wchar_t*>(reason.c_str());
        SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        // Giving a width lets a long reason wrap; without one the tip would stay on a single line.
        SendMessageW(Tips, TTM_SETMAXTIPWIDTH, 0, scale(300));
    }

    // Ctrl+C copies the chosen lines; Ctrl+A chooses every line, as in a list of files; Delete
    // and Ctrl+Z delete lines and bring them back; Ctrl+P prints the list of winners.
    ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'C', CmdCopy},
                    {FCONTROL | FVIRTKEY, 'A', CmdSelectAll},
                    {FVIRTKEY, VK_DELETE, CmdDelete},
                    {FCONTROL | FVIRTKEY, 'Z', CmdUndo},
                    {FCONTROL | FVIRTKEY, 'P', CmdPrint}};
    Accelerators = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
    // The change of size sends WM_SIZE, and that runs Layout for the children made above.
    SetWindowPos(Window, nullptr, 0, 0, scale(Preferred.cx), scale(Preferred.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shows access key underlines and focus rectangles from the start, not just after the keyboard
    // has been used.
    SendMessageW(Window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    ShowNewChecks();
}

namespace {

// The lines a label shows; none when it is empty.
int LineCount(HWND label)
{
    // Counts line breaks, not wrapped lines: "a\r\nb" gives 2, while one long text that wraps
    // gives 1. That is why Layout allows LabelHeight, room for two lines of text, for each line
    // counted here.
    const std::wstring text = WindowText(label);
    if (text.empty())
        return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
}

} // namespace

// Stacks the summary, list, season rows, paste labels and buttons from top to bottom. The heights
// below the list are added up first, and the list gets what is left.
void TRecordWindow::Layout()
{
    const TScale scale{Dpi};
    RECT client{};
    GetClientRect(Window, &client);
    const int width = client.right - 2 * scale(Margin);
    const int labelHeight = scale(LabelHeight);
    int top = scale(Margin);
    MoveWindow(LabSummary, scale(Margin), top, width, labelHeight, TRUE);
    top += labelHeight;
    // ButtonRows must break rows by the same test as the loop at the end of this method; otherwise
    // the room kept for the buttons would not match the rows placed.
    const int rows = ButtonRows(scale);
    // The paste's labels take room only for the lines they hold: with none,
    // the list and the season's rows reach down to the buttons.
    const int pasteHeight = LineCount(LabPaste) * labelHeight;
    const int skippedHeight = LineCount(LabSkipped) * labelHeight;
    // Must equal what LayoutSeasonControls uses up: two rows, each followed by a gap of 4.
    const int seasonRows = 2 * (scale(RowHeight) + scale(4));
    const int bottomBlock =
        pasteHeight + skippedHeight + seasonRows + rows * (scale(ButtonHeight) + scale(4)) + 2 * scale(Margin);
    // At 96 dpi, with empty paste labels and one row of buttons, the bottom block is 54 + 29 + 16
    // = 99; a client height of 281 then leaves 281 - 38 - 99 = 144 for the list. The floor of 40
    // keeps the list visible in a low window, at the price of pushing the lower controls past the
    // edge.
    const int listHeight = std::max<int>(scale(40), client.bottom - top - bottomBlock);
    MoveWindow(RecordList, scale(Margin), top, width, listHeight, TRUE);
    // Needs the width the list was given just now.
    FitColumn();
    top += listHeight + scale(Margin) / 2;
    top = LayoutSeasonControls(top, width, scale);
    MoveWindow(LabPaste, scale(Margin), top, width, pasteHeight, TRUE);
    top += pasteHeight;
    MoveWindow(LabSkipped, scale(Margin), top, width, skippedHeight, TRUE);
    top += skippedHeight;
    // The buttons at their captions' widths, in rows as the width allows.
    int left = scale(Margin);
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        const int buttonWidth = ButtonWidth(Buttons[i], scale);
        // The first button of a row is never moved down, so one wider than the window is still
        // placed and does not leave an empty row.
        if (left > scale(Margin) && left + buttonWidth > client.right - scale(Margin)) {
            left = scale(Margin);
            top += scale(ButtonHeight) + scale(4);
        }
        MoveWindow(Buttons[i], left, top, buttonWidth, scale(ButtonHeight), TRUE);
        // The tip belongs to a rectangle of the window and not to the button, so it has to be
        // moved whenever the button is.
        if (Tips && i == 2) {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = Window;
            tool.uId = static_cast<UINT_PTR>(IdButton0 + 2);
            tool.rect = {left, top, left + buttonWidth, top + scale(ButtonHeight)};
            SendMessageW(Tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        left += buttonWidth + scale(4);
    }
}

// Walks the buttons as Layout does, but only counts. With five buttons 75 wide and a client width
// of 300 at 96 dpi, the fourth would run from 245 to 320, past the limit of 292, so it starts a
// second row and the result is 2.
int TRecordWindow::ButtonRows(const TScale& scale) const
{
    RECT client{};
    GetClientRect(Window, &client);
    int rows = 1;
    int left = scale(Margin);
    for (HWND button : Buttons) {
        const int width = ButtonWidth(button, scale);
        if (left > scale(Margin) && left + width > client.right - scale(Margin)) {
            ++rows;
            left = scale(Margin);
        }
        left += width + scale(4);
    }
    return rows;
}

int TRecordWindow::ButtonWidth(HWND button, const TScale& scale) const
{
    // The caption plus 16 of padding, but at least 75: a caption 50 wide gives 75, one 80 wide
    // gives 96.
    return std::max<int>(scale(75), TextWidth(button, WindowText(button), Font) + scale(16));
}

// Finds a control by its fixed name and gives null for a name not in the table. The Buttons
// entries must follow the order of ButtonTable.
HWND TRecordWindow::Control(std::string_view name) const
{
    const std::pair<std::string_view, HWND> named[] = {
        {"LabSummary", LabSummary}, {"RecordList", RecordList}, {"LabPaste", LabPaste},
        {"LabSkipped", LabSkipped}, {"BtnPaste", Buttons[0]},   {"BtnSave", Buttons[1]},
        {"BtnSaveXlsx", Buttons[2]}, {"BtnClear", Buttons[3]},   {"BtnImages", Buttons[4]},
        {"CmbSeason", CmbSeason},    {"CmbPile", CmbPile},       {"EditSender", EditSender},
        {"ChkExchanged", ChkExchanged},
    };
    for (const auto& [controlName, control] : named)
        if (controlName == name)
            return control;
    return nullptr;
}

std::wstring TRecordWindow::LineText(int index) const
{
    const auto& checks = Record.Checks();
    // A row outside the record gives an empty text, so a list whose count is out of step with the
    // record cannot read past its end.
    if (index < 0 || static_cast<std::size_t>(index) >= checks.size())
        return {};
    return WideOfUtf8(RecordListLine(checks[static_cast<std::size_t>(index)]));
}

void TRecordWindow::PlaceBeside()
{
    // At the right of the main window, top edges level, inside the work area;
    // a window narrowed for want of room takes its width back when there is room.
    const TScale scale{Dpi};
    RECT main{};
    RECT own{};
    GetWindowRect(Owner, &main);
    GetWindowRect(Window, &own);
    // A window squeezed to 300 asks for 440 again at 96 dpi, while one the user widened to 600
    // keeps 600.
    const int wanted = std::max<int>(own.right - own.left, scale(Preferred.cx));
    const TBesidePlacement placed =
        BesideWindow(RectOf(main), wanted, own.bottom - own.top, scale(LeastWidth), WorkArea());
    // No side had room: the main window moved aside, so that its numbers stay in view.
    if (placed.Main.Left != main.left)
        SetWindowPos(Owner, nullptr, placed.Main.Left, placed.Main.Top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const TRect& at = placed.Record;
    SetWindowPos(Window, nullptr, at.Left, at.Top, at.Right - at.Left, at.Bottom - at.Top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the window on the first showing and leaves it alone afterwards, so a position the user
// chose survives until FollowOwner places it anew or clears Placed.
void TRecordWindow::ShowBeside()
{
    if (!Placed) {
        PlaceBeside();
        Placed = true;
    }
    // Restores a minimised window without activating it.
    if (IsIconic(Window))
        ShowWindow(Window, SW_SHOWNOACTIVATE);
    // The keyboard stays where the user types the numbers.
    SetWindowPos(Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// A hidden or minimised window is not moved now; clearing Placed makes the next ShowBeside place
// it against the owner's position at that time.
void TRecordWindow::FollowOwner()
{
    // A table that grows the main window must not grow it over the record.
    if (IsWindowVisible(Window) && !IsIconic(Window))
        PlaceBeside();
    else
        Placed = false;
}

void TRecordWindow::FitColumn()
{
    // The list's width less its borders and a vertical scroll bar, shown or
    // not: the one column fills the list and never scrolls it sideways.
    RECT inner{};
    GetClientRect(RecordList, &inner);
    // The client area already leaves out a visible scroll bar, so the bar is subtracted only while
    // it is hidden. With a bar of 17, an inner width of 400 without it and of 383 with it both
    // give 383, and the column stays put when the bar appears.
    const bool scrolls = (GetWindowLongW(RecordList, GWL_STYLE) & WS_VSCROLL) != 0;
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int room = inner.right - (scrolls ? 0 : bar);
    // An unchanged width is not set again, and a list narrower than the scroll bar gets 0 instead
    // of a negative width.
    if (ListView_GetColumnWidth(RecordList, 0) != room)
        ListView_SetColumnWidth(RecordList, 0, std::max(room, 0));
}

// Makes three pairs of label and control from parallel arrays, so entry i must mean the same
// control in all of them and SeasonLabels may not hold more than three. Font must exist already.
void TRecordWindow::BuildSeasonControls()
{
    const auto instance = GetModuleHandleW(nullptr);
    auto child = [&](int id, const wchar_t* kind, const std::wstring& text, DWORD style, DWORD extended = 0) {
        HWND control = CreateWindowExW(extended, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                       Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        return control;
    };
    // Each label just before its control, so that its access key goes there.
    const std::string captions[] = {SeasonChooserCaption(), PileChooserCaption(), SenderCaption()};
    const int ids[] = {IdSeason, IdPile, IdSender};
    HWND* controls[] = {&CmbSeason, &CmbPile, &EditSender};
    // The season can only be picked from its list; the pile box also takes typed text, which
    // ChoosePile reads.
    const DWORD styles[] = {WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                            WS_TABSTOP | ES_AUTOHSCROLL};
    const wchar_t* kinds[] = {WC_COMBOBOXW, WC_COMBOBOXW, L"EDIT"};
    for (std::size_t i = 0; i < SeasonLabels.size(); ++i) {
        // Made without SS_NOPREFIX, unlike the labels in Build, so that an ampersand in the
        // caption marks the access key.
        SeasonLabels[i] = child(0, L"STATIC", WideOfCp932(captions[i]), SS_LEFT);
        *controls[i] = child(ids[i], kinds[i], L"", styles[i], i == 2 ? WS_EX_CLIENTEDGE : 0);
        Accessible.SetName(*controls[i], WideOfCp932(captions[i]));
    }
    // BS_3STATE does not change its own tick when clicked: ToggleExchanged changes the record and
    // ShowSelectedMarks then sets the tick.
    ChkExchanged = child(IdExchanged, L"BUTTON", WideOfCp932(ExchangedCaption()), WS_TABSTOP | BS_3STATE);
}

// Returns the top for whatever comes below. The height used must agree with seasonRows in Layout.
int TRecordWindow::LayoutSeasonControls(int top, int width, const TScale& scale)
{
    // Two lines: 記録 and 束 side by side, then 差出人 and 引換済み.
    const auto textWidth = [this](HWND control) { return TextWidth(control, WindowText(control), Font); };
    const int gap = scale(4);
    const int height = scale(RowHeight);
    const int left = scale(Margin);
    // Splits the width w between a label, at its text's width, and its control, which keeps at
    // least 30 even when that runs over w.
    const auto pair = [&](HWND label, HWND control, int x, int w, bool combo) {
        const int labelWidth = textWidth(label) + gap;
        MoveWindow(label, x, top + scale(4), labelWidth, height - scale(4), TRUE);
        // A combo box's height is its list's too.
        MoveWindow(control, x + labelWidth, top, std::max(w - labelWidth, scale(30)), combo ? scale(200) : height, TRUE);
    };
    // The second pair takes the odd pixel: a width of 425 with a gap of 4 gives 210 and 211.
    const int half = (width - gap) / 2;
    pair(SeasonLabels[0], CmbSeason, left, half, true);
    pair(SeasonLabels[1], CmbPile, left + half + gap, width - half - gap, true);
    top += height + gap;
    // The caption plus 24 for the box itself; the sender gets the rest of the row.
    const int tick = textWidth(ChkExchanged) + scale(24);
    pair(SeasonLabels[2], EditSender, left, width - tick - gap, false);
    MoveWindow(ChkExchanged, left + width - tick, top, tick, height, TRUE);
    return top + height + gap;
}

// Clearing ChoicesOf makes the refresh refill both boxes even if the new commands show the same
// season as the old ones.
void TRecordWindow::SetSeasonCommands(TSeasonCommands commands)
{
    Season = std::move(commands);
    ChoicesOf.reset();
    ShowNewChecks();
}

// Rows come zero-based and in ascending order, because each search starts after the row found
// before; the search gives -1 when there are no more.
std::vector<std::size_t> TRecordWindow::SelectedLines() const
{
    std::vector<std::size_t> lines;
    for (int item = ListView_GetNextItem(RecordList, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(RecordList, item, LVNI_SELECTED))
        lines.push_back(static_cast<std::size_t>(item));
    return lines;
}

void TRecordWindow::ShowSeasonChoices()
{
    // The store is asked only when the season shown changed: not at every check.
    TSeason* kept = Season.Kept ? Season.Kept() : nullptr;
    const std::optional<std::int64_t> shown = kept ? kept->Shown() : std::nullopt;
    // An empty ChoicesOf never counts as a match, so resetting it is how other methods force a
    // refill.
    if (ChoicesOf && shown == ChoicesOf)
        return;
    ChoicesOf = shown;
    const auto fill = [](HWND box, const TChoices& choices) {
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : choices.Items)
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideOfCp932(item).c_str()));
        // An index of -1 leaves the box with nothing selected.
        SendMessageW(box, CB_SETCURSEL, choices.Current ? static_cast<WPARAM>(*choices.Current) : static_cast<WPARAM>(-1), 0);
    };
    fill(CmbSeason, Choices.Seasons());
    fill(CmbPile, Choices.Piles());
    // Without a kept season there is nothing to choose from, so both boxes are disabled.
    EnableWindow(CmbSeason, kept != nullptr);
    EnableWindow(CmbPile, kept != nullptr);
}

void TRecordWindow::ShowSelectedMarks()
{
    const TSelectedMarks marks = Choices.MarksOf(SelectedLines());
    EnableWindow(EditSender, marks.Editable);
    EnableWindow(ChkExchanged, marks.Editable);
    // A sender being typed is not overwritten by a refresh, unless the lines now chosen cannot be
    // edited. The modify flag is cleared so that TakeSender does not take text set here for the
    // user's own.
    if (GetFocus() != EditSender || !marks.Editable) {
        SetWindowTextIfChanged(EditSender, WideOfCp932(marks.Sender));
        SendMessageW(EditSender, EM_SETMODIFY, FALSE, 0);
    }
    SendMessageW(ChkExchanged, BM_SETCHECK,
                 marks.Exchanged == TTick::Mixed ? BST_INDETERMINATE
                 : marks.Exchanged == TTick::On  ? BST_CHECKED
                                                 : BST_UNCHECKED,
                 0);
}

// Reads the box's text, not its selection, so typed and picked names go the same way. The pile can
// change while the shown season stays the same, and without the reset ShowSeasonChoices would then
// return without refilling.
void TRecordWindow::ChoosePile()
{
    Choices.ChoosePile(Cp932OfWideLossy(WindowText(CmbPile)));
    ChoicesOf.reset();
    ShowSeasonChoices();
}

void TRecordWindow::TakeSender()
{
    // Both Enter and loss of focus lead here. The flag is cleared at the first call, so the second
    // does nothing until the user types again.
    if (!SendMessageW(EditSender, EM_GETMODIFY, 0, 0))
        return;
    SendMessageW(EditSender, EM_SETMODIFY, FALSE, 0);
    Choices.SetSender(SelectedLines(), Cp932OfWideLossy(WindowText(EditSender)));
    ShowNewChecks();
}

void TRecordWindow::ToggleExchanged()
{
    // Unticked and mixed both become ticked; only a full tick is taken away.
    const bool ticked = SendMessageW(ChkExchanged, BM_GETCHECK, 0, 0) != BST_CHECKED;
    Choices.SetExchanged(SelectedLines(), ticked);
    ShowNewChecks();
}

void TRecordWindow::ImportRecordFile()
{
    if (!Season.TakeLines)
        return;
    const std::optional<std::filesystem::path> file = Prompts.ChooseFile(TFileDialogKind::RecordImport, ImportFileName);
    if (!file)
        return;
    // Remembered before the import runs, so the next dialog starts from this file even if the
    // import fails.
    ImportFileName = *file;
    const TRecordImported imported = Session.Import(*file, Cp932OfWideLossy(file->wstring()));
    if (!imported.FailureText.empty()) {
        Prompts.Warn(Utf8OfCp932(imported.FailureText), TBoxScope::Window);
        return;
    }
    ShowNewChecks();
    // Set after ShowNewChecks, which can empty this label; the other way round the counts could
    // vanish at once.
    SetLabel(LabPaste, imported.Counts + (imported.Repeats.empty() ? "" : "\r\n" + imported.Repeats));
}

void TRecordWindow::ShowListMenu(LPARAM at)
{
    // The list's commands, where the pointer is or (from the keyboard) at the list.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    // The system sends -1 when the menu was called from the keyboard.
    if (at == static_cast<LPARAM>(-1)) {
        RECT list{};
        GetWindowRect(RecordList, &list);
        point = {list.left + 8, list.top + 8};
    }
    HMENU menu = CreatePopupMenu();
    const std::pair<WORD, std::string> items[] = {
        {CmdDelete, DeleteLinesCaption()}, {CmdUndo, UndoDeleteCaption()},
        {CmdImport, RecordCommandCaption(TRecordCommand::Import)}};
    for (const auto& [command, caption] : items)
        AppendMenuW(menu, MF_STRING, command, WideOfCp932(caption).c_str());
    // TPM_RETURNCMD returns the chosen command, or 0 when the menu is dismissed. The choice is
    // then sent as WM_COMMAND, so it runs through the same branch as an accelerator.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, Window, nullptr);
    DestroyMenu(menu);
    if (chosen != 0)
        SendMessageW(Window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// Brings the whole window in step with the record and scrolls to its last line. Methods that
// change the record, the season or the marks end here.
void TRecordWindow::ShowNewChecks()
{
    const int count = static_cast<int>(Record.Checks().size());
    // The flags stop the list from scrolling and from redrawing everything by itself. The full
    // invalidation that follows is still needed, since lines can change while their count stays
    // the same.
    ListView_SetItemCountEx(RecordList, count, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    InvalidateRect(RecordList, nullptr, TRUE);
    // Follows the new count, because more or fewer lines can make the scroll bar come or go.
    FitColumn();
    if (count > 0)
        ListView_EnsureVisible(RecordList, count - 1, FALSE);
    SetLabel(LabSummary, Record.Summary());
    Accessible.SetDescription(LabSummary, WideOfCp932(Record.Summary()));
    if (!Session.PasteLabelCurrent()) {  // the last paste's counts no longer tell of the record
        SetLabel(LabPaste, {});
        SetLabel(LabSkipped, {});
    }
    ShowSeasonChoices();
    ShowSelectedMarks();
}

// The paste labels take room by their line count, so a change from none to two lines moves the
// list and everything under it and needs a new layout. The summary has a fixed height and does
// not.
void TRecordWindow::SetLabel(HWND label, const std::string& cp932)
{
    const int before = LineCount(label);
    SetWindowTextIfChanged(label, WideOfCp932(cp932));
    if (LineCount(label) != before && label != LabSummary)
        Layout();
}

// For the message loop, before it dispatches: true means the message has been dealt with and must
// not be dispatched again. Accelerators go first, because IsDialogMessageW would otherwise
// dispatch those keys to the control itself.
bool TRecordWindow::TranslateKeys(MSG& message)
{
    if (!IsWindow(Window) || (message.hwnd != Window && !IsChild(Window, message.hwnd)))
        return false;
    if (TranslateAcceleratorW(Window, Accelerators, &message))
        return true;
    return IsDialogMessageW(Window, &message) != FALSE;
}

void TRecordWindow::DeleteSelectedLines()
{
    std::vector<std::size_t> lines;
    for (int item = ListView_GetNextItem(RecordList, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(RecordList, item, LVNI_SELECTED))
        lines.push_back(static_cast<std::size_t>(item));
    if (lines.empty() || !Season.Delete)
        return;
    Season.Delete(lines);
    // The selection of a virtual list is kept by row number, so after a deletion the same rows
    // would stand for other lines.
    ListView_SetItemState(RecordList, -1, 0, LVIS_SELECTED);
    ShowNewChecks();
    InvalidateRect(RecordList, nullptr, TRUE);
}

void TRecordWindow::UndoDelete()
{
    // When Undo returns false, the display is left as it was.
    if (!Season.Undo || !Season.Undo())
        return;
    ShowNewChecks();
    InvalidateRect(RecordList, nullptr, TRUE);
}

void TRecordWindow::PrintWinners()
{
    // The table is fetched at the time of printing; with no Table callback the command does
    // nothing.
    if (Season.Table)
        PrintWinnersPage(Window, WinnersPageOf(Record, Season.Table()));
}

void TRecordWindow::BtnPasteClick()
{
    PasteText(Cp932OfWideLossy(ClipboardText(Window)));
}

void TRecordWindow::PasteText(const std::string& cp932)
{
    // Handed to Session.Paste and also used once more below.
    const auto show = [this](const TPasteShown& shown) {
        SetLabel(LabPaste, PasteLabelText(shown, "\r\n"));
        SetLabel(LabSkipped, shown.Skipped);
    };
    const TPasteShown shown = Session.Paste(cp932, show);
    // The labels are written again after the refresh, since ShowNewChecks may empty both of them.
    if (!shown.Stopped.empty() || !shown.Repeats.empty()) {  // stopped, the cards checked so far stay; or repeats named
        ShowNewChecks();
        show(shown);
    }
}

void TRecordWindow::BtnSaveClick()
{
    SaveRecord(TRecordFormat::Csv);
}

void TRecordWindow::BtnSaveXlsxClick()
{
    SaveRecord(TRecordFormat::Xlsx);
}

void TRecordWindow::SaveRecord(TRecordFormat format)
{
    // The writer's DLL is loaded now, not at start-up; one that is missing
    // is said before the dialog, not after.
    if (const std::optional<std::string> refusal = Session.SaveRefusal(format)) {
        Prompts.Warn(Utf8OfCp932(*refusal), TBoxScope::Window);
        return;
    }
    // A reference to the member for this format, so CSV and XLSX each remember a name of their
    // own. It is assigned only after a save without fault: a stopped or failed one leaves the
    // earlier name.
    std::filesystem::path& lastName = format == TRecordFormat::Csv ? CsvFileName : XlsxFileName;
    const std::filesystem::path start = RecordSaveStart(format, lastName, DocumentsFolder());
    const std::optional<std::filesystem::path> file = Prompts.ChooseFile(RecordSaveDialogKind(format), start);
    if (!file)
        return;
    const TRecordSaved saved = Session.Save(format, *file, Cp932OfWideLossy(file->wstring()));
    if (saved.Stopped)
        return;  // nothing written, as the user asked
    if (saved.Fault == TStoreFault::None) {
        lastName = *file;
        return;
    }
    Prompts.Warn(Utf8OfCp932(saved.FailureText), TBoxScope::Window);
}

// Does nothing when Session has no question to ask, and any answer but Yes keeps the record. The
// clearing itself is left to the Cleared callback, which must be set because it is called without
// a test; afterwards the labels and the list are brought up to date.
void TRecordWindow::BtnClearClick()
{
    const std::optional<TRecordQuestion> question = Session.ClearQuestion();
    if (!question)
        return;
    if (Prompts.Ask({Utf8OfCp932(question->Text), TQuestionKind::YesNo,
                     question->DefaultYes ? TAnswer::Yes : TAnswer::No})
        != TAnswer::Yes)
        return;
    Cleared();
    SetLabel(LabPaste, {});
    SetLabel(LabSkipped, {});
    ShowNewChecks();
}

// One callback governs both ways in: with an empty one the button is disabled and the window
// refuses dropped files.
void TRecordWindow::SetReadImages(TReadImages readImages)
{
    ReadImages = std::move(readImages);
    EnableWindow(Buttons[4], ReadImages ? TRUE : FALSE);
    DragAcceptFiles(Window, ReadImages ? TRUE : FALSE);
}

void TRecordWindow::BtnImagesClick()
{
    // The empty list tells the callback that no files were named, unlike a drop, which passes its
    // files.
    if (ReadImages)
        ReadImages({});
}

void TRecordWindow::CopySelectedLines()
{
    // Neighbouring rows are joined into ranges with both ends included: rows 2, 3, 4 and 7 become
    // {2, 4} and {7, 7}. This relies on the rows coming in ascending order.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (int item = ListView_GetNextItem(RecordList, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(RecordList, item, LVNI_SELECTED)) {
        const auto row = static_cast<std::size_t>(item);
        if (!ranges.empty() && ranges.back().second + 1 == row)
            ranges.back().second = row;
        else
            ranges.emplace_back(row, row);
    }
    // The text is made before the clipboard is opened, so a long copy does not keep other programs
    // from it.
    const std::optional<std::string> copied = Session.CopyText(std::move(ranges), "\r\n");
    if (!copied)
        return;  // nothing selected, or stopped: the clipboard keeps what it had
    const std::wstring text = WideOfUtf8(*copied);
    if (!OpenClipboard(Window))
        return;
    // Clears the old contents and makes this window the owner, before the new data is set.
    EmptyClipboard();
    // One character more for the closing null: 10 characters take 22 bytes.
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        auto* chars = static_cast<wchar_t*>(GlobalLock(data));
        std::copy(text.begin(), text.end(), chars);
        chars[text.size()] = L'\0';
        GlobalUnlock(data);
        // Once accepted, the memory belongs to the system and must not be freed here; only a
        // refused block is still ours.
        if (!SetClipboardData(CF_UNICODETEXT, data))
            GlobalFree(data);
    }
    CloseClipboard();
}

LRESULT TRecordWindow::ListNotify(NMHDR& header)
{
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
        if (info.item.mask & LVIF_TEXT) {
            // The list reads the text after this method has returned, so it is kept in a member; a
            // local string would be gone by then.
            LineBuffer = LineText(info.item.iItem);
            info.item.pszText = LineBuffer.data();
        }
        return 0;
    }
    case NM_CUSTOMDRAW: {
        // Wins in light blue, possible wins in yellow, as the fields show them.
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        // Asks for a notification for each item; without this answer the colouring stage below
        // would not be reached.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const auto& checks = Record.Checks();
            const std::size_t index = draw.nmcd.dwItemSpec;
            if (index < checks.size()) {
                const TCheckOutcome outcome = checks[index].Outcome;
                if (outcome == TCheckOutcome::Won)
                    draw.clrTextBk = RGB(0xAA, 0xFF, 0xFF);
                else if (outcome == TCheckOutcome::Possible)
                    draw.clrTextBk = RGB(0xFF, 0xFF, 0xAA);
                // Black is set for every line, so the text stays readable on the light colours
                // whatever the system's text colour is.
                draw.clrText = RGB(0, 0, 0);
            }
            return CDRF_DODEFAULT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return 0;
    }
}

LRESULT TRecordWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // WM_SIZE can arrive while the window is being created, before there are any children to
        // place.
        if (RecordList)
            Layout();
        return 0;
    case WM_DPICHANGED: {
        // The layout follows on the size the system suggests.
        const UINT from = std::exchange(Dpi, LOWORD(wParam));
        HFONT* const fonts[] = {&Font};
        MoveToDpi(Window, from, Dpi, *reinterpret_cast<const RECT*>(lParam), fonts);
        // Runs even if the move sent no WM_SIZE, so that the children fit the new dpi.
        Layout();
        return 0;
    }
    case WM_GETMINMAXINFO: {
        const TScale scale{Dpi};
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {scale(LeastWidth), scale(240)};
        return 0;
    }
    case WM_COMMAND: {
        // The high word is 1 for an accelerator, 0 for a menu choice and a notification code for a
        // control. The commands are therefore matched by id alone, while the controls further down
        // are matched by code as well.
        const int id = LOWORD(wParam);
        if (id == CmdCopy) {
            CopySelectedLines();
            return 0;
        }
        if (id == CmdSelectAll) {
            ListView_SetItemState(RecordList, -1, LVIS_SELECTED, LVIS_SELECTED);
            return 0;
        }
        if (id == CmdDelete || id == CmdUndo || id == CmdPrint || id == CmdImport) {
            (this->*(id == CmdDelete   ? &TRecordWindow::DeleteSelectedLines
                     : id == CmdUndo   ? &TRecordWindow::UndoDelete
                     : id == CmdImport ? &TRecordWindow::ImportRecordFile
                                       : &TRecordWindow::PrintWinners))();
            return 0;
        }
        const WORD code = HIWORD(wParam);
        if (id == IdSeason && code == CBN_SELCHANGE) {
            const LRESULT item = SendMessageW(CmbSeason, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when nothing is selected, and no season is chosen then.
            if (item >= 0)
                Choices.ChooseSeason(static_cast<std::size_t>(item));
            ShowNewChecks();
            return 0;
        }
        if (id == IdPile && code == CBN_SELCHANGE) {
            const LRESULT item = SendMessageW(CmbPile, CB_GETCURSEL, 0, 0);
            if (item >= 0) {
                // CBN_SELCHANGE comes before the box shows the new choice in its edit field, so
                // the text is taken from the list and written there first; otherwise ChoosePile
                // would read the old name. The length leaves out the closing null, which falls on
                // the string's own terminator.
                std::wstring text(static_cast<std::size_t>(SendMessageW(CmbPile, CB_GETLBTEXTLEN, item, 0)), L'\0');
                SendMessageW(CmbPile, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
                SetWindowTextW(CmbPile, text.c_str());
            }
            ChoosePile();
            return 0;
        }
        if ((id == IdPile && code == CBN_KILLFOCUS) || (id == IdSender && code == EN_KILLFOCUS)) {
            (this->*(id == IdPile ? &TRecordWindow::ChoosePile : &TRecordWindow::TakeSender))();
            return 0;
        }
        if (id == IdExchanged && code == BN_CLICKED) {
            ToggleExchanged();
            return 0;
        }
        if (id == IDOK) {  // Enter in the pile or the sender takes what was typed
            // IsDialogMessageW turns Enter into IDOK. In the pile box the focus is on the inner
            // edit field and not on the box itself, hence IsChild.
            const HWND focus = GetFocus();
            if (focus == EditSender)
                TakeSender();
            else if (focus && IsChild(CmbPile, focus))
                ChoosePile();
            return 0;
        }
        // Turns the id back into a row of ButtonTable: 20 - 18 = 2 is BtnSaveXlsx. Ids outside the
        // table fail the range test.
        const int button = id - IdButton0;
        if (button >= 0 && button < static_cast<int>(Buttons.size()) && HIWORD(wParam) == BN_CLICKED
            && ButtonTable[button].Click)
            (this->*ButtonTable[button].Click)();
        return 0;
    }
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.hwndFrom == RecordList) {
            // A virtual list reports a range of rows selected at once with LVN_ODSTATECHANGED and
            // other changes with LVN_ITEMCHANGED, so both are needed to keep the sender and the
            // tick in step with the selection.
            if (header.code == LVN_ITEMCHANGED || header.code == LVN_ODSTATECHANGED)
                ShowSelectedMarks();
            return ListNotify(header);
        }
        break;
    }
    case WM_CONTEXTMENU:
        // Only the list has this menu; a request from another control goes on to the default
        // handling.
        if (reinterpret_cast<HWND>(wParam) == RecordList) {
            ShowListMenu(lParam);
            return 0;
        }
        break;
    case WM_DROPFILES: {
        const std::vector<std::filesystem::path> files = DroppedFiles(reinterpret_cast<HDROP>(wParam));
        if (ReadImages && !files.empty())
            ReadImages(files);
        return 0;
    }
    case WM_CLOSE:
        // Only hidden: the record lasts until the program ends or the user clears it.
        ShowWindow(Window, SW_HIDE);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
