/*
 * Runs a child process and hands what it writes to a window's thread. Start makes the pipes, the
 * job, the process and a watcher thread, which reads standard output itself and leaves standard
 * error to a second thread. Both add to Gathered under Lock and post Message when it was empty;
 * Take empties it and wakes a reader waiting for room. Once Stop has been called, further bytes
 * are read but dropped.
 */
#include "win32/ReaderProcess.h"

#include <utility>

namespace {

// What the threads keep for the window at most before they wait for it to
// take it: a reader that writes without end costs no memory.
constexpr std::size_t MaxGathered = 1024 * 1024;

void CloseIf(HANDLE& handle)
{
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, the other calls with null; neither
    // may be closed.
    if (handle && handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    handle = nullptr;
}

} // namespace

std::wstring CommandLineOf(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const std::wstring& argument : arguments) {
        if (!line.empty())
            line += L' ';
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : argument) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped;
            // elsewhere they stand for themselves.
            line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, L'\\');  // before the closing quote
        line += L'"';
    }
    return line;
}

TReaderProcess::TReaderProcess(HWND notify, UINT message) : Notify(notify), Message(message) {}

TReaderProcess::~TReaderProcess()
{
    // Stopping first lets the watcher finish. It uses this object and the process handle, so both
    // must last until it has ended.
    Stop();
    if (Watcher)
        WaitForSingleObject(Watcher, INFINITE);
    CloseIf(Watcher);
    CloseIf(Process);
    CloseIf(Job);
}

bool TReaderProcess::Start(const std::filesystem::path& program, const std::vector<std::wstring>& arguments)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0))
        return false;
    if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) {
        CloseIf(outRead);
        CloseIf(outWrite);
        return false;
    }
    // Only the child's ends go to the child.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                 nullptr);

    Job = CreateJobObjectW(nullptr, nullptr);
    if (Job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(Job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    // The program's own name goes first, where the child expects it.
    std::vector<std::wstring> all{program.wstring()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // A string of its own, because CreateProcessW may write into the command line.
    std::wstring line = CommandLineOf(all);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION started{};
    // Suspended until it is in the job, so that nothing it starts escapes it.
    const bool ran = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                    CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr,
                                    nullptr, &startup, &started) != FALSE;
    // The child has its own copies now. A write end left open here would keep ReadFile from ever
    // seeing the end of the pipe.
    CloseIf(outWrite);
    CloseIf(errWrite);
    CloseIf(nothing);
    if (!ran) {
        CloseIf(outRead);
        CloseIf(errRead);
        CloseIf(Job);
        return false;
    }
    // A job that cannot take it (one around this program forbids it): the
    // process alone is stopped.
    if (Job && !AssignProcessToJobObject(Job, started.hProcess))
        CloseIf(Job);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    Process = started.hProcess;
    // Filled before the watcher starts, which reads them at once. From then on Watch closes the
    // pipes.
    OutPump = {this, outRead, false};
    ErrPump = {this, errRead, true};
    Watcher = CreateThread(nullptr, 0, &TReaderProcess::WatchThread, this, 0, nullptr);
    if (!Watcher) {
        Stop();
        CloseIf(outRead);
        CloseIf(errRead);
        return false;
    }
    return true;
}

DWORD WINAPI TReaderProcess::WatchThread(void* self)
{
    static_cast<TReaderProcess*>(self)->Watch();
    return 0;
}

void TReaderProcess::Watch()
{
    // Standard error on a thread of its own, so that neither pipe fills
    // while the other is read.
    HANDLE errors = CreateThread(nullptr, 0, &TReaderProcess::PumpThread, &ErrPump, 0, nullptr);
    PumpThread(&OutPump);
    if (errors) {
        WaitForSingleObject(errors, INFINITE);
        CloseHandle(errors);
    }
    CloseHandle(OutPump.Pipe);
    CloseHandle(ErrPump.Pipe);
    // Waited for after both pipes are drained, so Ended is never set before the last output is in
    // Gathered.
    WaitForSingleObject(Process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(Process, &code);
    AcquireSRWLockExclusive(&Lock);
    Gathered.Ended = true;
    Gathered.ExitCode = code;
    ReleaseSRWLockExclusive(&Lock);
    // Posted even if bytes are still waiting, since Put does not announce the end.
    PostMessageW(Notify, Message, 0, 0);
}

DWORD WINAPI TReaderProcess::PumpThread(void* pump)
{
    const TPump& from = *static_cast<TPump*>(pump);
    char bytes[16 * 1024];
    DWORD got = 0;
    while (ReadFile(from.Pipe, bytes, sizeof bytes, &got, nullptr) && got > 0)
        from.Owner->Put(bytes, got, from.Errors);
    return 0;
}

void TReaderProcess::Put(const char* bytes, DWORD size, bool errors)
{
    AcquireSRWLockExclusive(&Lock);
    // Checked again after each wake, as the other reader may have filled the room first. The size
    // is tested before the append, so Gathered can pass the limit by one read of at most 16 KiB.
    while (!Stopping && Gathered.Output.size() + Gathered.Errors.size() >= MaxGathered)
        SleepConditionVariableSRW(&Drained, &Lock, INFINITE, 0);
    // Only the first bytes after a Take post a message; later ones go along with the same Take.
    const bool first = !Stopping && Gathered.Output.empty() && Gathered.Errors.empty();
    if (!Stopping)
        (errors ? Gathered.Errors : Gathered.Output).append(bytes, size);
    ReleaseSRWLockExclusive(&Lock);
    if (first)
        PostMessageW(Notify, Message, 0, 0);
}

void TReaderProcess::Stop()
{
    AcquireSRWLockExclusive(&Lock);
    // Set under the lock, so that a reader about to sleep cannot miss both the flag and the wake.
    Stopping = true;
    ReleaseSRWLockExclusive(&Lock);
    WakeAllConditionVariable(&Drained);
    if (Job)
        TerminateJobObject(Job, 1);
    else if (Process)
        TerminateProcess(Process, 1);
}

// Resets Ended and ExitCode too: the end is reported by one Take only, and the caller has to
// remember it.
TReaderProcess::TTaken TReaderProcess::Take()
{
    AcquireSRWLockExclusive(&Lock);
    TTaken taken = std::exchange(Gathered, {});
    ReleaseSRWLockExclusive(&Lock);
    WakeAllConditionVariable(&Drained);
    return taken;
}
