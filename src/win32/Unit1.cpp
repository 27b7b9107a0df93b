/*
 * Makes the main window and links it to the objects behind it: user input comes in through
 * OnMessage and Command, goes on to Checking and Document, and their answers come back through the
 * view methods that set texts, marks and ticks. The constructor builds menu, controls and layout
 * while the window is hidden; Start then gets the document going and Show puts the window on the
 * screen. Layout places everything from 96-dpi rows and ends in GridChanged, which sizes the
 * window to the prize grid. The flag Setting is up while the program itself writes into a field,
 * so that the change is not taken for the user's typing. KumiShown, CaptionShift and Scale are the
 * state the layout methods share.
 */
#include "win32/Unit1.h"

#include "app/CardReading.h"
#include "app/MainLayout.h"
#include "app/MainTexts.h"
#include "app/MenuTexts.h"
#include "core/NumberEntry.h"
#include "app/Placement.h"
#include "app/PrizeGridLayout.h"
#include "win32/PrizeTableEditor.h"
#include "app/Readme.h"
#include "app/StartArguments.h"
#include "win32/RecordWindow.h"
#include "win32/WorkArea.h"
#include "core/PrizeSlots.h"
#include "app/Product.h"
#include "app/HostSeam.h"
#include "win32/Win32Prompts.h"
#include "win32/UnitVersion.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <span>

