#pragma once
// The progress of a long command of the record window: shown once it has
// run for a while, with 中止, which stops it. Until then the windows paint
// but take no input; while it shows, it is modal to every window of the
// program, so that nothing changes the record or closes a window under the
// command.

#include "app/RecordCommands.h"

#include <windows.h>

#include <cstddef>
#include <vector>

// The class of the progress window, which the tests find it by.
inline constexpr wchar_t LongCommandClass[] = L"TavinkoProgress";

class TLongCommand {
public:
    // `lines`: how many lines the command does in all.
    TLongCommand(HWND owner, TRecordTask task, std::size_t lines);
    ~TLongCommand();
    TLongCommand(const TLongCommand&) = delete;
    TLongCommand& operator=(const TLongCommand&) = delete;

    // After `done` lines: the progress shown, the messages taken; false once
    // the user stopped it.
    bool GoOn(std::size_t done);

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Show();
    void TakeMessages();

    HWND Owner;
    HWND Window = nullptr;
    HWND Bar = nullptr;
    HFONT Font = nullptr;
    ULONGLONG Started;
    int Scaled;  // the bar's range is `lines` divided by it, so that it fits an int
    bool Shown = false;
    bool Stopped = false;
    bool Quit = false;
    int QuitCode = 0;
    std::vector<HWND> Disabled;  // the windows it took the input from
};
