/*
 * Gives tests a scratch folder that lives as long as its object, plus helpers for file bytes, path
 * encodings and running code with fewer rights. The constructor creates the folder and the
 * destructor removes it with its contents. Names given as CP932 bytes are joined to the folder's
 * CP932 form, then converted to a host path. On POSIX systems an action can run in a forked child,
 * whose exit code carries the bool back; on Windows it runs in place.
 */
#include "TempFolder.h"

#include "store/HostPath.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

constexpr uid_t TestUser = 65534;
constexpr gid_t TestGroup = 65534;

// Exit codes of the child: the action's result, or that it could not start.
enum { ChildFalse = 10, ChildTrue = 11, ChildNoRights = 12 };

// Only the exit code comes back: changes the action makes to variables stay in the child's copy of
// memory, while changes to files remain.
int RunChild(const std::function<bool()>& action, bool dropRoot)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change its groups.
        if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(TestGroup) != 0 ||
                         setuid(TestUser) != 0))
            _exit(ChildNoRights);
        bool result = false;
        try {
            result = action();
        } catch (...) {
            _exit(1);  // reported as a child that did not finish normally
        }
        // _exit skips destructors and exit handlers, so the child's copy of a TTempFolder doesn't
        // delete the folder the parent still uses.
        _exit(result ? ChildTrue : ChildFalse);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        (WEXITSTATUS(status) != ChildFalse && WEXITSTATUS(status) != ChildTrue &&
         WEXITSTATUS(status) != ChildNoRights))
        throw std::runtime_error("the child process did not finish normally");
    return WEXITSTATUS(status);
}

#endif

}  // namespace

TTempFolder::TTempFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("tavinko-test-" + std::to_string(random()));
        // False means the name already exists, so another is tried; Root is only ever a folder
        // created here, which the destructor may delete.
        if (fs::create_directory(candidate)) {
            Root = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TTempFolder::~TTempFolder()
{
    std::error_code ignored;
    // Tests make files and folders read-only; give the rights back so that
    // removal works (Windows removes no read-only file).
    for (auto it = fs::recursive_directory_iterator(Root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Changing permissions follows links and could alter a target outside the folder. A
        // subfolder gets its rights before increment opens it.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Root, ignored);
}

std::string TTempFolder::Cp932(std::string_view name) const
{
    const auto folder = ToCp932Path(Root);
    if (!folder)
        throw std::runtime_error("temporary folder has no CP932 form");
    return *folder + "/" + std::string(name);
}

fs::path TTempFolder::Host(std::string_view name) const
{
    const auto host = ToHostPath(Cp932(name));
    if (!host)
        throw std::runtime_error("name is not CP932");
    return *host;
}

std::vector<std::string> TTempFolder::Names(const fs::path& folder) const
{
    std::vector<std::string> names;
    // An empty path lists Root itself, without descending into subfolders; sorting follows because
    // directory order is unspecified.
    for (const auto& entry : fs::directory_iterator(folder.empty() ? Root : folder))
        names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened yields an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path FromUtf8(std::string_view utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifndef _WIN32

void GiveToTestUser(const fs::path& path)
{
    if (geteuid() == 0 && chown(path.c_str(), TestUser, TestGroup) != 0)
        throw std::runtime_error("chown failed");
}

std::optional<bool> RunAsTestUser(const std::function<bool()>& action)
{
    // Without root the action runs in this process, so its exceptions reach the caller unchanged;
    // nullopt means root rights couldn't be dropped and the action never ran.
    if (geteuid() != 0)
        return action();
    const int code = RunChild(action, true);
    if (code == ChildNoRights)
        return std::nullopt;
    return code == ChildTrue;
}

bool RunInChild(const std::function<bool()>& action)
{
    return RunChild(action, false) == ChildTrue;
}

#else

void GiveToTestUser(const fs::path&) {}

std::optional<bool> RunAsTestUser(const std::function<bool()>& action) { return action(); }

#endif
