#include "win32/SingleInstance.h"

#include "app/StartArguments.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"

#include <lmcons.h>

namespace {

const wchar_t* const ClassName = L"TavinkoInstance";
// What a WM_COPYDATA of this program carries, so that another's is not taken for it.
constexpr ULONG_PTR FilesData = 0x54415649;  // "TAVI"
constexpr UINT HandOn = WM_APP + 1;
// The first start makes its window right after its mutex: a later start
// looks for it this many times, a tenth of a second apart, before it gives up.
constexpr int WindowLooks = 50;

} // namespace

std::wstring InstanceObjectName()
{
    wchar_t user[UNLEN + 1] = {};
    DWORD length = UNLEN + 1;
    if (!GetUserNameW(user, &length))
        user[0] = L'\0';
    // The kernel objects of "Local\" are the logon session's own.
    return L"Local\\" + WideOfUtf8(InstanceName(Utf8OfWide(user)));
}

TInstance::TInstance(std::wstring name, std::function<void(const std::string&)> received)
    : Name(std::move(name)), Received(std::move(received))
{
    Mutex = CreateMutexW(nullptr, FALSE, Name.c_str());
    Another = Mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

TInstance::~TInstance()
{
    DestroyObjectWindow(Window);
    if (Mutex)
        CloseHandle(Mutex);
}

bool TInstance::HandOver(const std::string& message) const
{
    // The window's title is the name without its namespace.
    const std::wstring title = Name.substr(Name.find(L'\\') + 1);
    HWND running = nullptr;
    for (int look = 0; look < WindowLooks && !running; ++look) {
        running = FindWindowExW(HWND_MESSAGE, nullptr, ClassName, title.c_str());
        if (!running)
            Sleep(100);
    }
    if (!running)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // The start is the user's doing: the running window may take the front.
    AllowSetForegroundWindow(process);
    COPYDATASTRUCT data{FilesData, static_cast<DWORD>(message.size()), const_cast<char*>(message.data())};
    DWORD_PTR taken = 0;
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                               &taken) != 0 &&
           taken == TRUE;
}

bool TInstance::Listen()
{
    RegisterObjectClass(ClassName, &ObjectWindowProc<TInstance>);
    const std::wstring title = Name.substr(Name.find(L'\\') + 1);
    CreateWindowExW(0, ClassName, title.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                    this);
    return Window != nullptr;
}

LRESULT TInstance::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data.dwData != FilesData)
            return FALSE;
        Pending.emplace_back(static_cast<const char*>(data.lpData), data.cbData);
        PostMessageW(Window, HandOn, 0, 0);
        return TRUE;
    }
    case HandOn: {
        std::vector<std::string> messages;
        messages.swap(Pending);
        for (const std::string& each : messages)
            Received(each);
        return 0;
    }
    default:
        return DefWindowProcW(Window, message, wParam, lParam);
    }
}