namespace {

constexpr wchar_t ClassName[] = L"TavinkoMainWindow";
// No sizing border and no maximize box: the window's size is reckoned by GridChanged from its
// contents, and nothing here would lay the controls out for a size chosen by hand.
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The layout at 96 dpi: the client area, and where the group box stands in it.
constexpr SIZE LeastClient{MainClientWidth, MainClientHeight};
constexpr POINT GrpAt{GroupBoxAt.Left, GroupBoxAt.Top};
constexpr int GrpMargin = GroupBoxMargin;

// Posted by the first showing: the controls named for a screen reader.
constexpr UINT StartAccessibility = WM_APP + 1;

// One control of the fixed layout, in 96-dpi units before scaling. The same row is read twice:
// BuildControls makes the control from it, and Layout finds that control again by Id to place it,
// so two rows must not share an Id.
struct TControlRow {
    int Id;
    const wchar_t* Class;
    const char* Caption;  // UTF-8
    DWORD Style;
    // Width 0 marks a label for FitLabel in Layout; Height is then the least height, not the exact
    // one.
    int Left, Top, Width, Height;  // a label's width is its caption's
    // A pointer to the member, not a font handle: the rows are constants, while the handles change
    // each time TFonts::Make runs for another DPI.
    HFONT TFonts::*Font;
};

// One line each, sized to the caption: a static control wraps Japanese
// text at any character when its width is a pixel short.
constexpr DWORD Label = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD Button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// In tab order, after the bevel and the labels: the entry (a digit field of
// its own), the keypad in the calculator's rows, 確認, the group box.
// The places are the app's layout (MainLayout.h); these rows bind them.
constexpr TControlRow LabelRow(int id, const TFixedLabel& at)
{
    // The 0 is the width that sends this row to FitLabel, and 12 the least height there.
    return {id, L"STATIC", at.Caption, Label, at.Left, at.Top, 0, 12, &TFonts::Window};
}
constexpr TControlRow KeyRow(const TKeypadKey& key, const char* caption)
{
    // The id carries the digit: key 7 gets IdBtnN0 + 7, and Command takes IdBtnN0 off again to
    // learn which digit was clicked. The ten ids must stay in one unbroken run, which ShiftOf and
    // Command test as a range.
    return {IdBtnN0 + key.Digit, L"BUTTON", caption, Button, key.Left, key.Top, KeypadKeyWidth, KeypadKeyHeight,
            &TFonts::Digits};
}
constexpr TControlRow BoxRow(int id, const char* caption, DWORD style, const TLayoutBox& at)
{
    return {id, L"BUTTON", caption, style, at.Left, at.Top, at.Width, at.Height, &TFonts::Window};
}
// Indexed by the digit itself, not by the key's place on the keypad, so the order here must stay 0
// to 9.
constexpr const char* KeyCaptions[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr TControlRow KeyRowAt(std::size_t i)
{
    // i is a place in the keypad's layout; the digit standing at that place picks the caption.
    return KeyRow(KeypadKeysAt[i], KeyCaptions[KeypadKeysAt[i].Digit]);
}

// PlaceDigitCount takes rows 1, 2 and 3 of this table as the three entry labels by their index, so
// a row put in before them would give those labels the wrong places. The order within the buttons
// is also their tab order.
constexpr TControlRow FixedControls[] = {
    {IdBev1, L"STATIC", "", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, 0, MainClientWidth, 2, &TFonts::Window},
    LabelRow(IdLab1, EntryLabelsAt[0]),
    LabelRow(IdLab2, EntryLabelsAt[1]),
    LabelRow(IdLab3, EntryLabelsAt[2]),
    KeyRowAt(0), KeyRowAt(1), KeyRowAt(2), KeyRowAt(3), KeyRowAt(4),
    KeyRowAt(5), KeyRowAt(6), KeyRowAt(7), KeyRowAt(8), KeyRowAt(9),
    BoxRow(IdBtnOk, "確認", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, OkAt),
    BoxRow(IdGrp, "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, GroupBoxAt),
};
// The table above names the keys 0 to 9 one by one; without this check a key added to the layout
// would get no button and no error.
static_assert(std::size(KeypadKeysAt) == 10);
constexpr RECT EntryRect{EntryAt.Left, EntryAt.Top, EntryAt.Left + EntryAt.Width, EntryAt.Top + EntryAt.Height};

// The menu items' commands and pictures (icon resources); the captions and
// shortcuts are the application layer's (MainMenu). New is the submenu of
// the draws' tables, made from them; a separator has no command. Reading
// images has none either: there is no scanner for Windows.
struct TItemBinding {
    TMenuItem Item;
    int Command;
    // Null for an item without a picture; BuildMenu then leaves the item's drawing wholly to
    // Windows.
    const wchar_t* Image = nullptr;
};
// The seven Auto commands are CmdAuto0 plus the number of digits, so Auto3 is CmdAuto0 + 3.
// Command subtracts to get the digits back, and SetAutoCheckTick passes the run from CmdAuto0 to
// CmdAuto0 + 6 as one radio group. The order of the rows is of no account, since BindingOf
// searches by item.
constexpr TItemBinding ItemBindings[] = {
    {TMenuItem::Open, CmdOpen, L"IMAGE_OPEN"}, {TMenuItem::Save, CmdSave, L"IMAGE_SAVE"},
    {TMenuItem::Overwrite, CmdOverwrite},      {TMenuItem::Edit, CmdEdit},
    {TMenuItem::FromAnnouncement, CmdFromAnnouncement}, {TMenuItem::Calendar, CmdCalendar},
    {TMenuItem::Record, CmdRecord},            {TMenuItem::Exit, CmdExit, L"IMAGE_EXIT"},
    {TMenuItem::Auto1, CmdAuto0 + 1},          {TMenuItem::Auto2, CmdAuto0 + 2},
    {TMenuItem::Auto3, CmdAuto0 + 3},          {TMenuItem::Auto4, CmdAuto0 + 4},
    {TMenuItem::Auto5, CmdAuto0 + 5},          {TMenuItem::Auto6, CmdAuto0 + 6},
    {TMenuItem::Auto0, CmdAuto0 + 0},          {TMenuItem::Use, CmdUse},
    {TMenuItem::Readme, CmdReadme},            {TMenuItem::Version, CmdVersion},
};

// Null for an item with no row, and BuildMenu then adds nothing for it. New and Images need no
// row, because BuildMenu handles them before it asks here.
const TItemBinding* BindingOf(TMenuItem item)
{
    const auto found = std::ranges::find(ItemBindings, item, &TItemBinding::Item);
    return found == std::end(ItemBindings) ? nullptr : &*found;
}

// A shortcut as an accelerator of `command`.
ACCEL Accelerator(const TShortcut& shortcut, int command)
{
    // Function keys count from 1: FunctionKey 5 gives VK_F1 + 4, which is VK_F5. Without one, the
    // letter's own code serves as the virtual-key code; the two agree for capital letters and
    // digits, not for small letters.
    const auto key = static_cast<WORD>(shortcut.FunctionKey > 0 ? VK_F1 + (shortcut.FunctionKey - 1) : shortcut.Letter);
    // FVIRTKEY makes Windows read the key as a virtual-key code, and FCONTROL has its meaning only
    // together with it.
    const auto flags = static_cast<BYTE>(FVIRTKEY | (shortcut.Control ? FCONTROL : 0));
    return {flags, key, static_cast<WORD>(command)};
}

// The caption with the shortcut's name after a tab, where Windows shows it.
std::wstring ItemCaption(const TMenuItemText& item)
{
    const std::string shortcut = ShortcutName(item.Shortcut);
    return WideOfUtf8(item.Caption) + (shortcut.empty() ? L"" : L"\t" + WideOfUtf8(shortcut));
}

// The brushes made in the constructor and the text background set in FieldBrush both take their
// colour from here, so that a marked field shows one colour behind its characters and around them.
COLORREF ShownColour(TSlotMark mark)
{
    const TColor colour = MarkColour(mark);
    // clBtnFace names the system's colour.
    return colour == 0x8000000F ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

// A label sizes itself to its caption in its face.

// The height of a line in the control's face.
int TextHeight(HWND control)
{
    // The DC does not come with the control's font, so that font is selected for the measuring.
    // The old one goes back before the release, since a font still selected into a DC must not be
    // deleted, and TFonts::Free deletes these.
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, L"桁", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cy;
}

void FitLabel(HWND label, int left, int top, int height, const TScale& scale)
{
    const std::wstring caption = WindowText(label);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    MoveWindow(label, scale(left), scale(top), size.cx, std::max<int>(size.cy, scale(height)), TRUE);
}

} // namespace

// The old handles are deleted here while controls may still hold them, so the caller has to send
// the new fonts out at once, as Layout does.
void TFonts::Make(const TScale& scale)
{
    Free();
    Window = MakeFont(scale, 12, L"MS UI Gothic");
    Entry = MakeFont(scale, 16, L"ＭＳ Ｐゴシック", FW_BOLD);
    Digits = MakeFont(scale, 15, L"ＭＳ Ｐゴシック");
}

// Each handle is set to null after its deletion, so that Make and the destructor can both call
// this without deleting a font twice.
void TFonts::Free()
{
    for (HFONT* font : {&Window, &Entry, &Digits}) {
        if (*font)
            DeleteObject(*font);
        *font = nullptr;
    }
}

// Leaves the window built but hidden. The menu comes before the layout because GridChanged reckons
// the outer size from the window as it stands, menu bar included.
TForm1::TForm1(TPrompts& prompts, const TProgramFolders& folders)
    : Prompts(prompts), Folders(folders), Numbers(*this), Checking(prompts, *this, Numbers, &LocalNow),
      Document(prompts, Numbers, *this, Checking, &LocalNow)
{
    const auto instance = GetModuleHandleW(nullptr);
    RegisterObjectClass(ClassName, &ObjectWindowProc<TForm1>);
    Window = CreateWindowExW(0, ClassName, L"", WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!Window)
        return;  // Handle() tells: nothing to build on
    // The brush for a mark stands at the index of the mark's enum value; FieldBrush relies on
    // that, so the array must be as long as there are marks.
    for (std::size_t mark = 0; mark < MarkBrushes.size(); ++mark)
        MarkBrushes[mark] = CreateSolidBrush(ShownColour(static_cast<TSlotMark>(mark)));
    BuildMenu();
    BuildControls();
    // Read from the window once it exists, as the DPI depends on where it came up, and before
    // Layout, which scales everything by it.
    Scale.Dpi = WindowDpi(Window);
    Layout();
    // Underlines under the accelerator letters always, and focus rectangles:
    // not only after Alt is pressed.
    SendMessageW(Window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
}

void TForm1::Start()
{
    Document.Start(Folders);
}

void TForm1::TakeStartFiles(const std::vector<std::filesystem::path>& files)
{
    // Of the files named, the one SplitStartFiles gives as Set is opened; without one the document
    // stays as it is.
    if (const auto set = SplitStartFiles(files).Set)
        Document.OpenNamed(*set);
}

void TForm1::TakeHandedFiles(const std::vector<std::filesystem::path>& files)
{
    // To the front first, so that the unsaved question comes up where the user looks.
    if (IsIconic(Window))
        ShowWindow(Window, SW_RESTORE);
    // Windows lets a background program come to the front only with leave. The later start gives
    // it in TInstance::HandOver, which calls AllowSetForegroundWindow for this process before it
    // sends its message.
    SetForegroundWindow(Window);
    TakeStartFiles(files);
}

TForm1::~TForm1()
{
    // These two windows were given the main window as their owner, and Windows destroys owned
    // windows together with the owner. So their objects go first, while their windows and the data
    // they show still exist.
    ReadingWindow.reset();
    RecordWindow.reset();
    // The subclass holds a raw pointer to this object, so it is taken off the buttons before the
    // object's parts go.
    for (HWND button : Keypad)
        RemoveWindowSubclass(button, &TForm1::ButtonKeys, 0);
    RemoveWindowSubclass(BtnOk, &TForm1::ButtonKeys, 0);
    Grid.reset();
    Edit.reset();
    DestroyObjectWindow(Window);
    // The menu bar needs no such call, since Windows destroys a window's menu with the window; an
    // accelerator table made by CreateAcceleratorTableW is the program's to free.
    if (Accelerators)
        DestroyAcceleratorTable(Accelerators);
    // Fonts and brushes go last, after the controls that drew with them.
    Fonts.Free();
    for (HBRUSH brush : MarkBrushes)
        DeleteObject(brush);
}

// The controls are made without place or size; Layout gives them both. Controls made later stand
// later in the tab order, which is why the table is gone through twice with the entry made in
// between.
void TForm1::BuildControls()
{
    const auto instance = GetModuleHandleW(nullptr);
    auto create = [&](const TControlRow& row) {
        return CreateWindowExW(0, row.Class, WideOfUtf8(row.Caption).c_str(), row.Style, 0, 0, 0, 0, Window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.Id)), instance, nullptr);
    };
    // The bevel and the labels, then the entry, then the buttons and the group box.
    for (const TControlRow& row : FixedControls)
        if (std::wstring_view(row.Class) == L"STATIC")
            create(row);
    Edit = std::make_unique<TDigitField>(Window, IdEdit, EntryMaxBytes);
    // A paste holding several numbers is reported as taken even when OfferRecordPaste goes no
    // further, so such a text is not put into the entry as well. For other text the answer is
    // false.
    Edit->SetPasteTaker([this](const std::string& pasted) {
        if (!HoldsSeveralNumbers(pasted))
            return false;
        OfferRecordPaste(pasted);
        return true;
    });
    for (const TControlRow& row : FixedControls)
        if (std::wstring_view(row.Class) != L"STATIC")
            create(row);
    Bev1 = GetDlgItem(Window, IdBev1);
    Lab1 = GetDlgItem(Window, IdLab1);
    Lab2 = GetDlgItem(Window, IdLab2);
    Lab3 = GetDlgItem(Window, IdLab3);
    for (int digit = 0; digit < 10; ++digit)
        Keypad[static_cast<std::size_t>(digit)] = GetDlgItem(Window, IdBtnN0 + digit);
    BtnOk = GetDlgItem(Window, IdBtnOk);
    Grp = GetDlgItem(Window, IdGrp);
    // A title to stand in the group box until ShowTable or ReshapeTable sets the one of the
    // document's table.
    SetWindowTextW(Grp, WideOfCp932(GridTitle(TableOf2004({}))).c_str());
    // Made after the other controls: OnMessage passes no WM_COMMAND on while Grid is null, so
    // notifications sent during the building do not reach Command before there is a grid to
    // repaint.
    Grid = std::make_unique<TPrizeGrid>(Window, Accessible);
    for (HWND button : Keypad)
        SetWindowSubclass(button, &TForm1::ButtonKeys, 0, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(BtnOk, &TForm1::ButtonKeys, 0, reinterpret_cast<DWORD_PTR>(this));
}

// Takes captions and order from MainMenu and the command numbers from ItemBindings. The
// accelerators are gathered on the way and made into one table at the end, from the same rows, so
// that a shortcut and its item send the same command.
void TForm1::BuildMenu()
{
    Menu1 = CreateMenu();
    std::vector<ACCEL> shortcuts;
    for (const TMenuText& menuText : MainMenu()) {
        HMENU menu = CreatePopupMenu();
        for (const TMenuItemText& item : menuText.Items) {
            if (item.Separator()) {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            } else if (item.Item == TMenuItem::New) {
                // Each entry's command is CmdNew1 plus its index: the third one sends CmdNew1 + 2,
                // and Command then opens draws[2] from a fresh call of PrizeTemplates. The list
                // must therefore come in the same order at both calls.
                HMENU templates = CreatePopupMenu();
                const std::vector<TPrizeTemplate> draws = PrizeTemplates();
                for (std::size_t i = 0; i < draws.size(); ++i)
                    AppendMenuW(templates, MF_STRING, static_cast<UINT_PTR>(CmdNew1 + static_cast<int>(i)),
                                WideOfCp932(draws[i].MenuLabel).c_str());
                AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(templates), ItemCaption(item).c_str());
            } else if (item.Item == TMenuItem::Images) {
                // Always offered, as on Linux: without the reader beside the
                // program its use says where the reader comes from.
                AppendMenuW(menu, MF_STRING, CmdImages, ItemCaption(item).c_str());
            } else if (const TItemBinding* binding = BindingOf(item.Item)) {
                const TItemBinding& row = *binding;
                AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(row.Command), ItemCaption(item).c_str());
                if (!item.Shortcut.Empty())
                    shortcuts.push_back(Accelerator(item.Shortcut, row.Command));
                if (row.Image) {
                    // Drawn by the window (WM_DRAWITEM), so that its alpha shows on every theme.
                    MENUITEMINFOW image{};
                    image.cbSize = sizeof image;
                    image.fMask = MIIM_BITMAP;
                    // This value makes Windows ask the owner window for the picture with
                    // WM_MEASUREITEM and WM_DRAWITEM, both answered in OnMessage.
                    image.hbmpItem = HBMMENU_CALLBACK;
                    SetMenuItemInfoW(menu, static_cast<UINT>(row.Command), FALSE, &image);
                    // WM_DRAWITEM brings the command's number only; DrawMenuImage finds the
                    // resource name for it in this list.
                    MenuImages.emplace_back(row.Command, row.Image);
                }
            }
        }
        // Kept for SetAutoCheckTick, which moves the radio mark within this menu.
        if (menuText.Menu == TMenuItem::Auto)
            AutoMenu = menu;
        AppendMenuW(Menu1, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), WideOfUtf8(menuText.Caption).c_str());
    }
    SetMenu(Window, Menu1);
    Accelerators = CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size()));
}

