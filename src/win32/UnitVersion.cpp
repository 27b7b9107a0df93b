/*
 * Builds a small modal dialog showing an icon, version texts and a home page link, and runs it
 * until it is closed. The constructor creates the window hidden and fills it with controls, then
 * ShowModal places it and enters the modal loop, which ends through the Closed flag. The link is a
 * static control whose subclass procedure turns mouse messages into hover and click calls. Hovered
 * is shared between those calls and the dialog's own message handler, which picks the link's
 * colour from it and clears it when the pointer moves elsewhere.
 */
#include "win32/UnitVersion.h"

#include "app/Placement.h"
#include "win32/PrizeGrid.h"
#include "win32/WorkArea.h"
#include "app/VersionTexts.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

constexpr wchar_t ClassName[] = L"TavinkoVersion";
// Client area before scaling. The OK button ends at 200 + 89 = 289 across and 120 + 21 = 141 down,
// which leaves margins of 9 and 8.
constexpr SIZE Client{298, 149};
// Starting at 10 keeps these ids clear of IDOK (1) and IDCANCEL (2), which close the dialog in
// WM_COMMAND.
enum : int { IdImgIcon = 10, IdLabName, IdLabVersion, IdLabName2, IdLabCopy, IdLabHome, IdBev };

} // namespace

// The window starts with no size and without WS_VISIBLE; Build gives it its size and ShowModal its
// place.
TFormVersion::TFormVersion(TPrompts& prompts, HWND owner) : Prompts(prompts), Owner(owner)
{
    const auto instance = GetModuleHandleW(nullptr);
    RegisterObjectClass(ClassName, &ObjectWindowProc<TFormVersion>);
    Window = CreateWindowExW(WS_EX_DLGMODALFRAME, ClassName, WideOfUtf8(VersionTexts().Title).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr, instance, this);
    Build();
}

// The window goes first, so that no control still holds a font or the icon when these are deleted.
TFormVersion::~TFormVersion()
{
    DestroyObjectWindow(Window);
    for (HFONT font : {DialogFont, NameFont, VersionFont, LinkFont, LinkHoverFont})
        if (font)
            DeleteObject(font);
    if (Icon)
        DestroyIcon(Icon);
}

