#include "TempFolder.h"

#include "HostPath.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TTempFolder::TTempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "tavinko-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    Root = pattern;
}

TTempFolder::~TTempFolder()
{
    std::error_code ignored;
    // Tests make folders read-only; give the rights back so that removal works.
    for (auto it = fs::recursive_directory_iterator(Root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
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

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