// Runs at the start, at a change of DPI and when the kumi row comes or goes. The fonts come first
// because label widths are measured in them, and GridChanged comes last because it sizes the
// window around what the steps before it have placed.
void TForm1::Layout()
{
    Fonts.Make(Scale);
    for (const TControlRow& row : FixedControls) {
        HWND control = GetDlgItem(Window, row.Id);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts.*row.Font), FALSE);
        const int top = row.Top + ShiftOf(row.Id);
        if (row.Width == 0)
            FitLabel(control, row.Left, top, row.Height, Scale);
        else
            MoveWindow(control, Scale(row.Left), Scale(top), Scale(row.Width), Scale(row.Height), TRUE);
    }
    // The loop has put the three entry labels at their table places; this moves them on where
    // their texts need more room. It may change CaptionShift, which GridChanged below adds to the
    // group box's left edge.
    PlaceDigitCount();
    PlaceKumiRow();
    SendMessageW(Edit->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Fonts.Entry), FALSE);
    MoveWindow(Edit->Handle(), Scale(EntryRect.left), Scale(EntryRect.top), Scale(EntryRect.right - EntryRect.left),
               Scale(EntryRect.bottom - EntryRect.top), TRUE);
    GridChanged();
}

// How far a control moves down for the kumi row, in 96-dpi units, so callers add it before
// scaling. The keypad and the 確認 button move; for other ids the answer is 0.
int TForm1::ShiftOf(int id) const
{
    const bool belowKumi = (id >= IdBtnN0 && id < IdBtnN0 + 10) || id == IdBtnOk;
    return belowKumi && KumiShown ? KumiRowHeight : 0;
}

