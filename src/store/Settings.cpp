#include "Settings.h"

#include "Cp932Path.h"
#include "FileBytes.h"
#include "HostPath.h"
#include "IniFile.h"
#include "WholeNumber.h"
#include "WinningNumberFile.h"

#include <filesystem>
#include <utility>

std::string SettingsPath;
int AutoCheckDigits = 0;

namespace {

constexpr std::string_view DataSection = "Data";
constexpr std::string_view FileKey = "File";
constexpr std::string_view AutoKey = "Auto";
constexpr std::string_view SettingsFileName = "tavinko.ini";
constexpr std::string_view DefaultFileName = "dafault.dat";
// "2004年の当せん番号.dat" in CP932.
constexpr std::string_view File2004Name =
    "2004\x94N\x82\xcc\x93\x96\x82\xb9\x82\xf1\x94\xd4\x8d\x86.dat";
// "' は整数ではありません": follows the quoted value in the conversion error.
constexpr std::string_view NotWholeNumberTail =
    "' \x82\xcd\x90\xae\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";

// The CP932 form of a host folder with a delimiter at its end.
std::optional<std::string> Cp932Folder(const std::filesystem::path& folder)
{
    auto text = ToCp932Path(folder);
    if (!text || text->empty())
        return std::nullopt;
    if (FindLastCp932Char(*text, HostPathDelimiters) != text->size() - 1)
        *text += HostPathDelimiters.front() == '/' ? '/' : '\\';
    return text;
}

TFolderUse CheckFolder(const std::filesystem::path& folder, bool create,
                       std::string& cp932Folder)
{
    if (folder.empty())
        return TFolderUse::NoFolder;
    const auto text = Cp932Folder(folder);
    if (!text)
        return TFolderUse::NoCp932Form;
    std::error_code error;
    if (create)
        std::filesystem::create_directories(folder, error);
    if (!MayCreateFilesIn(folder))
        return TFolderUse::NotWritable;
    cp932Folder = *text;
    return TFolderUse::Usable;
}

}  // namespace

std::string ProgramFolder(std::string_view exePath)
{
    return std::string(FolderPart(exePath));
}

bool IsExistingFile(std::string_view path)
{
    const auto host = ToHostPath(path);
    std::error_code error;
    return host && !host->empty() && std::filesystem::is_regular_file(*host, error);
}

bool WriteFileSetting(std::string_view path)
{
    return WriteIniString(DataSection, FileKey, path, SettingsPath);
}

bool WriteAutoSetting(int n)
{
    return WriteIniString(DataSection, AutoKey, std::to_string(n), SettingsPath);
}

const TWinningNumbers& Default2004Numbers()
{
    static const TWinningNumbers numbers{"834131", "", "24826", "4332", "7237",
                                         "411",    "10", "43",    "83"};
    return numbers;
}

int ClampAutoCheckDigits(int value)
{
    return value < 0 || value > 6 ? 1 : value;
}

TStartupFile ChooseStartupFile(std::string_view fileValue, std::string_view programFolder)
{
    TStartupFile result;
    result.Path = HasDatExtension(fileValue) ? std::string(fileValue)
                                             : std::string(programFolder) + std::string(DefaultFileName);
    if (IsExistingFile(result.Path))
        return result;

    result.Path = std::string(programFolder) + std::string(File2004Name);
    if (IsExistingFile(result.Path))
        return result;

    result.Created2004 = true;
    WriteFileSetting(result.Path);  // a failed write of the setting only costs the next start a look
    result.Created2004Fault = StoreWinningNumbers(result.Path, Default2004Numbers());
    result.Created2004Stored = result.Created2004Fault == TStoreFault::None;
    return result;
}

TStartupResult LoadStartupFiles(std::string_view exePath)
{
    return LoadStartupFilesIn(ProgramFolder(exePath));
}

TStartupResult LoadStartupFilesIn(std::string_view dataFolder)
{
    const std::string folder(dataFolder);
    SettingsPath = folder + std::string(SettingsFileName);
    AutoCheckDigits = 0;

    TStartupResult result;
    const std::string fileValue = ReadIniString(DataSection, FileKey, "", SettingsPath);
    const std::string autoValue = ReadIniString(DataSection, AutoKey, "0", SettingsPath);
    const auto number = ParseWholeNumber(autoValue, TNumberForm::Integer);
    if (!number) {
        result.ConversionError = "'" + autoValue + std::string(NotWholeNumberTail);
        return result;
    }
    AutoCheckDigits = ClampAutoCheckDigits(*number);
    result.AutoCheckDigits = AutoCheckDigits;
    result.File = ChooseStartupFile(fileValue, folder);
    TLoadedFile loaded = LoadWinningNumberFile(result.File.Path);
    result.Numbers = std::move(loaded.Numbers);
    result.Table = std::move(loaded.Table);
    return result;
}

bool HasUserDataHome(const char* home, const char* xdgDataHome)
{
#ifdef _WIN32
    (void)home;
    (void)xdgDataHome;
    return true;
#else
    return (home && *home) || (xdgDataHome && *xdgDataHome == '/');
#endif
}

TDataFolder ChooseDataFolder(const std::filesystem::path& programFolder,
                             const std::filesystem::path& userDataFolder)
{
    TDataFolder result;
    result.ProgramUse = CheckFolder(programFolder, false, result.Path);
    if (result.ProgramUse == TFolderUse::Usable) {
        result.Kind = TDataFolderKind::Program;
        return result;
    }
    result.UserUse = CheckFolder(userDataFolder, true, result.Path);
    if (result.UserUse == TFolderUse::Usable)
        result.Kind = TDataFolderKind::User;
    return result;
}
