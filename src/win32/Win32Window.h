#pragma once
// What the program's windows share: a class whose windows belong to objects
// (the object's OnMessage gets their messages), the window's DPI, and the
// message loop of a modal dialog.

#include <windows.h>

#include <span>

// The window's DPI: GetDpiForWindow on Windows 10, else the system's.
UINT WindowDpi(HWND window);

// The 96-dpi layout at the window's DPI.
struct TScale {
    UINT Dpi = 96;
    int operator()(int designPixels) const { return MulDiv(designPixels, static_cast<int>(Dpi), 96); }
};

// A face of the windows, `pixels` high at 96 dpi.
HFONT MakeFont(const TScale& scale, int pixels, const wchar_t* face, int weight = FW_NORMAL, bool italic = false,
               bool underline = false, BYTE charset = SHIFTJIS_CHARSET);

// A dialog laid out at `from` dpi, moved to a monitor of `to` dpi
// (WM_DPICHANGED): its own `fonts` remade at the new size and given to the
// children that had them, the children's places and sizes scaled, and the
// window put on the rectangle the system suggests.
void MoveToDpi(HWND window, UINT from, UINT to, const RECT& suggested, std::span<HFONT* const> fonts);

// The control that had the focus when `window` was last deactivated gets it
// back when the window is activated again (after a dialog, a message box,
// another program), as a dialog box does; true when it took the message.
bool KeepFocusOverActivation(HWND window, UINT message, WPARAM wParam);

// The window procedure of objects of T: the handle goes into T::Window at
// creation (CreateWindowExW's last argument is the object), then every
// message to T::OnMessage. T makes it a friend.
template <typename T>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (KeepFocusOverActivation(window, message, wParam))
        return 0;
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class once: the button face as background, the arrow, the
// program's icon MAINICON.
void RegisterObjectClass(const wchar_t* name, WNDPROC procedure);

// The object is going: its window, if still there, no longer reaches it.
void DestroyObjectWindow(HWND window);

// Runs the messages of the thread until `closed`, with Tab, Enter and Esc
// working in `dialog` and `owner` disabled meanwhile; a WM_QUIT on the way
// is posted again for the outer loop.
void RunModalLoop(HWND dialog, HWND owner, const bool& closed);
