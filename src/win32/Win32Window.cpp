/*
 * Holds the plumbing that windows tied to C++ objects share: DPI and fonts, focus over activation,
 * class registration, destruction and the modal loop. MoveToDpi changes the caller's font handles
 * in place, so the caller must hold no copies of the old ones. KeepFocusOverActivation stores its
 * state in a window property, and DestroyObjectWindow cuts the link that ObjectWindowProc follows
 * from window to object.
 */
#include "win32/Win32Window.h"

#include <utility>
#include <vector>

UINT WindowDpi(HWND window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up once at run time: a direct import would keep the program from starting on a
    // Windows whose user32.dll lacks the function.
    static const auto getDpi = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi && window)
        if (const UINT dpi = getDpi(window))
            return dpi;
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HFONT MakeFont(const TScale& scale, int pixels, const wchar_t* face, int weight, bool italic, bool underline,
               BYTE charset)
{
    // A negative height asks for the height of the characters; a positive one would mean the cell
    // with its leading.
    return CreateFontW(-scale(pixels), 0, 0, 0, weight, italic, underline, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

void MoveToDpi(HWND window, UINT from, UINT to, const RECT& suggested, std::span<HFONT* const> fonts)
{
    if (from == 0 || to == 0)
        return;
    const auto scaled = [&](LONG value) { return MulDiv(value, static_cast<int>(to), static_cast<int>(from)); };
    // The old fonts are kept until each child has been given its new one, and only then deleted,
    // as a control goes on drawing with the handle it was given.
    std::vector<std::pair<HFONT, HFONT>> replaced;  // the old face and its new size
    for (HFONT* font : fonts) {
        LOGFONTW shape{};
        if (!*font || !GetObjectW(*font, sizeof shape, &shape))
            continue;
        // The sign survives the scaling: from 96 to 144 dpi a height of -12 becomes -18.
        shape.lfHeight = scaled(shape.lfHeight);
        shape.lfWidth = scaled(shape.lfWidth);
        replaced.emplace_back(*font, CreateFontIndirectW(&shape));
        *font = replaced.back().second;
    }
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        for (const auto& [old, now] : replaced)
            if (font == old)
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(now), FALSE);
        RECT at{};
        GetWindowRect(child, &at);
        // MoveWindow takes a child's place in its parent's client area, so the two corners of the
        // screen rectangle are converted first.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&at), 2);
        MoveWindow(child, scaled(at.left), scaled(at.top), scaled(at.right - at.left), scaled(at.bottom - at.top),
                   TRUE);
    }
    for (const auto& [old, now] : replaced)
        DeleteObject(old);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool KeepFocusOverActivation(HWND window, UINT message, WPARAM wParam)
{
    static constexpr wchar_t Kept[] = L"TavinkoKeptFocus";
    if (message == WM_NCDESTROY) {
        // A property has to be removed before its window is gone, and this is the window's last
        // message.
        RemovePropW(window, Kept);
        return false;
    }
    if (message != WM_ACTIVATE)
        return false;
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus))
            SetPropW(window, Kept, focus);
        return false;
    }
    // Minimised, the window itself keeps the keys until it is restored.
    if (HIWORD(wParam))
        return false;
    HWND kept = static_cast<HWND>(GetPropW(window, Kept));
    // The control may have been destroyed, hidden or disabled in the meantime; the message then
    // takes its usual way.
    if (!kept || !IsChild(window, kept) || !IsWindowVisible(kept) || !IsWindowEnabled(kept))
        return false;
    SetFocus(kept);
    return true;
}

void RegisterObjectClass(const wchar_t* name, WNDPROC procedure)
{
    const auto instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    // A class already registered is left as it is, so each window's creation may call this.
    if (GetClassInfoExW(instance, name, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

void DestroyObjectWindow(HWND window)
{
    if (!IsWindow(window))
        return;
    // Cleared first, so that the messages DestroyWindow sends go to DefWindowProcW and not to an
    // object already being destroyed.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

// `closed` is a reference because the handlers run by this loop set it; it is read again after
// each message.
void RunModalLoop(HWND dialog, HWND owner, const bool& closed)
{
    EnableWindow(owner, FALSE);
    MSG message{};
    bool quit = false;
    while (!closed) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
    // The owner is enabled before the dialog hides. A disabled window cannot be activated, and
    // Windows might bring another program to the front instead.
    EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    SetActiveWindow(owner);
}
