#pragma once
// One window a user: the first start holds a named mutex and waits with a
// message-only window for the files of later starts (WM_COPYDATA); a later
// start finds the mutex, hands its files over and ends. The system frees the
// mutex with the process that held it, so a crash leaves nothing behind.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The name of both kernel objects for the user logged on, in the session's namespace.
std::wstring InstanceObjectName();

class TInstance {
public:
    // `received` gets each later start's message (HandedFilesMessage), after
    // the sender has gone on: a question it asks holds up no other program.
    TInstance(std::wstring name, std::function<void(const std::string&)> received);
    ~TInstance();
    TInstance(const TInstance&) = delete;
    TInstance& operator=(const TInstance&) = delete;

    // Another program held the name when this one was made.
    bool AnotherRuns() const { return Another; }
    // The message to that program, its window allowed to come to the front;
    // false when it took none (it ended, or hangs before its window).
    bool HandOver(const std::string& message) const;
    // This program waits under the name; false when its window cannot be made.
    bool Listen();

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::wstring Name;
    std::function<void(const std::string&)> Received;
    HANDLE Mutex = nullptr;
    bool Another = false;
    HWND Window = nullptr;
    std::vector<std::string> Pending;  // taken, not yet handed on
};
