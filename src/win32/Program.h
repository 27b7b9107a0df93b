#pragma once
// The program's run: the main window's start-up, its first showing and the
// message loop until it closes; or, when the window could not be made, the
// reason told and the program ended.

#include "app/Prompts.h"
#include "win32/Unit1.h"

#include <filesystem>
#include <vector>

// The program's exit code: 0 after the window closed, 1 when it was never
// made. `files`: what the start named, taken once the window is up.
int RunMainWindow(TForm1& form, TPrompts& prompts, const std::vector<std::filesystem::path>& files = {});