// Made at the first ShowKumiField(true), not with the other controls. Until then EditKumi is null,
// which is what the other methods test before they touch the row. PlaceKumiRow gives it place,
// fonts and visibility.
void TForm1::BuildKumiRow()
{
    const auto instance = GetModuleHandleW(nullptr);
    LabKumi = CreateWindowExW(0, L"STATIC", WideOfUtf8(KumiFieldCaption()).c_str(), Label, 0, 0, 0, 0, Window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdLabKumi)), instance, nullptr);
    EditKumi = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                               Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdEditKumi)), instance, nullptr);
    // The limit holds for what the user types or pastes; text set by SetKumiText is not cut by it.
    SendMessageW(EditKumi, EM_LIMITTEXT, KumiMaxCharacters, 0);
    // In the tab order right after the entry.
    SetWindowPos(LabKumi, Edit->Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(EditKumi, LabKumi, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Accessible.Started())  // else NameControls names it at the first showing
        Accessible.SetName(EditKumi, WideOfUtf8(KumiFieldName()));
}

void TForm1::PlaceKumiRow()
{
    if (!EditKumi)
        return;
    SendMessageW(LabKumi, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts.Window), FALSE);
    SendMessageW(EditKumi, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts.Entry), FALSE);
    FitLabel(LabKumi, KumiLabelAt.Left, KumiLabelAt.Top, KumiLabelAt.Height, Scale);
    MoveWindow(EditKumi, Scale(KumiFieldAt.Left), Scale(KumiFieldAt.Top), Scale(KumiFieldAt.Width),
               Scale(KumiFieldAt.Height), TRUE);
    ShowWindow(LabKumi, KumiShown ? SW_SHOWNA : SW_HIDE);
    ShowWindow(EditKumi, KumiShown ? SW_SHOWNA : SW_HIDE);
}

