// HasDatExtension on any path against a plain reading: cut the path into
// characters (a lead byte 81-9F or E0-FC takes the next byte with it), find
// the last one that is "." or a folder delimiter of the host, and compare what
// follows a "." with ".DAT", single-byte letters folded.
//
// Input: the path's bytes.

#include "core/Cp932Path.h"
#include "FuzzExpect.h"
#include "store/WinningNumberFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool Reference(std::string_view path)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size();) {
        const auto byte = static_cast<unsigned char>(path[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        if (path[i] == '.' || HostPathDelimiters.find(path[i]) != std::string_view::npos)
            last = i;
        ++i;
    }
    if (last == std::string_view::npos || path[last] != '.')
        return false;
    std::string extension(path.substr(last));
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return extension == ".DAT";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A view straight onto the fuzzer's buffer, so that a read past its end is caught.
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    FUZZ_EXPECT(HasDatExtension(path) == Reference(path));
    return 0;
}
