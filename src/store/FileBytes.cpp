#include "FileBytes.h"

#include <atomic>
#include <optional>
#include <random>

#ifdef _WIN32
#include <algorithm>
#include <fstream>
#include <iterator>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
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

// A name for the temporary file beside `file`, unlikely to be taken.
fs::path TemporaryName(const fs::path& file)
{
    static std::atomic<unsigned> counter{std::random_device{}()};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::path name = ".";
    name += file.filename();
    name += ".tmp" + std::to_string(counter.fetch_add(1));
    return folder / name;
}

}  // namespace

#ifndef _WIN32

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a crash; the data is safe without it.
void SyncFolder(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// What a replaced file keeps of the old one.
struct TKept {
    mode_t Mode;  // permission bits
    uid_t Owner;
    gid_t Group;
};

// The temporary file, written and flushed, with the old file's owner, group
// and permission bits (none: a new file's defaults). False when any step fails.
bool WriteTemporary(const fs::path& temporary, std::string_view bytes,
                    const std::optional<TKept>& kept, bool& created)
{
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        kept ? S_IRUSR | S_IWUSR : 0666);
    created = fd >= 0;
    if (fd < 0)
        return false;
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
    return close(fd) == 0 && ok;
}

}  // namespace

TFileBytes ReadFileBytes(const fs::path& file)
{
    TFileBytes result;
    // Non-blocking: a FIFO in place of the file must not hang the open.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.Status = errno == ENOENT ? TReadStatus::Missing : TReadStatus::Failed;
        return result;
    }
    struct stat info {};
    result.Status = TReadStatus::Failed;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string& bytes = result.Bytes;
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
        }
    }
    close(fd);
    if (result.Status != TReadStatus::Read)
        result.Bytes.clear();
    return result;
}

bool ReplaceFileBytes(const fs::path& file, std::string_view bytes)
{
    const std::optional<fs::path> target = FollowLinks(file);
    if (!target || !target->has_filename())
        return false;

    std::optional<TKept> kept;
    struct stat info {};
    if (lstat(target->c_str(), &info) == 0) {
        // The rename needs only the folder's rights: ask the file's own. A
        // file without any write bit is read-only for root too, as a file
        // with the read-only attribute is on Windows.
        if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 ||
            faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        kept = TKept{static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
    } else if (errno != ENOENT) {
        return false;
    }

    fs::path temporary;
    bool created = false;
    bool written = false;
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        temporary = TemporaryName(*target);
        written = WriteTemporary(temporary, bytes, kept, created);
        if (!created && errno != EEXIST)
            return false;  // no folder, or no right to create in it
    }
    if (written && rename(temporary.c_str(), target->c_str()) == 0) {
        SyncFolder(*target);
        return true;
    }
    if (created)
        unlink(temporary.c_str());
    return false;
}

#else

TFileBytes ReadFileBytes(const fs::path& file)
{
    TFileBytes result;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        result.Status = status.type() == fs::file_type::not_found ? TReadStatus::Missing
                                                                   : TReadStatus::Failed;
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    result.Status = TReadStatus::Failed;
    if (fs::is_regular_file(status) && in) {
        result.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.bad())
            result.Status = TReadStatus::Read;
    }
    if (result.Status != TReadStatus::Read)
        result.Bytes.clear();
    return result;
}

bool ReplaceFileBytes(const fs::path& file, std::string_view bytes)
{
    const std::optional<fs::path> target = FollowLinks(file);
    if (!target || !target->has_filename())
        return false;
    const DWORD attributes = GetFileAttributesW(target->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;

    const fs::path temporary = TemporaryName(*target);
    const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        ok = WriteFile(handle, bytes.data(), chunk, &written, nullptr) && written > 0;
        bytes.remove_prefix(written);
    }
    ok = ok && FlushFileBuffers(handle);
    ok = CloseHandle(handle) && ok;
    ok = ok && MoveFileExW(temporary.c_str(), target->c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

#endif
