#pragma once
// A fresh temporary folder for one test, removed with everything in it.

#include <filesystem>
#include <string>
#include <string_view>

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

private:
    std::filesystem::path Root;
};

// Whole files as bytes, for byte-for-byte checks.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