// Fits the group box, the deadline line and the window to the grid as it is now. Grid->Place is
// given its corner in pixels but answers with a size in 96-dpi units, which is why box is scaled
// at each use in pixels and compared unscaled with LeastClient.
void TForm1::GridChanged()
{
    // CaptionShift is measured in pixels, so it is added after the scaling, here and in
    // clientWidth.
    const POINT grp{Scale(GrpAt.x) + CaptionShift, Scale(GrpAt.y)};
    const SIZE box = Grid->Place(grp, Scale, Fonts.Window, Fonts.Digits);
    MoveWindow(Grp, grp.x, grp.y, Scale(box.cx), Scale(box.cy), TRUE);
    // The keypad's side stays as laid out; the group box takes what its rows need.
    const int body = std::max(LeastClient.cy + (KumiShown ? KumiRowHeight : 0), GrpAt.y + box.cy + GrpMargin);
    // The label's own style bit is read, not IsWindowVisible: that one says no for any child of a
    // hidden window, and the first layouts run before Show.
    const bool deadline = LabDeadline && (GetWindowLongW(LabDeadline, GWL_STYLE) & WS_VISIBLE) != 0;
    const SIZE client{std::max(LeastClient.cx, GrpAt.x + box.cx + GrpMargin), body + (deadline ? DeadlineHeight : 0)};
    if (deadline) {
        // The label's font is sent here and not in Layout, and it has to come before FitLabel,
        // which measures the text in it.
        SendMessageW(LabDeadline, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts.Window), FALSE);
        FitLabel(LabDeadline, DeadlineLeft, body, 12, Scale);
    }
    const int clientWidth = Scale(client.cx) + CaptionShift;
    MoveWindow(Bev1, 0, 0, clientWidth, Scale(2), TRUE);
    // The outer size for that client area, with the menu bar as it wraps.
    RECT outer{};
    RECT inner{};
    GetWindowRect(Window, &outer);
    GetClientRect(Window, &inner);
    // Outer size less client size is what frame, caption and menu take; the wanted client area is
    // added to that. With an outer height of 400 and a client height of 340, a wanted 500 gives
    // 560.
    const int width = (outer.right - outer.left) - inner.right + clientWidth;
    int height = (outer.bottom - outer.top) - inner.bottom + Scale(client.cy);
    SetWindowPos(Window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(Window, &inner);
    // The new width can make the menu bar wrap into more or fewer lines, which changes the client
    // height. If 500 pixels were wanted and 480 came out, the height grows by the missing 20 and
    // is set once more.
    if (inner.bottom != Scale(client.cy)) {
        height += Scale(client.cy) - inner.bottom;
        SetWindowPos(Window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Before the first showing there is no need to centre, as Show does it; and with the size
    // unchanged the window stays where the user has put it.
    if (!Shown || (width == outer.right - outer.left && height == outer.bottom - outer.top))
        return;
    // A shown window that changed its size is centred in the work area again,
    // as the Qt window is, so that a grown one never leaves the screen; and
    // drawn anew whole, so that the old group box's frame goes from under
    // the new fields.
    const TPoint at = CentreInWorkArea(width, height, WorkArea());
    SetWindowPos(Window, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The record followed the new size at the old place: it follows the move too.
    if (RecordWindow)
        RecordWindow->FollowOwner();
    RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::Show()
{
    // Before the first showing: every mark cleared, the window in the middle.
    Grid->RepaintMarks();
    RECT outer{};
    GetWindowRect(Window, &outer);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    const TPoint at = CentreInWorkArea(w, h, WorkArea());
    SetWindowPos(Window, HWND_TOP, at.X, at.Y, w, h, SWP_SHOWWINDOW);
    SetFocus(Edit->Handle());
    // Set after the placing: from now on a change of size in GridChanged centres the window again.
    Shown = true;
    // Image files dropped on the window are read, where the reader is.
    DragAcceptFiles(Window, CardReaderIn(Folders.Program) ? TRUE : FALSE);
    // Posted, not called, so that the showing is finished before NameControls runs from the
    // message loop.
    PostMessageW(Window, StartAccessibility, 0, 0);
}

void TForm1::NameControls()
{
    Accessible.Start();
    // Names for a screen reader where the caption alone says too little.
    Accessible.SetName(Edit->Handle(), WideOfUtf8(EntryAccessibleName()));
    if (EditKumi)
        Accessible.SetName(EditKumi, WideOfUtf8(KumiFieldName()));
    for (int digit = 0; digit < 10; ++digit)
        Accessible.SetName(Keypad[static_cast<std::size_t>(digit)], WideOfUtf8(KeypadKeyName(digit)));
    Grid->Describe();
}

// The order matters: TranslateAcceleratorW does not look at which window a key was meant for, so
// the record and reading windows must have their turn before the main window's shortcuts. True
// means the message is used up and must not be dispatched.
bool TForm1::TranslateKeys(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.wParam == VK_F6 && SwitchWindows(message.hwnd))
        return true;
    if (RecordWindow && RecordWindow->TranslateKeys(message))
        return true;
    if (ReadingWindow && ReadingWindow->TranslateKeys(message))
        return true;
    if (TranslateAcceleratorW(Window, Accelerators, &message))
        return true;
    // Gives Tab and the arrow keys their dialog meaning although this is no dialog; for Enter it
    // asks the window with DM_GETDEFID, answered in OnMessage.
    return IsDialogMessageW(Window, &message) != FALSE;
}

bool TForm1::SwitchWindows(HWND from)
{
    // F6, as between a program's panes: the main window and the record, both ways.
    if (!RecordWindow || !IsWindowVisible(RecordWindow->Handle()) || IsIconic(RecordWindow->Handle()))
        return false;
    HWND record = RecordWindow->Handle();
    const bool inRecord = from == record || IsChild(record, from);
    // The key came from a window that is neither of the two, such as the reading window; false
    // lets the F6 go on through the rest of TranslateKeys.
    if (!inRecord && from != Window && !IsChild(Window, from))
        return false;
    SetActiveWindow(inRecord ? Window : record);
    return true;
}

// Looks through the direct children only and gives null for an unknown name. The kumi row and the
// deadline label are found once they have been made.
HWND TForm1::Control(std::string_view name) const
{
    for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ControlName(GetDlgCtrlID(child)) == name)
            return child;
    return nullptr;
}

// Null for a control the grid has no mark for, and OnMessage then leaves the colours to Windows.
// The brush stays this object's own and must not be deleted by whoever gets it.
HBRUSH TForm1::FieldBrush(HDC dc, HWND field) const
{
    const std::optional<TSlotMark> mark = Grid->MarkOf(field);
    if (!mark)
        return nullptr;
    // Text stays black on every mark.
    SetTextColor(dc, RGB(0, 0, 0));
    // The background colour is painted behind the characters and the brush fills the rest of the
    // field, so both must come from the same mark.
    SetBkColor(dc, ShownColour(*mark));
    return MarkBrushes[static_cast<std::size_t>(*mark)];
}

// TMainView

void TForm1::SetEntryText(const std::string& text, std::size_t caret)
{
    // The edit control sends EN_CHANGE while its text is being set. With Setting up, Command still
    // lets the field take in the text but does not report it to Checking as an edit.
    Setting = true;
    Edit->SetCp932Text(text);
    Setting = false;
    // caret counts CP932 bytes, the control counts characters, so the text before the caret is
    // converted and its length taken. For "１２" and a caret of 2 bytes, the part before it is one
    // character, and the caret goes to 1.
    const auto at = static_cast<WPARAM>(WideOfCp932(std::string_view(text).substr(0, caret)).size());
    SendMessageW(Edit->Handle(), EM_SETSEL, at, static_cast<LPARAM>(at));
}

void TForm1::SelectEntry()
{
    if (GetFocus() != Edit->Handle())
        SetFocus(Edit->Handle());
    SendMessageW(Edit->Handle(), EM_SETSEL, 0, -1);
}

void TForm1::ShowKumiField(bool shown)
{
    // A full Layout moves the keypad and may resize the window, so it is spared when nothing
    // changes.
    if (shown == KumiShown)
        return;
    if (!EditKumi)
        BuildKumiRow();
    // Set before Layout, since ShiftOf, PlaceKumiRow and GridChanged all read it there.
    KumiShown = shown;
    Layout();
}

void TForm1::SetKumiText(const std::string& text)
{
    // Before the row has been made the text is dropped, not kept for later: ShowKumiField(true)
    // has to come first.
    if (!EditKumi)
        return;
    Setting = true;
    SetWindowTextW(EditKumi, WideOfCp932(text).c_str());
    Setting = false;
}

void TForm1::FocusKumi()
{
    if (!KumiShown)
        return;
    SetFocus(EditKumi);
    SendMessageW(EditKumi, EM_SETSEL, 0, -1);
}

void TForm1::ShowDeadline(const std::optional<TDeadlineNotice>& notice)
{
    // The calendar command can be chosen only while there is a deadline to show.
    EnableMenuItem(Menu1, CmdCalendar, MF_BYCOMMAND | (notice ? MF_ENABLED : MF_GRAYED));
    if (!notice && !LabDeadline)
        return;
    if (!LabDeadline)
        LabDeadline = CreateWindowExW(0, L"STATIC", L"", Label & ~WS_VISIBLE, 0, 0, 0, 0, Window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdLabDeadline)),
                                      GetModuleHandleW(nullptr), nullptr);
    // Read in WM_CTLCOLORSTATIC, where it decides whether the label is drawn in the warning
    // colour.
    DeadlineWarned = notice && notice->Warned;
    if (notice)
        SetWindowTextW(LabDeadline, WideOfUtf8(notice->Text).c_str());
    // Shown or hidden before GridChanged, which reads the label's visible bit to decide whether
    // the window needs the extra height.
    ShowWindow(LabDeadline, notice ? SW_SHOWNA : SW_HIDE);
    GridChanged();
    // The warning can change while text and place stay the same, and then nothing else would have
    // the label drawn in its new colour.
    InvalidateRect(LabDeadline, nullptr, TRUE);
}

