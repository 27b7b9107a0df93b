#pragma once
// Where the readme tavinko.txt is: beside the program (the portable layout,
// the build), else in an installed program's share folder.

#include <filesystem>
#include <optional>

// The readme's absolute path; none when neither folder holds it.
std::optional<std::filesystem::path> ReadmeFile(const std::filesystem::path& programFolder);
