// Started afresh by tavinko_win32_bench for each measured start-up: the
// program's main window over the folder given, up to its first showing.

#include "QuietPrompts.h"
#include "win32/Unit1.h"

#include <commctrl.h>

#include <filesystem>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    TQuietPrompts prompts;
    TForm1 form(prompts, {std::filesystem::path(argv[1]) / L"", {}});
    form.Start();
    form.Show();
    UpdateWindow(form.Handle());
    const int code = IsWindowVisible(form.Handle()) ? 0 : 1;
    // The window is shown: the measure ends here, as the bare window's does,
    // without the teardown of the windows and the application layer.
    ExitProcess(static_cast<UINT>(code));
}
