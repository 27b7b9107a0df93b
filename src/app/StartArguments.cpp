/*
 * Sorts the files named at a start into a set and images, and carries such a list from one process
 * to another as a byte message. HandedFilesMessage writes what FilesOfHandedMessage reads, so tag,
 * encoding and terminator must change in both together. InstanceName gives the name the two
 * processes meet under.
 */
#include "app/StartArguments.h"

#include "core/AsciiCase.h"

namespace {

// The length counts 13 letters and the NUL; without it the view would end before the NUL.
constexpr std::string_view HandedFilesTag{"tavinko-files\0", 14};

bool NamesASet(const std::filesystem::path& file)
{
    // As the open dialog's filter: the extension in any case.
    const std::u8string extension = file.extension().u8string();
    return EqualsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(extension.data()), extension.size()),
                                   ".dat");
}

} // namespace

TStartFiles SplitStartFiles(std::span<const std::filesystem::path> files)
{
    TStartFiles split;
    for (const std::filesystem::path& file : files) {
        // A later set replaces an earlier one: a.dat, 1.png, b.dat gives the set b.dat and one
        // image.
        if (NamesASet(file))
            split.Set = file;
        else
            split.Images.push_back(file);
    }
    return split;
}

std::string HandedFilesMessage(std::span<const std::filesystem::path> files,
                               const std::filesystem::path& startFolder)
{
    std::string message(HandedFilesTag);
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path whole = file.is_absolute() ? file : startFolder / file;
        // Normalised as text only, without a look at the disk.
        const std::u8string text = whole.lexically_normal().u8string();
        message.append(text.begin(), text.end());
        message.push_back('\0');
    }
    return message;
}

std::optional<std::vector<std::filesystem::path>> FilesOfHandedMessage(std::string_view message)
{
    if (!message.starts_with(HandedFilesTag))
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    // Only a part that a NUL ends is taken: the tag, "/a", NUL, "/b" gives just "/a". The tag
    // alone gives an empty list, not none.
    std::size_t start = HandedFilesTag.size();
    for (std::size_t end = message.find('\0', start); end != std::string_view::npos;
         end = message.find('\0', start)) {
        const std::string_view part = message.substr(start, end - start);
        if (!part.empty())
            files.emplace_back(std::u8string(part.begin(), part.end()));
        start = end + 1;
    }
    return files;
}

std::string InstanceName(std::string_view user)
{
    // Only letters, digits, '-' and '_' of the user's name, so that the name
    // is a file name and a kernel object name on both systems.
    std::string name = "tavinko-instance-";
    for (const char c : user) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            c == '-' || c == '_')
            name.push_back(c);
        else {
            // Other bytes become '%' and two hex digits, so a space (0x20) is "%20". As '%' itself
            // is escaped too, different users never get the same name.
            static constexpr char Hex[] = "0123456789abcdef";
            name.push_back('%');
            name.push_back(Hex[byte >> 4]);
            name.push_back(Hex[byte & 15]);
        }
    }
    return name;
}
