#pragma once
// A fresh temporary folder for one test, removed with everything in it, and
// the helpers that tests of real files share.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    // The CP932 path of `name` (CP932) inside the folder, as the program holds paths.
    std::string Cp932(std::string_view name = {}) const;
    // The host path of `name` (CP932) inside the folder.
    std::filesystem::path Host(std::string_view name) const;
    // The names (UTF-8) of everything inside `folder` (a host path, default the root).
    std::vector<std::string> Names(const std::filesystem::path& folder = {}) const;

private:
    std::filesystem::path Root;
};

// Whole files as bytes, for byte-for-byte checks.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Host names from and to UTF-8 on every host.
std::string Utf8(const std::filesystem::path& path);
std::filesystem::path FromUtf8(std::string_view utf8);

// Root ignores permission bits, so tests of read-only files and folders run
// their action in a child process as the unprivileged user 65534 when they run
// as root (and directly otherwise). GiveToTestUser makes that user the owner
// of a file or folder, so that its bits apply to the action as to a user's own.
void GiveToTestUser(const std::filesystem::path& path);
// The action's result; none when the rights could not be dropped.
std::optional<bool> RunAsTestUser(const std::function<bool()>& action);

#ifndef _WIN32
// The action's result from a child process, for limits that must not reach
// the test process itself (a file size limit standing in for a full disk).
bool RunInChild(const std::function<bool()>& action);
#endif