void TForm1::ShowTable(const TPrizeTable& table)
{
    // Filling the grid changes its fields, and each tells of it with EN_CHANGE; Setting keeps
    // FieldChanged from passing these on to the document as the user's edits. GridChanged follows
    // because another table can need another size.
    Setting = true;
    SetWindowTextW(Grp, WideOfCp932(GridTitle(table)).c_str());
    Grid->SetTable(table);
    Setting = false;
    GridChanged();
}

void TForm1::ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins)
{
    Setting = true;
    SetWindowTextW(Grp, WideOfCp932(GridTitle(shape)).c_str());
    Grid->Reshape(shape, origins);
    Setting = false;
    GridChanged();
}

void TForm1::SetFieldText(std::size_t row, std::size_t number, const std::string& bytes)
{
    Setting = true;
    Grid->SetFieldText(row, number, bytes);
    Setting = false;
}

void TForm1::ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                           const std::optional<std::string>& note)
{
    Grid->SetMark(row, number, mark, note);
}

void TForm1::SetCaption(const std::string& caption)
{
    SetWindowTextIfChanged(Window, WideOfCp932(caption));
}

void TForm1::SetDigitCountCaption(const std::string& caption)
{
    // The same caption again must cost nothing, since PlaceDigitCount can end in resizing the
    // window.
    if (WindowText(Lab2) == WideOfCp932(caption))
        return;
    SetWindowTextW(Lab2, WideOfCp932(caption).c_str());
    PlaceDigitCount();
}

void TForm1::PlaceDigitCount()
{
    // "下１桁～６桁:", "（" with the count, "桁）": each part after the one
    // before, wherever a face makes one wider than its room; the group box
    // leaves room for the widest count, so that "桁）" never goes under it.
    // Each label moves once, straight to its place, and is drawn anew there:
    // a move by way of another place left parts of the old picture.
    const TControlRow& lab1 = FixedControls[1];
    const TControlRow& lab2 = FixedControls[2];
    const TControlRow& lab3 = FixedControls[3];
    // Puts one label at a left edge given in pixels and returns its right edge, where the next
    // label may begin at the earliest.
    const auto place = [this](HWND label, const TControlRow& row, int left) {
        const int top = Scale(row.Top + ShiftOf(row.Id));
        const int height = std::max<int>(TextHeight(label), Scale(row.Height));
        const int width = TextWidth(label, WindowText(label));
        SetWindowPos(label, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        InvalidateRect(label, nullptr, TRUE);
        return left + width;
    };
    // Each label starts at its place in the layout or where the one before it ends, whichever is
    // further right: with a place at 60 and the first label ending at 66, the count starts at 66.
    const int countLeft = std::max<int>(Scale(lab2.Left), place(Lab1, lab1, Scale(lab1.Left)));
    const int countRight = place(Lab2, lab2, countLeft);
    const int endRight = place(Lab3, lab3, std::max<int>(Scale(lab3.Left), countRight));
    int widestCount = 0;
    // Goes through the captions for 0, 1, 2 digits and so on until there is none for a length. The
    // widest of all is used, not the present one, so that the group box does not move while the
    // user types.
    for (std::size_t length = 0; const auto caption = DigitCountCaption(length); ++length)
        widestCount = std::max(widestCount, TextWidth(Lab2, WideOfCp932(*caption)));
    // The bracket is the width of the last label alone. With countLeft 70, a widest count of 20
    // and a last label of 24, the captions can reach 114.
    const int captionEnd = countLeft + widestCount + (endRight - std::max<int>(Scale(lab3.Left), countRight));
    // How far the group box must go right to stay clear, never to the left. At 96 dpi, with the
    // captions reaching 114 and the group box at 110, it is 114 + 2 - 110 = 6.
    const int shift = std::max(0, captionEnd + Scale(2) - Scale(GrpAt.x));
    // GridChanged does not call back here, so this cannot run in a circle; an unchanged shift
    // leaves the window alone.
    if (shift != CaptionShift) {
        CaptionShift = shift;
        if (Grid)
            GridChanged();
    }
}

void TForm1::SetSpokenResult(const std::string& text)
{
    // The last check's result, where a screen reader finds it on the entry,
    // and said at once (empty: the entry changed, nothing is said).
    Accessible.Announce(Edit->Handle(), WideOfCp932(text));
}

void TForm1::SetAutoCheckTick(int digits)
{
    // Marks the chosen item and takes the mark off the others in the range; digits must be 0 to 6,
    // as the run of commands has no more.
    CheckMenuRadioItem(AutoMenu, CmdAuto0, CmdAuto0 + 6, CmdAuto0 + digits, MF_BYCOMMAND);
}

void TForm1::RecordChanged()
{
    if (RecordWindow)
        RecordWindow->ShowNewChecks();
}

void TForm1::DrawMenuImage(const DRAWITEMSTRUCT& item) const
{
    for (const auto& [command, name] : MenuImages) {
        if (static_cast<UINT>(command) != item.itemID)
            continue;
        // The size must agree with the one answered to WM_MEASUREITEM. The icon is loaded as
        // shared, so it belongs to the system and is not destroyed after the drawing.
        const int size = Scale(16);
        // The picture's own size for the DPI, from the same resource.
        const auto icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, LR_SHARED));
        // Centred in the item's height: in an item 22 pixels high, a 16-pixel picture starts 3
        // below the top.
        const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size) / 2;
        DrawIconEx(item.hDC, item.rcItem.left, top, icon, size, size, 0, nullptr, DI_NORMAL);
    }
}

