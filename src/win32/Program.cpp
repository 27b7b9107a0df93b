/*
 * Starts and shows the main window and runs its message loop, or warns when the window has no
 * handle.
 */
#include "win32/Program.h"

#include "app/StartupTexts.h"
#include "app/HostSeam.h"

int RunMainWindow(TForm1& form, TPrompts& prompts, const std::vector<std::filesystem::path>& files)
{
    if (!form.Handle()) {
        prompts.Warn(Utf8OfCp932(MainWindowFailedText()), TBoxScope::Application);
        return 1;
    }
    form.Start();
    form.Show();
    form.TakeStartFiles(files);
    MSG message;
    // WM_QUIT gives 0 and an error -1; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.TranslateKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
