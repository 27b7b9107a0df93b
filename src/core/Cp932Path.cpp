/*
 * Splits CP932 paths into folder, file name and extension. FolderPart and ExtensionPart both rest
 * on FindLastCp932Char, and FileNamePart is what FolderPart leaves. The views returned point into
 * the caller's text, which must outlive them.
 */
#include "core/Cp932Path.h"

std::size_t FindLastCp932Char(std::string_view path, std::string_view chars)
{
    std::size_t found = std::string_view::npos;
    // Scans from the front, because a byte met from the back could be a trail byte or a character
    // of its own.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (IsCp932LeadByte(byte) && i + 1 < path.size()) {
            ++i;  // the trail byte belongs to this character
        } else if (chars.find(path[i]) != std::string_view::npos) {
            found = i;
        }
    }
    return found;
}

std::string_view FolderPart(std::string_view path, std::string_view delimiters)
{
    const std::size_t last = FindLastCp932Char(path, delimiters);
    return last == std::string_view::npos ? std::string_view{} : path.substr(0, last + 1);
}

std::string_view FileNamePart(std::string_view path, std::string_view delimiters)
{
    // Without a delimiter the folder part has size 0, so the whole path is the name.
    return path.substr(FolderPart(path, delimiters).size());
}

std::string_view ExtensionPart(std::string_view path, std::string_view delimiters)
{
    const std::string_view name = FileNamePart(path, delimiters);
    // The name starts on a character boundary, so scanning it alone is exact.
    const std::size_t dot = FindLastCp932Char(name, ".");
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}
