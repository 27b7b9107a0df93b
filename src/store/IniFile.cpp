#include "IniFile.h"

#include "FileBytes.h"
#include "HostPath.h"
#include "IniText.h"

std::string ReadIniString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, const std::string& path)
{
    const auto host = ToHostPath(path);
    if (!host)
        return std::string(defaultValue);
    const TFileBytes file = ReadFileBytes(*host);
    if (file.Status != TReadStatus::Read)
        return std::string(defaultValue);
    const std::string_view keys[] = {key};
    auto values = FindIniValues(file.Bytes, section, keys);
    return values[0] ? std::move(*values[0]) : std::string(defaultValue);
}

bool ChangeIniFile(const std::string& path, const TIniChange& change)
{
    const auto host = ToHostPath(path);
    if (!host)
        return false;
    // A file that is there but cannot be read must not be replaced by one
    // holding only the new keys.
    const TFileBytes file = ReadFileBytes(*host);
    if (file.Status == TReadStatus::Failed)
        return false;
    const auto bytes = change(file.Bytes);
    return bytes && ReplaceFileBytes(*host, *bytes);
}

bool WriteIniStrings(const std::string& path, std::span<const TIniWrite> writes)
{
    return ChangeIniFile(path, [writes](std::string_view fileBytes) {
        return ApplyIniWrites(fileBytes, writes);
    });
}

bool WriteIniString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& path)
{
    const TIniWrite write{section, key, value};
    return WriteIniStrings(path, std::span(&write, 1));
}
