#include "store/FileBytes.h"
#include "store/FileBytesSystem.h"

// The Win32 half: the folder locked by a share-less handle, ReplaceFileW/MoveFileExW.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include <windows.h>

namespace fs = std::filesystem;
using namespace FileBytesSystem;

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

TStoreFault FileBytesSystem::OpensForReading(const fs::path& file)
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

TStoreFault FileBytesSystem::ReplaceUnderLock(const fs::path& file, const TNewBytes& newBytes)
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
