#include "store/FileBytes.h"

#include <atomic>
#include <random>
#include <thread>

#ifdef _WIN32
#include <algorithm>
#include <cstdint>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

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

// What goes into the file, asked under the folder's lock once the old file
// (`target`, its links followed) may be replaced: None with `bytes` set, or
// the fault that stops the write.
using TNewBytes = std::function<TStoreFault(const fs::path& target, std::string_view& bytes)>;

// Replaces the file with the bytes `newBytes` gives, atomically, under the
// folder's lock; each system has its own.
TStoreFault ReplaceUnderLock(const fs::path& file, const TNewBytes& newBytes);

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

TStoreFault OpensForReading(const fs::path& file);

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

#ifndef _WIN32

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

TStoreFault OpensForReading(const fs::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return OpenFault(errno);
    close(fd);
    return TStoreFault::None;
}

namespace {

TStoreFault ReplaceUnderLock(const fs::path& file, const TNewBytes& newBytes)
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

}  // namespace

bool MayCreateFilesIn(const fs::path& folder)
{
    // The kernel's own check for this process's effective ids, which also
    // knows read-only mounts and immutable folders.
    std::error_code error;
    return fs::is_directory(folder, error) &&
           faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

#else

namespace {

TStoreFault FaultOf(DWORD error)
{
    switch (error) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return TStoreFault::FolderMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return TStoreFault::FolderReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return TStoreFault::DiskFull;
    case ERROR_FILENAME_EXCED_RANGE: return TStoreFault::NameTooLong;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return TStoreFault::FileInUse;
    default: return TStoreFault::Failed;
    }
}

// An exclusive lock on a folder, held until destruction: a named mutex made
// from the folder's full path (file locks need a file, and a folder takes
// none), in the global namespace so that every session's programs meet there.
// The system releases it when its holder dies; the next holder goes on.
class TFolderLock {
public:
    explicit TFolderLock(const fs::path& folder)
    {
        std::error_code error;
        std::wstring key = fs::absolute(folder, error).lexically_normal().wstring();
        while (key.size() > 1 && (key.back() == L'\\' || key.back() == L'/'))
            key.pop_back();
        CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));  // names ignore case
        std::uint64_t hash = 14695981039346656037u;  // FNV-1a
        for (const wchar_t unit : key)
            hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211u;
        wchar_t name[64];
        for (const wchar_t* space : {L"Global", L"Local"}) {
            swprintf(name, 64, L"%ls\\tavinko-folder-%016llx", space,
                     static_cast<unsigned long long>(hash));
            Mutex = CreateMutexW(nullptr, FALSE, name);
            if (Mutex)
                break;
        }
        if (Mutex) {
            const auto wait = static_cast<DWORD>(MaxFolderLockWait.count());
            const DWORD waited = WaitForSingleObject(Mutex, wait);
            Held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
            Busy = waited == WAIT_TIMEOUT;
        }
    }
    ~TFolderLock()
    {
        if (Held)
            ReleaseMutex(Mutex);
        if (Mutex)
            CloseHandle(Mutex);
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    bool Held = false;
    bool Busy = false;  // another holder kept it past MaxFolderLockWait

private:
    HANDLE Mutex = nullptr;
};

TStoreFault OpenFault(DWORD error)
{
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return TStoreFault::FileInUse;
    return error == ERROR_ACCESS_DENIED ? TStoreFault::NoReadPermission : TStoreFault::Unreadable;
}

// A rename over `file` is refused with "access denied" both for a folder's
// rights and for a program (Excel, an editor) that keeps the file open
// without letting it be deleted; the file's own sharing tells them apart.
bool HeldByAnotherProgram(const fs::path& file)
{
    const HANDLE handle = CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool WriteAll(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

TFileBytes ReadFileBytes(const fs::path& file)
{
    TFileBytes result;
    // Shared for deleting too, so that a save may rename its file over this
    // one while it is being read, as on POSIX.
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        result.Status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? TReadStatus::Missing
                            : TReadStatus::Failed;
        if (result.Status == TReadStatus::Failed)
            result.Cause = OpenFault(error);
        return result;
    }
    result.Status = TReadStatus::Failed;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    result.Cause = disk ? TStoreFault::Unreadable : TStoreFault::NotAFile;
    LARGE_INTEGER size{};
    if (disk && GetFileSizeEx(handle, &size)) {
        if (static_cast<std::uintmax_t>(size.QuadPart) > MaxStoreFileBytes) {
            result.Status = TReadStatus::TooLarge;
        } else {
            char chunk[65536];
            DWORD got = 0;
            bool ok = true;
            while ((ok = ReadFile(handle, chunk, sizeof chunk, &got, nullptr)) && got > 0) {
                result.Bytes.append(chunk, got);
                if (result.Bytes.size() > MaxStoreFileBytes)
                    break;
            }
            if (result.Bytes.size() > MaxStoreFileBytes)
                result.Status = TReadStatus::TooLarge;  // it grew while being read
            else if (ok)
                result.Status = TReadStatus::Read;
        }
    }
    CloseHandle(handle);
    if (result.Status != TReadStatus::Failed)
        result.Cause = TStoreFault::None;
    if (result.Status != TReadStatus::Read)
        result.Bytes.clear();
    return result;
}

TStoreFault OpensForReading(const fs::path& file)
{
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return OpenFault(GetLastError());
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk ? TStoreFault::None : TStoreFault::NotAFile;
}

namespace {

TStoreFault ReplaceUnderLock(const fs::path& file, const TNewBytes& newBytes)
{
    const std::optional<fs::path> target = FollowLinks(file);
    if (!target || !target->has_filename())
        return TStoreFault::NotAFile;
    const fs::path folder = FolderOf(*target);
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
        !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return TStoreFault::FolderMissing;
    const TFolderLock lock(folder);
    if (lock.Busy)
        return TStoreFault::FolderBusy;

    const DWORD attributes = GetFileAttributesW(target->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return TStoreFault::NotAFile;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return TStoreFault::FileReadOnly;
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return FaultOf(error);
    }
    std::string_view bytes;
    if (const TStoreFault fault = newBytes(*target, bytes); fault != TStoreFault::None)
        return fault;

    fs::path temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryName(folder, lock.Held);
        // Under the lock a file of the fixed name is a leftover: overwrite it.
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                             lock.Held ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return FaultOf(GetLastError());
    }
    if (handle == INVALID_HANDLE_VALUE)
        return TStoreFault::Failed;
    bool ok = WriteAll(handle, bytes) && FlushFileBuffers(handle);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    ok = CloseHandle(handle) && ok;
    // Another program (a virus scanner, an indexer) may hold the old file
    // open for a moment without sharing it for deletion: try again a while.
    for (int attempt = 0; ok; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target->c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        error = GetLastError();
        if (attempt == 50 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            ok = false;
        else
            Sleep(20);
    }
    if (ok)
        return TStoreFault::None;
    DeleteFileW(temporary.c_str());
    if (HeldByAnotherProgram(*target))
        return TStoreFault::FileInUse;
    return FaultOf(error);
}

}  // namespace

bool MayCreateFilesIn(const fs::path& folder)
{
    // The system's access check of the folder's security for this process,
    // asked by opening the folder for adding files, which writes nothing;
    // and a read-only volume (a CD, a write-protected card) takes no file.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_ADD_FILE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    wchar_t volume[MAX_PATH + 1];
    DWORD flags = 0;
    if (GetVolumePathNameW(fs::absolute(folder, error).c_str(), volume, MAX_PATH + 1) &&
        GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME))
        return false;
    return true;
}

#endif
