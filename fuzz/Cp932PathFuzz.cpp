// The CP932 path scanners against a plain reading: the path is first cut into
// characters (a lead byte 81-9F or E0-FC takes the next byte with it, a lead
// byte at the very end stands alone), then searched from the last character.
//
// Input: one byte n, then n % 5 bytes of searched characters, then the path.
// The folder, name and extension parts are checked with the host delimiters
// and with the Windows ones.

#include "core/Cp932Path.h"
#include "FuzzExpect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

struct TChar {
    std::size_t Offset;
    std::size_t Size;
};

std::vector<TChar> Characters(std::string_view path)
{
    std::vector<TChar> chars;
    std::size_t i = 0;
    while (i < path.size()) {
        const auto byte = static_cast<unsigned char>(path[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        const std::size_t size = lead && i + 1 < path.size() ? 2 : 1;
        chars.push_back({i, size});
        i += size;
    }
    return chars;
}

// Index into `chars` of the last one-byte character in `set`, at or after
// `from`; -1 when none.
long LastOf(std::string_view path, const std::vector<TChar>& chars, std::string_view set,
            std::size_t from = 0)
{
    for (std::size_t k = chars.size(); k > from; --k) {
        const TChar& c = chars[k - 1];
        if (c.Size == 1 && set.find(path[c.Offset]) != std::string_view::npos)
            return static_cast<long>(k - 1);
    }
    return -1;
}

// The part must be a piece of `path` itself, not a copy.
bool Inside(std::string_view part, std::string_view path)
{
    return part.empty() || (part.data() >= path.data() &&
                            part.data() + part.size() <= path.data() + path.size());
}

void CheckParts(std::string_view path, std::string_view delimiters)
{
    const std::vector<TChar> chars = Characters(path);
    const long lastDelimiter = LastOf(path, chars, delimiters);
    const std::size_t nameStart =
        lastDelimiter < 0 ? 0 : chars[static_cast<std::size_t>(lastDelimiter)].Offset + 1;
    const long dot = LastOf(path, chars, ".", static_cast<std::size_t>(lastDelimiter + 1));

    const std::string_view folder = FolderPart(path, delimiters);
    const std::string_view name = FileNamePart(path, delimiters);
    const std::string_view extension = ExtensionPart(path, delimiters);
    FUZZ_EXPECT(folder == path.substr(0, nameStart));
    FUZZ_EXPECT(name == path.substr(nameStart));
    const std::size_t extensionStart =
        dot < 0 ? path.size() : chars[static_cast<std::size_t>(dot)].Offset;
    FUZZ_EXPECT(extension == path.substr(extensionStart));
    FUZZ_EXPECT(Inside(folder, path) && Inside(name, path) && Inside(extension, path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t setSize = std::min<std::size_t>(data[0] % 5, size - 1);
    // Views straight onto the fuzzer's buffer, so that a read past its end is caught.
    const std::string_view set(reinterpret_cast<const char*>(data) + 1, setSize);
    const std::string_view path(reinterpret_cast<const char*>(data) + 1 + setSize,
                                size - 1 - setSize);

    const std::vector<TChar> chars = Characters(path);
    const long last = LastOf(path, chars, set);
    const std::size_t found = FindLastCp932Char(path, set);
    FUZZ_EXPECT(last < 0 ? found == std::string_view::npos
                    : found == chars[static_cast<std::size_t>(last)].Offset);

    CheckParts(path, HostPathDelimiters);
    CheckParts(path, "\\:/");
    return 0;
}
