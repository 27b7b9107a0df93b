// The program entry: the main window over the application layer, in the
// program's folders.

#include "app/Product.h"
#include "app/StartArguments.h"
#include "win32/KnownFolders.h"
#include "win32/SingleInstance.h"
#include "win32/Program.h"
#include "win32/Unit1.h"
#include "win32/Win32Prompts.h"
#include "win32/Win32Text.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <filesystem>
#include <vector>

namespace {

std::filesystem::path ProgramFolder()
{
    std::vector<wchar_t> name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // Appending the empty name leaves a separator at the end: C:\App\x.exe gives C:\App\. The
    // length is used because the buffer is far longer than the name.
    return std::filesystem::path(std::wstring(name.data(), length)).parent_path() / L"";
}

// The files the command line names, after the program's own name.
std::vector<std::filesystem::path> StartFiles()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::filesystem::path> files;
    for (int i = 1; arguments && i < count; ++i)
        files.emplace_back(arguments[i]);
    LocalFree(arguments);
    return files;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::filesystem::path> files = StartFiles();
    TForm1* shown = nullptr;
    TInstance instance(InstanceObjectName(), [&shown](const std::string& message) {
        if (const auto handed = FilesOfHandedMessage(message); handed && shown)
            shown->TakeHandedFiles(*handed);
    });
    // A program already running takes the files, and this start ends.
    if (instance.AnotherRuns() && instance.HandOver(HandedFilesMessage(files, std::filesystem::current_path())))
        return 0;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    TWin32Prompts prompts;
    TForm1 form(prompts, {ProgramFolder(), UserDataFolder(), DocumentsFolder()});
    prompts.SetOwner(form.Handle());
    shown = &form;
    instance.Listen();
    return RunMainWindow(form, prompts, files);
}
