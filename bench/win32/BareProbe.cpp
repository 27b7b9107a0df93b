// Started afresh by tavinko_win32_bench for each measured start-up: a bare
// Win32 window with the main window's controls, menu and faces, and nothing
// behind them, up to its first showing.

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

namespace {

// The parent destroys its child windows with itself, so callers may ignore the handle. The font is
// only borrowed by the control and must outlive it.
HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h,
           HFONT font, DWORD extended = 0)
{
    HWND child = CreateWindowExW(extended, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // A new control starts with the system font, so the face has to be sent. FALSE asks for no
    // redraw, as the parent is not on the screen yet.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

HFONT Font(int pixels, int weight, const wchar_t* face)
{
    // A negative height asks for the height of the characters rather than of the line cell, which
    // includes internal leading.
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
}

} // namespace

int wmain()
{
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // A system colour stands in for a brush here only when 1 is added to its index.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    HMENU bar = CreateMenu();
    // The three menus repeat the ids 1000 to 1006, which does no harm because no command is
    // handled. The bar owns the menus attached to it, and the window owns the bar.
    for (const wchar_t* caption : {L"ファイル(&F)", L"自動確認(&A)", L"ヘルプ(&H)"}) {
        HMENU menu = CreatePopupMenu();
        for (int item = 0; item < 7; ++item)
            AppendMenuW(menu, MF_STRING, 1000 + item, L"下１桁目で自動確認(&1)");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), caption);
    }
    // Created without WS_VISIBLE, so that all controls exist before the window first shows.
    HWND window = CreateWindowExW(0, L"BareWindow", L"2004年の当せん番号.dat - タビンコ",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 349, 223, nullptr, bar, GetModuleHandleW(nullptr), nullptr);
    HFONT ui = Font(12, FW_NORMAL, L"MS UI Gothic");
    HFONT entry = Font(16, FW_BOLD, L"ＭＳ Ｐゴシック");
    HFONT digits = Font(15, FW_NORMAL, L"ＭＳ Ｐゴシック");
    Child(window, L"STATIC", L"", SS_ETCHEDHORZ, 0, 0, 341, 2, ui);
    for (int i = 0; i < 3; ++i)
        Child(window, L"STATIC", L"下１桁～６桁:", SS_LEFT, 8 + 36 * i, 12, 30, 12, ui);
    Child(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 8, 28, 117, 24, entry, WS_EX_CLIENTEDGE);
    for (int digit = 0; digit < 10; ++digit) {
        // The full-width digits are consecutive in Unicode, so adding the digit gives its
        // character.
        const wchar_t caption[] = {static_cast<wchar_t>(L'０' + digit), L'\0'};
        // Three columns: digit 7 goes to column 1 of row 2, at 48, 116. Digit 9 is alone in the
        // last row, and the confirm button fills the space beside it.
        Child(window, L"BUTTON", caption, WS_TABSTOP, 8 + 40 * (digit % 3), 60 + 28 * (digit / 3), 37, 25, digits);
    }
    Child(window, L"BUTTON", L"確認", WS_TABSTOP | BS_DEFPUSHBUTTON, 48, 144, 77, 25, ui);
    Child(window, L"BUTTON", L"当せん番号 （Ａ組Ｂ組共通）", BS_GROUPBOX, 132, 8, 201, 161, ui);
    for (int row = 0; row < 5; ++row)
        Child(window, L"STATIC", L"１等(　 ６桁):", SS_LEFT, 140, 30 + 28 * row, 62, 12, ui);
    // Two columns; the ninth box, slot 8, stands alone in the fifth row.
    for (int slot = 0; slot < 9; ++slot)
        Child(window, L"EDIT", L"834131", WS_TABSTOP | ES_AUTOHSCROLL, 204 + 64 * (slot % 2), 27 + 28 * (slot / 2),
              57, 23, digits, WS_EX_CLIENTEDGE);
    // SWP_NOSIZE makes the two zeros be ignored, so the window keeps its size.
    SetWindowPos(window, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Sends the window's pending paint message directly, which matters as there is no message loop
    // to deliver it.
    UpdateWindow(window);
    return IsWindowVisible(window) ? 0 : 1;
}
