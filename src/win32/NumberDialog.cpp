/*
 * Asks for a whole number between two bounds. The constructor builds the hidden window and its
 * controls; ShowModal centres it, gives the field the focus and runs the modal loop, while
 * OnMessage sends OK to Accept. Accept alone stores a result, and both it and a cancel set Closed,
 * so an empty result means the question was not answered.
 */
#include "win32/NumberDialog.h"

#include "app/Product.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"

#include <algorithm>

namespace {

constexpr wchar_t ClassName[] = L"TavinkoNumberDialog";
enum : int { IdText = 10, IdNumber, IdOk = IDOK, IdCancel = IDCANCEL };
constexpr int ClientWidth = 360;
constexpr int TextHeight = 84;  // four lines of the question
constexpr int ButtonWidth = 80;

}  // namespace

TNumberDialog::TNumberDialog(HWND owner, const std::string& text, int least, int most)
    : Owner(owner), Least(least), Most(most)
{
    const auto instance = GetModuleHandleW(nullptr);
    RegisterObjectClass(ClassName, &ObjectWindowProc<TNumberDialog>);
    Window = CreateWindowExW(WS_EX_DLGMODALFRAME, ClassName, WideOfUtf8(ProductNameUtf8).c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr,
                             instance, this);
    // The window has to exist before its dpi can be read, which is why it was created with no size
    // and gets one at the end.
    const TScale scale{WindowDpi(Window)};
    Font = MakeFont(scale, 12, L"MS UI Gothic");
    auto child = [&](int id, const wchar_t* kind, const std::wstring& caption, DWORD style, RECT at, DWORD extended = 0) {
        HWND control = CreateWindowExW(extended, kind, caption.c_str(), WS_CHILD | WS_VISIBLE | style, scale(at.left),
                                       scale(at.top), scale(at.right - at.left), scale(at.bottom - at.top), Window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        return control;
    };
    child(IdText, L"STATIC", WideOfUtf8(text), SS_LEFT | SS_NOPREFIX, {12, 12, ClientWidth - 12, 12 + TextHeight});
    const int fieldTop = 12 + TextHeight + 8;
    Number = child(IdNumber, L"EDIT", std::to_wstring(least), WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL,
                   {12, fieldTop, 72, fieldTop + 22}, WS_EX_CLIENTEDGE);
    // The user can enter at most two characters, which also keeps std::stoi in Accept far from
    // overflow.
    SendMessageW(Number, EM_LIMITTEXT, 2, 0);
    const int buttonsTop = fieldTop + 34;
    Ok = child(IdOk, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON,
               {ClientWidth - 12 - 2 * ButtonWidth - 6, buttonsTop, ClientWidth - 12 - ButtonWidth - 6, buttonsTop + 25});
    child(IdCancel, L"BUTTON", L"キャンセル", WS_TABSTOP | BS_PUSHBUTTON,
          {ClientWidth - 12 - ButtonWidth, buttonsTop, ClientWidth - 12, buttonsTop + 25});
    // Sized from the layout: the field starts at 12 + 84 + 8 = 104, the buttons at 138, so the
    // client area is 138 + 25 + 12 = 175 high before scaling.
    RECT outer{0, 0, scale(ClientWidth), scale(buttonsTop + 25 + 12)};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    SetWindowPos(Window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TNumberDialog::~TNumberDialog()
{
    // The controls go with the window, and only then the font they were told to draw with.
    DestroyObjectWindow(Window);
    if (Font)
        DeleteObject(Font);
}

std::optional<int> TNumberDialog::ShowModal()
{
    RECT owner{};
    RECT own{};
    if (Owner)
        GetWindowRect(Owner, &owner);
    GetWindowRect(Window, &own);
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    SetWindowPos(Window, HWND_TOP, owner.left + (owner.right - owner.left) / 2 - w / 2,
                 owner.top + (owner.bottom - owner.top) / 2 - h / 2, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus(Number);
    // Selects the whole preset number, so that the first digit typed replaces it.
    SendMessageW(Number, EM_SETSEL, 0, -1);
    RunModalLoop(Window, Owner, Closed);
    ShowWindow(Window, SW_HIDE);
    return Result;
}

void TNumberDialog::Accept()
{
    const std::wstring text = WindowText(Number);
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    // Text that is empty or not all digits, as a paste can leave it, becomes one below the range
    // and is refused like a number outside it: with Least 1 it counts as 0.
    const int number = digits ? std::stoi(text) : Least - 1;
    if (number < Least || number > Most) {
        MessageBeep(MB_OK);
        SetFocus(Number);
        SendMessageW(Number, EM_SETSEL, 0, -1);
        return;
    }
    Result = number;
    Closed = true;
}

LRESULT TNumberDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IdOk)
            Accept();
        else if (LOWORD(wParam) == IdCancel)
            Closed = true;
        return 0;
    // The window is not of the system's dialog class, so it must itself name OK as the button
    // Enter presses.
    case DM_GETDEFID:
        return MAKELRESULT(IdOk, DC_HASDEFID);
    // Handled here because DefWindowProcW would destroy the window, which is left to the
    // destructor.
    case WM_CLOSE:
        Closed = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
