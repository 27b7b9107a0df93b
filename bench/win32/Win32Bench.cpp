// The Win32 front-end's goals, under Wine or on Windows: start-up to the
// window shown against a bare window with the same controls (separate
// processes, alternated in one run), and a keystroke that completes an
// auto-checked number to the fields coloured. Prints GOAL lines as the
// other benchmarks do.

#include "QuietPrompts.h"
#include "win32/Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

double Now()
{
    LARGE_INTEGER counter{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintGoal(const char* name, std::optional<double> figure, const char* unit, const char* relation,
               double goal, bool met)
{
    if (!figure) {
        std::printf("GOAL %s: not measured\n", name);
        return;
    }
    std::printf("GOAL %s: %.3g%s (goal %s %g%s) %s\n", name, *figure, unit, relation, goal, unit,
                met ? "met" : "missed");
}

// Seconds from starting the probe to its end (its window shown); none when it failed.
std::optional<double> RunProbe(const std::filesystem::path& probe, const std::filesystem::path& folder)
{
    std::wstring command = L"\"" + probe.wstring() + L"\" \"" + folder.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = Now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    WaitForSingleObject(process.hProcess, INFINITE);
    const double seconds = Now() - start;
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0 ? std::optional<double>(seconds) : std::nullopt;
}

std::filesystem::path OwnFolder()
{
    std::vector<wchar_t> name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
}

std::optional<double> StartupRatio(const std::filesystem::path& folder)
{
    const std::filesystem::path own = OwnFolder();
    const std::filesystem::path program = own / L"tavinko_win32_startup_probe.exe";
    const std::filesystem::path bare = own / L"tavinko_win32_bare_probe.exe";
    // Once each first: the 2004 file made, the libraries in the cache.
    if (!RunProbe(program, folder) || !RunProbe(bare, folder))
        return std::nullopt;
    std::vector<double> programTimes;
    std::vector<double> bareTimes;
    for (int pair = 0; pair < 11; ++pair) {
        const auto a = RunProbe(program, folder);
        const auto b = RunProbe(bare, folder);
        if (!a || !b)
            return std::nullopt;
        programTimes.push_back(*a);
        bareTimes.push_back(*b);
    }
    std::printf("start-up: tavinko %.1f ms, bare window %.1f ms (medians of %zu alternated pairs)\n",
                1000 * Median(programTimes), 1000 * Median(bareTimes), programTimes.size());
    return Median(programTimes) / Median(bareTimes);
}

// Milliseconds from the sixth digit typed to the nine fields coloured.
std::optional<double> KeystrokeMilliseconds(const std::filesystem::path& folder)
{
    TQuietPrompts prompts;
    TForm1 form(prompts, {folder / L"", {}});
    form.Start();
    form.Show();
    form.CheckingRef().StartAutoCheck(6, {});  // nothing written
    HWND entry = form.Control("Edit");
    // Two numbers that win different prizes, in turn: each check recolours fields.
    struct TNumber {
        const char* Head;
        wchar_t Last;
        HWND Won;
    };
    const TNumber numbers[] = {{"83413", L'1', form.Control("Edit1_1")}, {"92482", L'6', form.Control("Edit2_1")}};
    std::vector<double> times;
    for (int run = 0; run < 300; ++run) {
        const TNumber& number = numbers[run % 2];
        form.SetEntryText(number.Head, 5);
        SendMessageW(entry, EM_SETSEL, 5, 5);
        const double start = Now();
        SendMessageW(entry, WM_CHAR, number.Last, 0);
        times.push_back(Now() - start);
        if (form.MarkOf(number.Won) != smHit)
            return std::nullopt;
    }
    return 1000 * Median(times);
}

} // namespace

int wmain()
{
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path folder =
        std::filesystem::path(temp) / (L"tavinko-bench-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);

    const std::optional<double> ratio = StartupRatio(folder);
    PrintGoal("win32 start-up / bare Win32 window", ratio, "x", "<=", 1.3, ratio && *ratio <= 1.3);
    const std::optional<double> keystroke = KeystrokeMilliseconds(folder);
    PrintGoal("win32 keystroke to fields coloured", keystroke, "ms", "<", 1.0, keystroke && *keystroke < 1.0);

    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
