// The real boxes of the Win32 prompts, answered from inside their own loop.

#include "app/MainTexts.h"
#include "win32/Win32Prompts.h"
#include "win32/Win32Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TAnswering {
    wchar_t Key = 0;                      // the access key pressed with Alt
    std::vector<std::wstring> Buttons;    // the captions the box showed
    UINT_PTR Fallback = 0;                // CancelIfStillUp's timer
};
TAnswering* Answering = nullptr;

BOOL CALLBACK CollectButton(HWND child, LPARAM)
{
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (std::wstring_view(name) == L"Button")
        Answering->Buttons.push_back(WindowText(child));
    return TRUE;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND ShownBox()
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

// A key the box did not take leaves it up: キャンセル then, so that the test
// fails instead of waiting. Timers come only when no posted message waits,
// so the key has been taken by then.
void CALLBACK CancelIfStillUp(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    if (HWND box = ShownBox())
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK PressAccessKey(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = ShownBox();
    if (!box)
        return;  // not up yet: the next tick
    Answering->Buttons.clear();
    EnumChildWindows(box, &CollectButton, 0);
    if (Answering->Buttons.empty() || Answering->Buttons[0].empty())
        return;  // its buttons not named yet
    KillTimer(nullptr, timer);
    // Alt and the letter, as the box's own loop takes them.
    PostMessageW(box, WM_SYSCHAR, Answering->Key, 1 << 29);
    Answering->Fallback = SetTimer(nullptr, 0, 10, &CancelIfStillUp);
}

TAnswer AnswerSaveQuestion(wchar_t key, TAnswering& answering)
{
    answering.Key = key;
    Answering = &answering;
    TWin32Prompts prompts;
    SetTimer(nullptr, 0, 10, &PressAccessKey);
    const TAnswer answer = prompts.Ask({"保存しますか？", TQuestionKind::SaveDiscardCancel, TAnswer::Yes});
    if (answering.Fallback)
        KillTimer(nullptr, answering.Fallback);
    Answering = nullptr;
    return answer;
}

// The Windows convention: every button but キャンセル (Esc) has its letter.
TEST(PromptsTest, TheSaveQuestionsButtonsHaveAccessKeys)
{
    const struct {
        wchar_t Key;
        TAnswer Answer;
    } cases[] = {{L's', TAnswer::Yes}, {L'n', TAnswer::No}, {L'N', TAnswer::No}};
    for (const auto& c : cases) {
        TAnswering answering;
        EXPECT_EQ(AnswerSaveQuestion(c.Key, answering), c.Answer) << char(c.Key);
        EXPECT_EQ(answering.Buttons, (std::vector<std::wstring>{L"保存(&S)", L"保存しない(&N)", L"キャンセル"}));
    }
}

} // namespace
