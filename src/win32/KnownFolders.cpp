/*
 * Asks the shell for the user's folders and passes a failure on as an empty path.
 */
#include "win32/KnownFolders.h"

#include "app/Product.h"
#include "win32/Win32Text.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {

std::filesystem::path KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = path;
    // The shell's buffer is the caller's to free even when the call failed.
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::filesystem::path UserDataFolder()
{
    const std::filesystem::path appData = KnownFolder(FOLDERID_RoamingAppData);
    // The empty last part ends the path in a separator.
    return appData.empty() ? appData : appData / WideOfUtf8(ProductNameUtf8) / L"";
}

std::filesystem::path DocumentsFolder()
{
    return KnownFolder(FOLDERID_Documents);
}
