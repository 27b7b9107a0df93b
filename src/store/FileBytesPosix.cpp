#include "store/FileBytes.h"
#include "store/FileBytesSystem.h"

// The POSIX half: flock on the folder, open/write/fsync/rename.

#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace FileBytesSystem;

namespace {

// The store's word for what the system said.
TStoreFault FaultOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return TStoreFault::FolderMissing;
    case EACCES:
    case EPERM:
    case EROFS: return TStoreFault::FolderReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return TStoreFault::DiskFull;
    case ENAMETOOLONG: return TStoreFault::NameTooLong;
    case EISDIR: return TStoreFault::NotAFile;
    default: return TStoreFault::Failed;
    }
}

// Why a file that is there did not open for reading.
TStoreFault OpenFault(int error)
{
    return error == EACCES || error == EPERM ? TStoreFault::NoReadPermission : TStoreFault::Unreadable;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a crash; the data is safe without it.
void SyncFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// An exclusive lock on a folder (flock on the folder itself, which no save
// replaces), held until destruction. Processes and threads alike wait for it.
class TFolderLock {
public:
    explicit TFolderLock(const fs::path& folder)
        : Fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (Fd < 0) {
            OpenError = errno;
            return;
        }
        // A program that holds the lock longer is stuck, or a user is
        // waiting on it: give up rather than freeze the window.
        const auto giveUp = std::chrono::steady_clock::now() + MaxFolderLockWait;
        for (;;) {
            if (flock(Fd, LOCK_EX | LOCK_NB) == 0) {
                Held = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;  // no locks here (some network file systems): go on without
            if (std::chrono::steady_clock::now() >= giveUp) {
                Busy = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TFolderLock()
    {
        if (Fd >= 0)
            close(Fd);  // and the lock with it
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    bool Held = false;
    bool Busy = false;  // another holder kept it past MaxFolderLockWait
    int OpenError = 0;  // why the folder could not be opened

private:
    int Fd;
};

// What a replaced file keeps of the old one.
struct TKept {
    mode_t Mode;  // permission bits
    uid_t Owner;
    gid_t Group;
};

// The temporary file, written and flushed, with the old file's owner, group
// and permission bits (none: a new file's defaults). False, with errno set,
// when any step fails.
bool WriteTemporary(int fd, std::string_view bytes, const std::optional<TKept>& kept)
{
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (ok && kept) {
        // As far as this user may give them: root keeps a user's file that
        // user's (or the user could not write it again), a user keeps the
        // file's group when a member of it. Before the bits, which a change
        // of owner may clear.
        if (fchown(fd, kept->Owner, kept->Group) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), kept->Group);
        ok = fchmod(fd, kept->Mode) == 0;
    }
    const int error = errno;
    if (close(fd) != 0)
        return false;  // a late write error (NFS reports some here)
    errno = error;
    return ok;
}

// Makes the temporary file; -1 with errno set when it cannot.
int CreateTemporary(const fs::path& folder, bool locked, const std::optional<TKept>& kept,
                    fs::path& temporary)
{
    const mode_t mode = kept ? S_IRUSR | S_IWUSR : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(folder, locked);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        if (locked)
            unlink(temporary.c_str());  // left by a killed save
    }
    return -1;
}

}  // namespace

TFileBytes ReadFileBytes(const fs::path& file)
{
    TFileBytes result;
    // Non-blocking: a FIFO in place of the file must not hang the open.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.Status = errno == ENOENT ? TReadStatus::Missing : TReadStatus::Failed;
        if (result.Status == TReadStatus::Failed)
            result.Cause = OpenFault(errno);
        return result;
    }
    struct stat info {};
    result.Status = TReadStatus::Failed;
    result.Cause = TStoreFault::Unreadable;
    const bool stated = fstat(fd, &info) == 0;
    if (stated && !S_ISREG(info.st_mode))
        result.Cause = TStoreFault::NotAFile;
    if (stated && S_ISREG(info.st_mode)) {
        std::string& bytes = result.Bytes;
        if (static_cast<std::uintmax_t>(info.st_size) > MaxStoreFileBytes) {
            result.Status = TReadStatus::TooLarge;
            close(fd);
            return result;
        }
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t used = 0;
        char more[4096];
        for (;;) {
            // Read into the string while it has room, then check for growth.
            const bool intoString = used < bytes.size();
            char* target = intoString ? bytes.data() + used : more;
            const std::size_t room = intoString ? bytes.size() - used : sizeof more;
            const ssize_t got = read(fd, target, room);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            if (got == 0) {
                bytes.resize(used);
                result.Status = TReadStatus::Read;
                break;
            }
            if (!intoString)
                bytes.append(more, static_cast<std::size_t>(got));
            used += static_cast<std::size_t>(got);
            if (used > MaxStoreFileBytes) {
                result.Status = TReadStatus::TooLarge;  // it grew while being read
                break;
            }
        }
    }
    close(fd);
    if (result.Status != TReadStatus::Failed)
        result.Cause = TStoreFault::None;
    if (result.Status != TReadStatus::Read)
        result.Bytes.clear();
    return result;
}

TStoreFault FileBytesSystem::OpensForReading(const fs::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return OpenFault(errno);
    close(fd);
    return TStoreFault::None;
}

TStoreFault FileBytesSystem::ReplaceUnderLock(const fs::path& file, const TNewBytes& newBytes)
{
    const std::optional<fs::path> target = FollowLinks(file);
    if (!target || !target->has_filename())
        return TStoreFault::NotAFile;
    const fs::path folder = FolderOf(*target);
    const TFolderLock lock(folder);
    if (lock.OpenError == ENOENT || lock.OpenError == ENOTDIR)
        return TStoreFault::FolderMissing;
    if (lock.Busy)
        return TStoreFault::FolderBusy;

    std::optional<TKept> kept;
    struct stat info {};
    if (lstat(target->c_str(), &info) == 0) {
        // The rename needs only the folder's rights: ask the file's own. A
        // file without any write bit is read-only for root too, as a file
        // with the read-only attribute is on Windows.
        if (!S_ISREG(info.st_mode))
            return TStoreFault::NotAFile;
        if ((info.st_mode & 0222) == 0)
            return TStoreFault::FileReadOnly;
        if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
            return errno == EROFS ? TStoreFault::FolderReadOnly : TStoreFault::FileReadOnly;
        kept = TKept{static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
    } else if (errno != ENOENT) {
        return FaultOf(errno);
    }
    std::string_view bytes;
    if (const TStoreFault fault = newBytes(*target, bytes); fault != TStoreFault::None)
        return fault;

    fs::path temporary;
    const int fd = CreateTemporary(folder, lock.Held, kept, temporary);
    if (fd < 0)
        return FaultOf(errno);
    if (WriteTemporary(fd, bytes, kept) && rename(temporary.c_str(), target->c_str()) == 0) {
        SyncFolder(folder);
        return TStoreFault::None;
    }
    const TStoreFault fault = FaultOf(errno);
    unlink(temporary.c_str());
    return fault;
}

bool MayCreateFilesIn(const fs::path& folder)
{
    // The kernel's own check for this process's effective ids, which also
    // knows read-only mounts and immutable folders.
    std::error_code error;
    return fs::is_directory(folder, error) &&
           faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
