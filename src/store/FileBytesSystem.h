#pragma once
// What FileBytes.cpp shares with each system's half of the file code
// (FileBytesPosix.cpp, FileBytesWin32.cpp, one of which CMake builds); the
// store's own, for no other file.

#include "store/FileBytes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace FileBytesSystem {

// The file a path finally names once its symbolic links are followed; it may
// not exist yet. None for a loop of links.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path file);
std::filesystem::path FolderOf(const std::filesystem::path& file);
// The temporary file's name in `folder`: a fixed one under the folder's
// lock, else a name unlikely to be taken.
std::filesystem::path TemporaryName(const std::filesystem::path& folder, bool locked);

// What goes into the file, asked under the folder's lock once the old file
// (`target`, its links followed) may be replaced: None with `bytes` set, or
// the fault that stops the write.
using TNewBytes = std::function<TStoreFault(const std::filesystem::path& target, std::string_view& bytes)>;

// Each system's: replaces the file with the bytes `newBytes` gives,
// atomically, under the folder's lock; and whether a file opens for reading.
TStoreFault ReplaceUnderLock(const std::filesystem::path& file, const TNewBytes& newBytes);
TStoreFault OpensForReading(const std::filesystem::path& file);

}  // namespace FileBytesSystem
