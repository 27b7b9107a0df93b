// The keyboard across the program's windows: the focus kept over a change of
// the active window, in every window, and after every dialog.

#include "FormFixture.h"

#include "win32/PrizeTableEditor.h"
#include "win32/RecordWindow.h"
#include "win32/Win32Prompts.h"
#include "win32/Win32Text.h"

#include <string>

namespace {

using KeyboardTest = FormFixture;

// Another program's window takes the activation, then gives it back.
void ActivateAwayAndBack(HWND window)
{
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    ASSERT_EQ(GetActiveWindow(), other);
    SetActiveWindow(window);
    DestroyWindow(other);
    ASSERT_EQ(GetActiveWindow(), window);
}

TEST_F(KeyboardTest, TheMainAndRecordWindowsKeepTheirFocusOverActivation)
{
    TForm1& form = StartForm();
    for (const char* name : {"Edit", "Edit3_1", "BtnN7"}) {
        SetFocus(Control(name));
        ActivateAwayAndBack(form.Handle());
        EXPECT_EQ(GetFocus(), Control(name)) << name;
    }
    Menu(CmdRecord);
    const TRecordWindow& record = *form.RecordWindowRef();
    SetActiveWindow(record.Handle());
    for (const char* name : {"RecordList", "BtnClear"}) {
        SetFocus(record.Control(name));
        ActivateAwayAndBack(record.Handle());
        EXPECT_EQ(GetFocus(), record.Control(name)) << name;
    }
}

// Inside a modal window's own loop: the focus on its second control is
// kept over an activation, then the window is closed.
struct TInside {
    HWND Focused = nullptr;  // what had the focus when the window came back
    HWND Given = nullptr;
};
TInside* Inside = nullptr;

void CALLBACK TryFocusAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND dialog = GetActiveWindow();
    HWND second = GetNextDlgTabItem(dialog, GetNextDlgTabItem(dialog, nullptr, FALSE), FALSE);
    Inside->Given = second;
    SetFocus(second);
    ActivateAwayAndBack(dialog);
    Inside->Focused = GetFocus();
    PostMessageW(dialog, WM_CLOSE, 0, 0);
}

TEST_F(KeyboardTest, EveryDialogKeepsItsFocusAndGivesTheMainWindowsBack)
{
    TForm1& form = StartForm();
    for (const int command : {CmdEdit, CmdVersion}) {
        Type("Edit3_1", L"");  // the focus on a winning number
        TInside inside;
        Inside = &inside;
        SetTimer(nullptr, 0, 10, &TryFocusAndClose);
        Menu(command);
        Inside = nullptr;
        EXPECT_NE(inside.Given, nullptr) << command;
        EXPECT_EQ(inside.Focused, inside.Given) << command;
        EXPECT_EQ(GetFocus(), Control("Edit3_1")) << command;
        EXPECT_TRUE(IsWindowEnabled(form.Handle()));
    }
}

void CALLBACK CloseBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    PostMessageW(GetActiveWindow(), WM_COMMAND, IDOK, 0);
}

// A real message box, as 使い方 and every warning show: the digits typed
// after it go where they went before it.
TEST_F(KeyboardTest, TheFieldTypedInHasTheFocusAfterAMessageBox)
{
    TForm1& form = StartForm();
    TWin32Prompts boxes;
    boxes.SetOwner(form.Handle());
    Type("Edit", L"12");
    SetTimer(nullptr, 0, 10, &CloseBox);
    boxes.Inform("使い方", TBoxScope::Window);
    ASSERT_EQ(GetActiveWindow(), form.Handle());
    EXPECT_EQ(GetFocus(), Control("Edit"));
}

// A key taken as the message loop takes it, in `control` of any window.
void Press(TForm1& form, HWND control, WPARAM key, bool control_ = false)
{
    BYTE keys[256] = {};
    keys[VK_CONTROL] = control_ ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{control, WM_KEYDOWN, key, 1, 0, {}};
    if (!form.TranslateKeys(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// The record opens without taking the keyboard; Ctrl+L on it once open, and
// F6 either way, make it or the main window the active one, with the focus
// where it was in each.
TEST_F(KeyboardTest, CtrlLAndF6GoIntoTheRecordAndBack)
{
    TForm1& form = StartForm();
    Press(form, Control("Edit"), VK_F6);  // no record yet: nowhere to go
    EXPECT_EQ(GetActiveWindow(), form.Handle());
    Press(form, Control("Edit"), 'L', true);
    const TRecordWindow& record = *form.RecordWindowRef();
    ASSERT_TRUE(IsWindowVisible(record.Handle()));
    EXPECT_EQ(GetActiveWindow(), form.Handle());

    Press(form, Control("Edit"), 'L', true);
    EXPECT_EQ(GetActiveWindow(), record.Handle());
    SetFocus(record.Control("BtnClear"));
    Press(form, record.Control("BtnClear"), VK_F6);
    EXPECT_EQ(GetActiveWindow(), form.Handle());
    EXPECT_EQ(GetFocus(), Control("Edit"));
    Press(form, Control("Edit"), VK_F6);
    EXPECT_EQ(GetActiveWindow(), record.Handle());
    EXPECT_EQ(GetFocus(), record.Control("BtnClear"));
    // Ctrl+L from inside the record keeps it active.
    Press(form, record.Control("BtnClear"), 'L', true);
    EXPECT_EQ(GetActiveWindow(), record.Handle());

    // Closed (hidden), F6 stays in the main window.
    SendMessageW(record.Handle(), WM_CLOSE, 0, 0);
    SetActiveWindow(form.Handle());
    Press(form, Control("Edit"), VK_F6);
    EXPECT_EQ(GetActiveWindow(), form.Handle());
}

} // namespace

namespace {

// A screen reader is told each result at once: a UI Automation notification
// with the spoken result, and the entry's description-change event; an entry
// changed after it is told only of the description going.
TEST_F(KeyboardTest, EachResultIsAnnouncedOnTheEntry)
{
    TForm1& form = StartForm();
    std::vector<TAccessibilityCall> calls;
    form.AccessibilityRef().ObserveCalls([&](const TAccessibilityCall& call) { calls.push_back(call); });
    Type("Edit", L"834131");
    calls.clear();
    Click("BtnOk");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Kind, TAccessibilityCall::TKind::WinEvent);
    EXPECT_EQ(calls[0].Event, static_cast<DWORD>(EVENT_OBJECT_DESCRIPTIONCHANGE));
    EXPECT_EQ(calls[0].Control, Control("Edit"));
    EXPECT_EQ(calls[1].Kind, TAccessibilityCall::TKind::UiaNotification);
    EXPECT_EQ(calls[1].Control, Control("Edit"));
    EXPECT_EQ(calls[1].Text, L"834131 １等 当せん");

    calls.clear();
    Type("Edit", L"1");
    ASSERT_FALSE(calls.empty());
    for (const TAccessibilityCall& call : calls)
        EXPECT_EQ(call.Kind, TAccessibilityCall::TKind::WinEvent);
}

} // namespace
