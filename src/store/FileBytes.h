#pragma once
// Whole files as bytes: reading one, and replacing one atomically. Internal to
// the store.

#include "store/StoreFault.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// No settings or winning-number file comes near this size; a larger file is
// taken for none on reading and never changed, so that a huge file (a sparse
// 100 GB one, say) costs neither memory nor time. Exports, which are never
// read back, know no such limit (ReplaceFileBytes).
inline constexpr std::uintmax_t MaxStoreFileBytes = 16 * 1024 * 1024;

// The longest a change waits for another holder of its folder's lock; then
// it stores nothing (FolderBusy).
inline constexpr std::chrono::milliseconds MaxFolderLockWait{5000};

enum class TReadStatus {
    Read,      // Bytes holds the file
    Missing,   // there is no such file: a write would create it
    Failed,    // it exists but is no regular file or cannot be read
    TooLarge,  // it is larger than MaxStoreFileBytes; Bytes is empty
};

struct TFileBytes {
    TReadStatus Status = TReadStatus::Missing;
    std::string Bytes;
    // Why it failed: NotAFile (a folder, a FIFO, a device), NoReadPermission
    // or Unreadable; None for the other statuses.
    TStoreFault Cause = TStoreFault::None;
};

TFileBytes ReadFileBytes(const std::filesystem::path& file);

// UnusableFileCause: in StoreFault.h.

// What a change makes of a file's bytes (empty for a missing file): the new
// bytes, or none with `fault` set to why it refuses.
using TFileChange =
    std::function<std::optional<std::string>(std::string_view fileBytes, TStoreFault& fault)>;

// Reads the file, lets `change` make its new bytes and replaces the file with
// them, all under a lock on the file's folder that orders it after every
// other change in that folder, by this process or another, so that no change
// is lost to one that read the file before it.
//
// The replacement goes through a temporary file in the same folder, flushed
// to disk and renamed over the file, so that the file is either the old or
// the new one, whole. Under the lock the temporary file has one fixed short
// name per folder: it fits beside any file name, and one left by a killed
// save is simply replaced by the next. The old file's permission bits stay,
// and its owner and group as far as this user may give them. A symbolic link
// is written through: the file it points to is replaced and the link stays.
//
// The fault, with the old file untouched and nothing left behind, when it
// cannot (missing or read-only folder, read-only file - on POSIX one without
// any write bit, for root too - no regular file, a file larger than
// MaxStoreFileBytes or a result that would be, full disk, a name too long,
// the lock held by another past MaxFolderLockWait).
TStoreFault ChangeFileBytes(const std::filesystem::path& file, const TFileChange& change);

// Replaces the file with `bytes` as ChangeFileBytes does (the lock, one
// atomic replacement, links written through, the same faults), but without
// reading the old file and without the MaxStoreFileBytes limit: for exports,
// which are written whole and never read back by the store.
TStoreFault ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes);

// Whether this process may make files in the folder, decided without writing
// anything there (not even a probe, which would fail on a full disk and
// change the folder's time).
bool MayCreateFilesIn(const std::filesystem::path& folder);
