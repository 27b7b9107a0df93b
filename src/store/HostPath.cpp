#include "store/HostPath.h"

#include "store/TextCodec.h"

namespace fs = std::filesystem;

// A NUL would end the name early and open another file: such a text is no path.

#ifndef _WIN32

std::optional<fs::path> ToHostPath(std::string_view cp932Path)
{
    if (cp932Path.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto utf8 = Cp932ToUtf8(cp932Path);
    if (!utf8)
        return std::nullopt;
    return fs::path(std::move(*utf8));
}

std::optional<std::string> ToCp932Path(const fs::path& hostPath)
{
    // Linux names are bytes; ours are UTF-8.
    return Utf8ToCp932(hostPath.native());
}

#else

std::optional<fs::path> ToHostPath(std::string_view cp932Path)
{
    if (cp932Path.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto wide = Cp932ToWide(cp932Path);
    if (!wide)
        return std::nullopt;
    return fs::path(std::move(*wide));
}

std::optional<std::string> ToCp932Path(const fs::path& hostPath)
{
    return WideToCp932(hostPath.native());
}

#endif
