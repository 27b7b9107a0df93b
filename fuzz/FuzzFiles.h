#pragma once
// Files for the fuzz targets: one temporary folder per fuzzing process, and
// whole files as bytes. libFuzzer ends without running exit handlers, so the
// folder is left behind: scripts/fuzz gives the targets a TMPDIR of their own
// and removes it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace fuzzfiles {

inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavinko-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The file's bytes; none when there is no such file.
inline std::optional<std::string> Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts `bytes` into `file`, or removes it when there are none.
inline void Put(const std::filesystem::path& file, const std::optional<std::string>& bytes)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!bytes)
        return;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out.flush())
        std::abort();
}

// How many entries the folder holds: a write may leave no stray file behind.
inline std::size_t EntryCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder()))
        ++count;
    return count;
}

}  // namespace fuzzfiles
