/*
 * Passes each call on to the store's converter or settings code, so that callers need no store
 * header. The exact conversions hand back the store's empty optional when they fail.
 */
#include "app/HostSeam.h"

#include "store/Settings.h"
#include "store/TextCodec.h"

std::string Utf8OfCp932(std::string_view cp932)
{
    return Cp932ToUtf8Lossy(cp932);
}

std::optional<std::string> ExactCp932OfUtf8(std::string_view utf8)
{
    return Utf8ToCp932(utf8);
}

std::string FirstCharacterWithoutCp932Of(std::string_view utf8)
{
    // An empty string stands for "no such character", so callers test for empty.
    return FirstCharacterWithoutCp932(utf8).value_or(std::string());
}

std::string Cp932OfUtf8(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

#ifdef _WIN32
std::optional<std::wstring> ExactWideOfCp932(std::string_view cp932)
{
    return Cp932ToWide(cp932);
}

std::optional<std::string> ExactCp932OfWide(std::wstring_view wide)
{
    return WideToCp932(wide);
}
#endif

bool HasUserDataFolder(const char* home, const char* xdgDataHome)
{
    return HasUserDataHome(home, xdgDataHome);
}
