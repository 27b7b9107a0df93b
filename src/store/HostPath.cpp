#include "store/HostPath.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

// A NUL would end the name early and open another file: such a text is no path.

namespace {

bool NameExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Of a name in its two forms, the one on disk, the host's own first; the
// host's own when neither is.
fs::path NameOnDisk(fs::path own, fs::path other)
{
    if (own == other || NameExists(own) || !NameExists(other))
        return own;
    return other;
}

// The UTF-8 code points of a host name, each as its own string.
std::vector<std::string> Characters(const std::string& utf8)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        length = std::min(length, utf8.size() - i);
        characters.push_back(utf8.substr(i, length));
        i += length;
    }
    return characters;
}

std::string Utf8Of(const fs::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

#ifndef _WIN32

std::optional<fs::path> ToHostPath(std::string_view cp932Path)
{
    if (cp932Path.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto utf8 = Cp932ToUtf8(cp932Path);
    if (!utf8)
        return std::nullopt;
    fs::path jis(Cp932KinAs(*utf8, true));
    return NameOnDisk(std::move(jis), fs::path(std::move(*utf8)));
}

std::optional<std::string> ToCp932Path(const fs::path& hostPath)
{
    // Linux names are bytes; ours are UTF-8.
    auto cp932 = Utf8ToCp932(hostPath.native());
    if (!cp932 || ToHostPath(*cp932) != hostPath)
        return std::nullopt;
    return cp932;
}

#else

std::optional<fs::path> ToHostPath(std::string_view cp932Path)
{
    if (cp932Path.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto wide = Cp932ToWide(cp932Path);
    if (!wide)
        return std::nullopt;
    fs::path jis(Cp932KinAs(*wide, true));
    return NameOnDisk(fs::path(std::move(*wide)), std::move(jis));
}

std::optional<std::string> ToCp932Path(const fs::path& hostPath)
{
    auto cp932 = WideToCp932(hostPath.native());
    if (!cp932 || ToHostPath(*cp932) != hostPath)
        return std::nullopt;
    return cp932;
}

#endif

std::optional<std::string> FirstCharacterWithoutCp932Form(const fs::path& hostPath)
{
    if (ToCp932Path(hostPath))
        return std::nullopt;
    // A character without any code...
    if (std::optional<std::string> character = FirstCharacterWithoutCp932(Utf8Of(hostPath)))
        return character;
    const std::vector<std::string> characters = Characters(Utf8Of(hostPath));
    // ...else the first that the name's CP932 form gives back otherwise.
    const std::optional<std::string> cp932 = Utf8ToCp932(Utf8Of(hostPath));
    const std::optional<fs::path> back = cp932 ? ToHostPath(*cp932) : std::nullopt;
    const std::vector<std::string> given = back ? Characters(Utf8Of(*back)) : std::vector<std::string>();
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (i >= given.size() || given[i] != characters[i])
            return characters[i];
    return characters.empty() ? std::nullopt : std::optional(characters.back());
}
