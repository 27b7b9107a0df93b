/*
 * Looks for the readme on disk at each request and turns the result into an opened document or a
 * warning.
 */
#include "app/Readme.h"

#include "app/MainTexts.h"
#include "app/Prompts.h"
#include "store/Settings.h"

std::optional<std::filesystem::path> ReadmeFile(const std::filesystem::path& programFolder)
{
    // An empty folder would make the path relative, and absolute() would resolve it against the
    // current directory.
    if (programFolder.empty())
        return std::nullopt;
    for (const std::filesystem::path& folder : {programFolder, InstalledShareFolder(programFolder)}) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(folder / "tavinko.txt", error).lexically_normal();
        // A lookup that fails sets the error code instead of throwing, and the search moves on.
        if (!error && std::filesystem::is_regular_file(file, error))
            return file;
    }
    return std::nullopt;
}

void ShowReadme(TPrompts& prompts, const std::filesystem::path& programFolder)
{
    if (const auto readme = ReadmeFile(programFolder))
        prompts.OpenDocument(*readme);
    else
        prompts.Warn(ReadmeMissingText(), TBoxScope::Application);
}