// Handlers

void TForm1::Command(int id, int notification, HWND control)
{
    // control is null when the command comes from a menu or a shortcut, so the tests with control
    // concern real child windows only. The text fields are dealt with first, because their
    // notifications must not reach the switch on commands below.
    if (control && id == IdEdit) {
        if (notification == EN_CHANGE) {
            // Called even while Setting is up: the field must take in its new text in both cases,
            // and only the report to Checking is held back.
            Edit->TextChanged();
            if (!Setting)
                Checking.EntryEdited(Edit->Cp932Text().Cp932);
        }
        return;
    }
    if (control && id == IdEditKumi) {
        if (notification == EN_CHANGE && !Setting)
            Checking.KumiEdited(Cp932OfWideLossy(WindowText(EditKumi)));
        return;
    }
    if (control && id >= IdField && notification == EN_CHANGE) {
        FieldChanged(control);
        return;
    }
    // Buttons can send other notifications than a click; without this test one of those would set
    // off the command. Menu items and shortcuts pass, having no control.
    if (control && notification != BN_CLICKED)
        return;
    if (id >= IdBtnN0 && id < IdBtnN0 + 10)
        return BtnN0Click(id - IdBtnN0);
    if (id >= CmdAuto0 && id <= CmdAuto0 + 6)
        return mmmAuto0Click(id - CmdAuto0);
    const std::vector<TPrizeTemplate> draws = PrizeTemplates();
    if (id >= CmdNew1 && id < CmdNew1 + static_cast<int>(draws.size()))
        return Document.New(draws[static_cast<std::size_t>(id - CmdNew1)].Table);
    switch (id) {
    case IdBtnOk: Checking.Check(); break;
    case CmdOpen: Document.Open(); break;
    case CmdSave: Document.Save(); break;
    case CmdOverwrite: Document.Overwrite(); break;
    case CmdEdit: mmmEditClick(); break;
    case CmdFromAnnouncement: Document.NewFromAnnouncement(Utf8OfWide(ClipboardText(Window))); break;
    case CmdCalendar: Document.AddToCalendar(); break;
    case CmdRecord: mmmRecordClick(); break;
    case CmdImages: ReadImageFiles({}); break;
    case CmdExit: mmmExitClick(); break;
    case CmdUse: mmmUseClick(); break;
    case CmdReadme: mmmReadmeClick(); break;
    case CmdVersion: mmmVersionClick(); break;
    default: break;
    }
}

LRESULT CALLBACK TForm1::ButtonKeys(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self)
{
    // Digits, Backspace and Delete typed while a keypad button or 確認 has
    // the focus go to the entry as if typed there; its selection, kept
    // meanwhile, takes them.
    const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
    // Digits and Backspace arrive as WM_CHAR, but Delete makes no character and has to be caught
    // as a key press. With Ctrl or Alt held, keys stay with the button.
    const bool forEntry = plain && ((message == WM_CHAR && ((wParam >= L'0' && wParam <= L'9') || wParam == L'\b'))
                                    || (message == WM_KEYDOWN && wParam == VK_DELETE));
    if (!forEntry)
        return DefSubclassProc(button, message, wParam, lParam);
    HWND entry = reinterpret_cast<TForm1*>(self)->Edit->Handle();
    // Moved before the message is sent, so that the keys after this one go straight to the entry.
    // SetFocus alone does not change the selection, which the typed key then replaces.
    SetFocus(entry);
    return SendMessageW(entry, message, wParam, lParam);
}

