#pragma once
// Whole files as bytes: reading one, and replacing one atomically. Internal to
// the store.

#include <filesystem>
#include <string>
#include <string_view>

enum class TReadStatus {
    Read,     // Bytes holds the file
    Missing,  // there is no such file: a write would create it
    Failed,   // it exists but is no regular file or cannot be read
};

struct TFileBytes {
    TReadStatus Status = TReadStatus::Missing;
    std::string Bytes;
};

TFileBytes ReadFileBytes(const std::filesystem::path& file);

// Replaces the file with `bytes` through a temporary file in the same folder,
// flushed to disk and renamed over it, so that the file is either the old or
// the new one, whole. The old file's permission bits stay, and its owner and
// group as far as this user may give them. A symbolic link is written
// through: the file it points to is replaced and the link stays.
// False, with the old file untouched and nothing left behind, when it cannot
// (missing or read-only folder, read-only file - on POSIX one without any
// write bit, for root too - no regular file, full disk).
bool ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes);