void TFormVersion::Build()
{
    Dpi = WindowDpi(Window);
    const TScale scale{Dpi};
    DialogFont = MakeFont(scale, 12, L"ＭＳ Ｐゴシック");
    NameFont = MakeFont(scale, 16, L"ＭＳ Ｐ明朝", FW_BOLD);
    VersionFont = MakeFont(scale, 16, L"Arial Black", FW_NORMAL, true, false, ANSI_CHARSET);
    LinkFont = MakeFont(scale, 12, L"ＭＳ Ｐゴシック");
    LinkHoverFont = MakeFont(scale, 12, L"ＭＳ Ｐゴシック", FW_NORMAL, false, true);
    const auto instance = GetModuleHandleW(nullptr);
    Icon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, scale(32), scale(32), 0));

    // Places and sizes are unscaled. A null Font marks a control without text: it gets no
    // WM_SETFONT and keeps the height given here.
    struct TRow {
        int Id;
        const wchar_t* Class;
        std::wstring Caption;
        DWORD Style;
        int Left, Top, Width, Height;
        HFONT Font;
    };
    // One line each: Japanese text would wrap at any character.
    constexpr DWORD Label = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    const TVersionTexts& texts = VersionTexts();
    const TRow rows[] = {
        {IdImgIcon, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZEIMAGE, 8, 8, 32, 32, nullptr},
        {IdLabName, L"STATIC", WideOfUtf8(texts.Name), Label, 48, 16, 242, 16, NameFont},
        {IdLabVersion, L"STATIC", WideOfUtf8(texts.Version), Label, 48, 32, 242,
         23, VersionFont},
        {IdLabName2, L"STATIC", WideOfUtf8(texts.Maker), Label, 48, 64, 233, 12, DialogFont},
        {IdLabCopy, L"STATIC", WideOfUtf8(texts.Copyright), Label, 48, 80, 191, 12, DialogFont},
        // The link and the bevel take the pointer (SS_NOTIFY): moving from the
        // link onto the bevel leaves the link as it was.
        {IdLabHome, L"STATIC", WideOfUtf8(HomePageAddress()), Label | SS_NOTIFY, 48, 96, 207, 12, LinkFont},
        {IdBev, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ | SS_NOTIFY, 48, 112, 241, 2, nullptr},
        {IDOK, L"BUTTON", WideOfUtf8(texts.Ok), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 120, 89, 21, DialogFont},
    };
    HDC dc = GetDC(Window);
    for (const TRow& row : rows) {
        // A label is as tall as its face's cell at least: the link's underline stays inside.
        int height = scale(row.Height);
        if (row.Font && std::wstring_view(row.Class) == L"STATIC") {
            // The earlier font is selected back after measuring, since a font still selected into
            // a DC must not be deleted.
            HGDIOBJ old = SelectObject(dc, row.Font);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, old);
            height = std::max<int>(height, metrics.tmHeight);
        }
        HWND control = CreateWindowExW(0, row.Class, row.Caption.c_str(), row.Style, scale(row.Left), scale(row.Top),
                                       scale(row.Width), height, Window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.Id)), instance, nullptr);
        if (row.Font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(row.Font), FALSE);
    }
    ReleaseDC(Window, dc);
    // The static control does not take ownership of the icon, so this class destroys it.
    SendDlgItemMessageW(Window, IdImgIcon, STM_SETICON, reinterpret_cast<WPARAM>(Icon), 0);
    LabHome = GetDlgItem(Window, IdLabHome);
    // The object's address travels as the subclass reference data; LinkProc gets it back as self.
    SetWindowSubclass(LabHome, &TFormVersion::LinkProc, 0, reinterpret_cast<DWORD_PTR>(this));

    RECT outer{0, 0, scale(Client.cx), scale(Client.cy)};
    // The styles must match those given at creation, or the client area comes out the wrong size.
    // Left and top may turn negative, so the outer size is taken as a difference.
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    SetWindowPos(Window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shows the focus rectangle and access keys from the start, even when the dialog was opened
    // with the mouse.
    SendMessageW(Window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
}

void TFormVersion::ShowModal()
{
    // Centred over the window in front, pushed back inside the work area.
    RECT over{};
    // Read before the dialog is shown, as it could otherwise find itself in front. With no
    // foreground window, or none that can be measured, the owner serves instead.
    HWND front = GetForegroundWindow();
    if (!front || !GetWindowRect(front, &over))
        GetWindowRect(Owner, &over);
    RECT own{};
    GetWindowRect(Window, &own);
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    const TPoint at = CentreOverWindow({over.left, over.top, over.right, over.bottom}, w, h, WorkArea());
    SetWindowPos(Window, HWND_TOP, at.X, at.Y, w, h, SWP_SHOWWINDOW);
    SetFocus(GetDlgItem(Window, IDOK));

    RunModalLoop(Window, Owner, Closed);
}

// Hovered is set before the repaint because WM_CTLCOLORSTATIC reads it for the colour. The
// background is erased too, so no underline of the hover font remains.
void TFormVersion::SetLinkLook(bool hovered)
{
    Hovered = hovered;
    SendMessageW(LabHome, WM_SETFONT, reinterpret_cast<WPARAM>(hovered ? LinkHoverFont : LinkFont), TRUE);
    InvalidateRect(LabHome, nullptr, TRUE);
}

// Moves arrive in a stream; the test limits the font change and repaint to the first one.
void TFormVersion::LabHomeMouseMove()
{
    if (!Hovered)
        SetLinkLook(true);
}

// Matters for a release outside the link; after a click the look is already back to normal and
// this does nothing.
void TFormVersion::LabHomeMouseUp()
{
    ResetLinkLabel();
}

void TFormVersion::ResetLinkLabel()
{
    if (Hovered)
        SetLinkLook(false);
}

void TFormVersion::LabHomeClick()
{
    VisitHomePage(Prompts, HomePageAddress());
    SetLinkLook(false);
}

LRESULT CALLBACK TFormVersion::LinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self)
{
    auto& dialog = *reinterpret_cast<TFormVersion*>(self);
    switch (message) {
    case WM_MOUSEMOVE:
        dialog.LabHomeMouseMove();
        break;
    // Returning TRUE ends the cursor handling, otherwise the default would put the arrow back.
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    // With the mouse captured the point can lie outside the link and be negative, which
    // GET_X_LPARAM preserves. PtInRect leaves out the right and bottom edges: in a link 207 wide,
    // x = 206 is a click and x = 207 is not.
    case WM_LBUTTONUP: {
        // A release over the link is its click, before the release's own handler.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT link{};
        GetClientRect(window, &link);
        const bool over = PtInRect(&link, at) != FALSE;
        ReleaseCapture();
        if (over)
            dialog.LabHomeClick();
        dialog.LabHomeMouseUp();
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The link keeps the mouse until the button is released.
        SetCapture(window);
        return 0;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TFormVersion::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        // Over the dialog or a label that lets the pointer through.
        ResetLinkLabel();
        return 0;
    // The button receives its own mouse moves, so the dialog learns of the pointer there only from
    // this message, whose wParam is the window under the cursor.
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == GetDlgItem(Window, IDOK))
            ResetLinkLabel();
        break;
    case WM_DPICHANGED: {
        HFONT* const fonts[] = {&DialogFont, &NameFont, &VersionFont, &LinkFont, &LinkHoverFont};
        // Needs the old DPI as well as the new one, so Dpi is updated only afterwards. The fonts
        // go in by address so that they can be replaced.
        MoveToDpi(Window, Dpi, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam), fonts);
        Dpi = LOWORD(wParam);
        const TScale scale{Dpi};
        // The old icon is destroyed only once the control shows the new one.
        HICON old = Icon;
        Icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, scale(32), scale(32), 0));
        SendDlgItemMessageW(Window, IdImgIcon, STM_SETICON, reinterpret_cast<WPARAM>(Icon), 0);
        if (old)
            DestroyIcon(old);
        return 0;
    }
    // The text background matches the brush, so no box shows behind the link. The system owns this
    // brush and it must not be deleted.
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == LabHome) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, Hovered ? RGB(255, 0, 0) : RGB(0, 0, 255));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    // The dialog key handling asks for the default button; this answer makes Enter press OK
    // although the window is not of the system's dialog class.
    case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        // OK, Enter and Esc (IDCANCEL) close it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            SendMessageW(Window, WM_CLOSE, 0, 0);
        return 0;
    // Only raises the flag for the modal loop. Passing the message on would destroy the window
    // here, which is the destructor's task.
    case WM_CLOSE:
        Closed = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