void TForm1::BtnN0Click(int digit)
{
    // The digit replaces the entry's selection, or goes in at its caret; a
    // full entry with nothing selected takes none. The focus stays here.
    HWND entry = Edit->Handle();
    const std::wstring& text = Edit->Text();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(entry, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // EM_GETSEL answers in characters, while Checking takes a start and a length in CP932 bytes,
    // so the text before each end is converted and measured. In "１2" with the "2" selected, the
    // ends 1 and 2 become 2 and 3 bytes: start 2, length 1.
    const std::size_t byteStart = Cp932OfWideLossy(std::wstring_view(text).substr(0, start)).size();
    const std::size_t byteEnd = Cp932OfWideLossy(std::wstring_view(text).substr(0, end)).size();
    Checking.KeypadDigit(digit, byteStart, byteEnd - byteStart);
}

void TForm1::FieldChanged(HWND field)
{
    const auto place = Grid->PlaceOf(field);
    if (!place)
        return;
    TDigitField& digits = Grid->Field(place->first, place->second);
    // First the field takes in the new text, then that text is read for the document; while
    // Setting is up the document is not told.
    digits.TextChanged();
    if (!Setting)
        Document.FieldEdited(place->first, place->second, digits.Cp932Text());
}

void TForm1::mmmAuto0Click(int digits)
{
    Checking.ChooseAutoCheck(digits);
}

void TForm1::mmmEditClick()
{
    TPrizeTableEditor editor(Prompts, Numbers.Table(), Window, Accessible);
    // No value means the editor was left without a new table, and the document keeps the one it
    // has.
    if (const std::optional<TEditedTable> edited = editor.ShowModal())
        Document.TakeEditedTable(edited->Table, edited->Origins);
}

void TForm1::mmmRecordClick()
{
    // Asked for again while it is open: the keyboard goes to it.
    const bool open = RecordWindow && IsWindowVisible(RecordWindow->Handle()) && !IsIconic(RecordWindow->Handle());
    // Made at the first use and then kept, so its callbacks hold this object for as long as the
    // window lives; the destructor drops the window first.
    if (!RecordWindow) {
        // A long paste comes in several parts, and the marks are repainted once after the last. It
        // has to be done here because these checks do not pass through this window's WM_COMMAND,
        // where the repainting otherwise follows.
        auto checkNumbers = [this](std::span<const TCardNumber> numbers, bool last) {
            Checking.CheckPasted(numbers, last);
            if (last)
                Grid->RepaintMarks();
        };
        RecordWindow = std::make_unique<TRecordWindow>(Prompts, Checking.Record(), checkNumbers,
                                                       [this] {
                                                           Checking.ClearRecord();
                                                           SetSpokenResult({});
                                                       },
                                                       Window, Accessible);
        if (CardReaderIn(Folders.Program))
            RecordWindow->SetReadImages([this](const std::vector<std::filesystem::path>& files) { ReadImageFiles(files); });
        // The functions are matched to the fields of TSeasonCommands by their order alone: Delete,
        // Undo, Table, Kept, TakeLines. A field put in between there needs its function at the
        // same place here.
        RecordWindow->SetSeasonCommands(
            {[this](std::span<const std::size_t> lines) { Checking.DeleteLines(lines); },
             [this] { return Checking.UndoDelete(); }, [this] { return Numbers.Table(); },
             [this] { return Checking.Season(); },
             [this](const std::vector<TRecordedCheck>& lines) { Checking.TakeReadLines(lines); }});
    }
    Checking.ShowSeason();
    RecordWindow->ShowNewChecks();
    RecordWindow->ShowBeside();
    if (open)
        SetActiveWindow(RecordWindow->Handle());
}

void TForm1::ReadImageFiles(const std::vector<std::filesystem::path>& files)
{
    // The reader is looked for at each use: it may have gone since the start.
    const std::optional<std::filesystem::path> reader = CardReaderIn(Folders.Program);
    if (!reader) {
        Prompts.Warn(Utf8OfCp932(ReaderMissingText()), TBoxScope::Window);
        return;
    }
    // Files that were dropped are taken as they are. With none, as from the menu, ImageFileDialog
    // is asked if it is set, and otherwise the system's file dialog; an empty answer ends the
    // command.
    const std::vector<std::filesystem::path> chosen =
        !files.empty() ? files : ImageFileDialog ? ImageFileDialog() : ChooseImageFiles(Window);
    if (chosen.empty())
        return;
    if (!ReadingWindow)
        ReadingWindow = std::make_unique<TReadingWindow>(
            Prompts, *reader, [this] { return Numbers.Table(); },
            [this](const TCardNumber& number, const std::string& image) {
                Checking.CheckRead(number, image);
                Grid->RepaintMarks();
            },
            Window);
    ReadingWindow->SetRecord(&Checking.Record());
    ReadingWindow->ShowWindowNow();
    ReadingWindow->ReadImages(chosen);
}

void TForm1::OfferRecordPaste(const std::string& pasted)
{
    if (!Checking.OfferRecordPaste(pasted))
        return;
    // Comes before the paste because it makes RecordWindow when there is none yet, and the next
    // line uses it unchecked.
    mmmRecordClick();
    RecordWindow->PasteText(pasted);
    Grid->RepaintMarks();
}

void TForm1::mmmExitClick()
{
    Close();
}

// The menu's exit and WM_CLOSE both end here, so neither gets round the document's say. Destroying
// the window brings WM_DESTROY, which ends the message loop; this object itself lives on until its
// owner drops it.
void TForm1::Close()
{
    if (Document.MayClose())
        DestroyWindow(Window);
}

void TForm1::mmmUseClick()
{
    Prompts.Inform(UsageText(), TBoxScope::Window);
}

void TForm1::mmmReadmeClick()
{
    ShowReadme(Prompts, Folders.Program);
}

void TForm1::mmmVersionClick()
{
    TFormVersion dialog(Prompts, Window);
    dialog.ShowModal();
}

// A case that returns has answered the message; one that breaks hands it on to DefWindowProcW with
// wParam as it is by then.
LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The controls made before the grid already tell of their changes.
        if (!Grid)
            break;
        Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        // Repaints once after the whole command, however many marks it has set. Checks that come
        // from the record or reading window do not pass here and call RepaintMarks themselves.
        Grid->RepaintMarks();
        return 0;
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU)
            break;
        item.itemWidth = static_cast<UINT>(Scale(16));
        item.itemHeight = static_cast<UINT>(Scale(16));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU)
            break;
        DrawMenuImage(item);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == LabDeadline && LabDeadline && DeadlineWarned) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, static_cast<COLORREF>(DeadlineWarningColour));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            // A system brush, which belongs to Windows and is not freed by anyone here.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_CTLCOLOREDIT:
        if (HBRUSH brush = FieldBrush(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case StartAccessibility:
        NameControls();
        return 0;
    case DM_GETDEFID:
        // 確認 is the default button: Enter in a field clicks it.
        return MAKELRESULT(IdBtnOk, DC_HASDEFID);
    case WM_UPDATEUISTATE:
        // Whatever hides them, the underlines stay.
        if (LOWORD(wParam) == UIS_SET && (HIWORD(wParam) & UISF_HIDEACCEL)) {
            // Turns the request to hide into one to show, and the changed wParam goes on to
            // DefWindowProcW below.
            wParam = MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS);
        }
        break;
    case WM_SIZE:
        // A minimized window has no size worth following, so the record stays where it is until
        // the window comes back.
        if (RecordWindow && wParam != SIZE_MINIMIZED)
            RecordWindow->FollowOwner();
        break;
    case WM_DPICHANGED: {
        // Set first, since Layout scales by it. The suggested rectangle brings the window to its
        // place for the new DPI; Layout then makes the fonts anew and GridChanged sets the exact
        // size.
        Scale.Dpi = LOWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    case WM_DROPFILES:
        ReadImageFiles(DroppedFiles(reinterpret_cast<HDROP>(wParam)));
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
