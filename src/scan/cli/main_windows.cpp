// tavinko-scan.exe: see ScanCommand.h. The arguments as Windows gives them,
// UTF-16, so that every name that exists can be opened.
#include "scan/cli/ScanCommand.h"

#include <allheaders.h>
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    // Tesseract's data beside the program, in tessdata\, as the zip holds it;
    // each worker runs one Tesseract, whose own threads would only fight the
    // workers for the cores.
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    const std::filesystem::path data = std::filesystem::path(program).parent_path() / L"tessdata";
    _wputenv_s(L"TESSDATA_PREFIX", data.c_str());
    _wputenv_s(L"OMP_THREAD_LIMIT", L"1");
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Leptonica's own notes (this build has no image codecs of its own, and
    // says so when Tesseract makes its debug font) are not the reader's.
    setMsgSeverity(L_SEVERITY_NONE);
    // The lines are UTF-8, as on Linux, whatever the console's code page.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);  // line ends as on Linux
    _setmode(_fileno(stderr), _O_BINARY);
    const std::vector<std::filesystem::path> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunScanCommand(arguments, stdout, stderr, false);
}
