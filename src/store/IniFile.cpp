/*
 * Reads and writes single INI values by path, leaving the text work to FindIniValues and
 * ApplyIniWrites. Each write call narrows to ChangeIniFile, which resolves the host name and hands
 * the edit to ChangeFileBytes as a callback.
 */
#include "store/IniFile.h"

#include "store/FileBytes.h"
#include "store/HostPath.h"
#include "store/IniText.h"

std::string ReadIniString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, const std::string& path)
{
    const auto host = ToHostPath(path);
    if (!host)
        return std::string(defaultValue);
    const TFileBytes file = ReadFileBytes(*host);
    // Any status but Read gives the default, so a caller cannot tell a failed read from an absent
    // key.
    if (file.Status != TReadStatus::Read)
        return std::string(defaultValue);
    const std::string_view keys[] = {key};
    auto values = FindIniValues(file.Bytes, section, keys);
    // A key present with nothing after "=" gives an empty string, not the default.
    return values[0] ? std::move(*values[0]) : std::string(defaultValue);
}

TStoreFault ChangeIniFile(const std::string& path, const TFileChange& change)
{
    const auto host = ToHostPath(path);
    if (!host)
        return TStoreFault::NoHostName;
    return ChangeFileBytes(*host, change);
}

// One refused write makes ApplyIniWrites return no text for the whole set.
TStoreFault StoreIniStrings(const std::string& path, std::span<const TIniWrite> writes)
{
    return ChangeIniFile(path, [writes](std::string_view bytes, TStoreFault& fault) {
        return ApplyIniWrites(bytes, writes, &fault);
    });
}

TStoreFault StoreIniString(std::string_view section, std::string_view key,
                           std::string_view value, const std::string& path)
{
    const TIniWrite write{section, key, value};
    return StoreIniStrings(path, std::span(&write, 1));
}

bool WriteIniString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& path)
{
    return StoreIniString(section, key, value, path) == TStoreFault::None;
}
