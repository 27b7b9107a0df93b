#pragma once
// Where the readme tavinko.txt is: beside the program (the portable layout,
// the build), else in an installed program's share folder.

#include <filesystem>
#include <optional>

class TPrompts;

// The readme's absolute path; none when neither folder holds it.
std::optional<std::filesystem::path> ReadmeFile(const std::filesystem::path& programFolder);

// 説明ファイル: the readme opened with the desktop's handler, else the
// application's warning that it is missing.
void ShowReadme(TPrompts& prompts, const std::filesystem::path& programFolder);
