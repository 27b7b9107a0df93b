#include "store/FileBytes.h"
#include "store/FileBytesSystem.h"

// What every system shares; each system's half is FileBytesPosix.cpp or
// FileBytesWin32.cpp.

#include <atomic>
#include <random>

namespace fs = std::filesystem;

namespace FileBytesSystem {

// The file a path finally names once its symbolic links are followed; it may
// not exist yet. None for a loop of links.
std::optional<fs::path> FollowLinks(fs::path file)
{
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(file, error)))
            return file;
        fs::path target = fs::read_symlink(file, error);
        if (error)
            return std::nullopt;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return std::nullopt;
}

fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The temporary file's name in `folder`. Under the folder's lock no other
// save can be using the fixed one, so a file of that name is a leftover of a
// killed save and may go. Without the lock, a name unlikely to be taken.
// Short either way, so that it fits wherever the file's own name fits.
fs::path TemporaryName(const fs::path& folder, bool locked)
{
    if (locked)
        return folder / ".tavinko-save.tmp";
    static std::atomic<unsigned> counter{std::random_device{}()};
    return folder / (".tavinko-" + std::to_string(counter.fetch_add(1)) + ".tmp");
}

}  // namespace FileBytesSystem

using namespace FileBytesSystem;

namespace {

// The change of the old file's bytes, as every system makes it: a file that
// is there but cannot be read (or is too large to read) must not be replaced
// by one holding only the new keys, and a result larger than the limit would
// read back as no file at all.
TStoreFault ChangedBytes(const fs::path& target, const TFileChange& change, std::string& bytes)
{
    const TFileBytes old = ReadFileBytes(target);
    if (old.Status == TReadStatus::TooLarge)
        return TStoreFault::FileTooLarge;
    if (old.Status == TReadStatus::Failed)
        return old.Cause == TStoreFault::FileInUse ? TStoreFault::FileInUse : TStoreFault::Unreadable;
    TStoreFault fault = TStoreFault::Failed;
    std::optional<std::string> changed = change(old.Bytes, fault);
    if (!changed)
        return fault;
    if (changed->size() > MaxStoreFileBytes)
        return TStoreFault::ResultTooLarge;
    bytes = std::move(*changed);
    return TStoreFault::None;
}

}  // namespace

TStoreFault ChangeFileBytes(const fs::path& file, const TFileChange& change)
{
    std::string changed;
    return ReplaceUnderLock(file, [&](const fs::path& target, std::string_view& bytes) {
        const TStoreFault fault = ChangedBytes(target, change, changed);
        bytes = changed;
        return fault;
    });
}

TStoreFault UnusableFileCause(const fs::path& file)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return TStoreFault::None;  // nothing there
    const fs::file_status target = fs::status(file, error);
    if (!fs::exists(target))
        return TStoreFault::LinkTargetMissing;
    if (!fs::is_regular_file(target))
        return TStoreFault::NotAFile;
    return OpensForReading(file);
}

TStoreFault ReplaceFileBytes(const fs::path& file, std::string_view bytes)
{
    return ReplaceUnderLock(file, [bytes](const fs::path&, std::string_view& newBytes) {
        newBytes = bytes;
        return TStoreFault::None;
    });
}
