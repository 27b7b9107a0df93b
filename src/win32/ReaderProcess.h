#pragma once
// The card reader, tavinko-scan.exe, run as a process of its own: a broken
// image never touches this program, and the window keeps answering. Its
// output comes through pipes, read by threads and handed to the window's
// thread; it runs in a job object, so that it ends when the window stops it,
// when this object goes, and when this program ends in any way.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

// A command line that the C runtime's and CommandLineToArgvW's rules split
// back into exactly `arguments`: each quoted, a quote and the backslashes
// before a quote or the end escaped.
std::wstring CommandLineOf(const std::vector<std::wstring>& arguments);

class TReaderProcess {
public:
    // What the threads have gathered since the last Take.
    struct TTaken {
        std::string Output;
        std::string Errors;
        // The process ended and its pipes are drained: how.
        bool Ended = false;
        DWORD ExitCode = 0;
    };

    // `notify` gets `message` (no parameters) when there is something to take.
    TReaderProcess(HWND notify, UINT message);
    ~TReaderProcess();
    TReaderProcess(const TReaderProcess&) = delete;
    TReaderProcess& operator=(const TReaderProcess&) = delete;

    // Starts `program` with `arguments` (not the program's own name); false
    // when it could not start.
    bool Start(const std::filesystem::path& program, const std::vector<std::wstring>& arguments);
    // Ends the process and every process it started.
    void Stop();
    TTaken Take();

private:
    // The system's threads and locks, not the C++ library's: they cost the
    // program nothing it does not already carry.
    struct TPump {
        TReaderProcess* Owner;
        HANDLE Pipe;
        bool Errors;
    };
    static DWORD WINAPI PumpThread(void* pump);
    static DWORD WINAPI WatchThread(void* self);
    void Watch();
    void Put(const char* bytes, DWORD size, bool errors);

    HWND Notify;
    UINT Message;
    HANDLE Job = nullptr;
    HANDLE Process = nullptr;
    HANDLE Watcher = nullptr;
    TPump OutPump{}, ErrPump{};
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Drained = CONDITION_VARIABLE_INIT;
    TTaken Gathered;
    bool Stopping = false;
};
