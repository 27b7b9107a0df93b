/*
 * Shows the progress of a command that runs on the windows' own thread and calls GoOn between its
 * lines. The window is built hidden; GoOn shows it once the delay has passed, moves the bar and
 * dispatches waiting messages, through which OnMessage sets the stop flag that GoOn then reports.
 * The destructor gives back the input taken from the other windows and any WM_QUIT met on the way.
 */
#include "win32/LongCommand.h"

#include "app/Placement.h"
#include "app/Product.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"
#include "win32/WorkArea.h"

#include <commctrl.h>

#include <climits>
#include <string>

namespace {

constexpr SIZE Client{320, 100};  // 96-dpi pixels
constexpr int IdText = 10;
constexpr int IdBar = 11;

// The controls, at 96 dpi in the client area.
struct TPart {
    int Id;
    const wchar_t* Kind;
    DWORD Style;
    RECT At;  // left, top, width, height
};
constexpr TPart Parts[] = {
    {IdText, L"STATIC", SS_LEFT | SS_NOPREFIX, {12, 12, 296, 20}},
    {IdBar, PROGRESS_CLASSW, 0, {12, 38, 296, 18}},
    {IDCANCEL, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, {220, 66, 88, 25}},
};

} // namespace

// Scaled keeps the bar's range within an int: 3,000,000,000 lines divided by INT_MAX give 1, plus
// 1 makes 2, so the range ends at 1,500,000,000. Below INT_MAX lines it stays 1.
TLongCommand::TLongCommand(HWND owner, TRecordTask task, std::size_t lines)
    : Owner(owner), Started(GetTickCount64()), Scaled(static_cast<int>(lines / INT_MAX + 1))
{
    const auto instance = GetModuleHandleW(nullptr);
    RegisterObjectClass(LongCommandClass, &ObjectWindowProc<TLongCommand>);
    const TScale scale{WindowDpi(owner)};
    RECT outer{0, 0, scale(Client.cx), scale(Client.cy)};
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    Window = CreateWindowExW(WS_EX_DLGMODALFRAME, LongCommandClass, WideOfUtf8(ProductNameUtf8).c_str(), style,
                             CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                             owner, nullptr, instance, this);
    Font = MakeFont(scale, 12, L"MS UI Gothic");
    const std::wstring texts[] = {WideOfCp932(RecordProgressText(task)), L"", WideOfCp932(RecordProgressCancel())};
    for (std::size_t i = 0; i < std::size(Parts); ++i) {
        const TPart& part = Parts[i];
        HWND control = CreateWindowExW(0, part.Kind, texts[i].c_str(), WS_CHILD | WS_VISIBLE | part.Style,
                                       scale(part.At.left), scale(part.At.top), scale(part.At.right),
                                       scale(part.At.bottom), Window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.Id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    Bar = GetDlgItem(Window, IdBar);
    SendMessageW(Bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(lines / static_cast<std::size_t>(Scaled)));
}

TLongCommand::~TLongCommand()
{
    // The owner must take input again before the progress window goes, or Windows could activate
    // some other window, perhaps of another program.
    for (HWND window : Disabled)
        EnableWindow(window, TRUE);
    if (Shown)
        SetActiveWindow(Owner);
    DestroyObjectWindow(Window);
    DeleteObject(Font);
    // TakeMessages removed the WM_QUIT from the queue, so it is posted again for the loop outside.
    if (Quit)
        PostQuitMessage(QuitCode);
}

bool TLongCommand::GoOn(std::size_t done)
{
    if (!Shown && GetTickCount64() - Started >= static_cast<ULONGLONG>(RecordProgressDelay.count()))
        Show();
    // Divided as the range was in the constructor, so the bar is full when `done` reaches the
    // number of lines.
    SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(done / static_cast<std::size_t>(Scaled)), 0);
    TakeMessages();
    return !Stopped;
}

void TLongCommand::Show()
{
    // Every other window of the program stops taking input, as under a modal dialog.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM self) {
            auto& command = *reinterpret_cast<TLongCommand*>(self);
            // Only windows enabled now are noted, so one that was already disabled, say under a
            // dialog, stays so when the destructor enables the noted ones.
            if (window != command.Window && IsWindowVisible(window) && IsWindowEnabled(window)) {
                EnableWindow(window, FALSE);
                command.Disabled.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    RECT owner{};
    RECT own{};
    GetWindowRect(Owner, &owner);
    GetWindowRect(Window, &own);
    const TPoint at = CentreOverWindow({owner.left, owner.top, owner.right, owner.bottom}, own.right - own.left,
                                       own.bottom - own.top, WorkArea());
    SetWindowPos(Window, HWND_TOP, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus(GetDlgItem(Window, IDCANCEL));
    Shown = true;
}

void TLongCommand::TakeMessages()
{
    // After a WM_QUIT nothing more is taken here, but the command itself runs on: Quit does not
    // set Stopped.
    if (Quit)
        return;
    // Before it shows, no input: a click or key must not come in unasked.
    const UINT kinds = Shown ? 0 : PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | kinds)) {
        if (message.message == WM_QUIT) {
            // For the program's own loop, once the command is over.
            Quit = true;
            QuitCode = static_cast<int>(message.wParam);
            return;
        }
        // Turns Tab, Esc and Enter into focus moves and the WM_COMMAND that OnMessage answers.
        if (Shown && IsDialogMessageW(Window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT TLongCommand::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // 中止, Esc or Enter.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
            Stopped = true;
        return 0;
    // Not left to DefWindowProcW, which would destroy the window while GoOn still uses it and its
    // bar.
    case WM_CLOSE:
        Stopped = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
