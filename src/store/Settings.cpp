#include "Settings.h"

#include "Cp932Path.h"
#include "FileBytes.h"
#include "HostPath.h"
#include "IniFile.h"
#include "WinningNumberFile.h"

#include <cstdint>
#include <filesystem>
#include <limits>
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

int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Digits of `base` up to `limit`; none for no digits, another character or overflow.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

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

std::optional<int> ParseWholeNumber(std::string_view text)
{
    constexpr std::uint64_t maxInt = std::numeric_limits<std::int32_t>::max();
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        // Hexadecimal covers the whole 32-bit pattern: $FFFFFFFF is -1.
        const auto value = ParseDigits(text.substr(text[0] == '$' ? 1 : 2), 16, 0xFFFFFFFFu);
        if (!value)
            return std::nullopt;
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*value)));
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const auto value = ParseDigits(text, 10, negative ? maxInt + 1 : maxInt);
    if (!value)
        return std::nullopt;
    const auto wide = static_cast<std::int64_t>(*value);
    return static_cast<int>(negative ? -wide : wide);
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
    // Something stands at the named file that cannot be read: the 2004 file
    // serves this run, and "File" keeps the name (a drive may come back).
    if (const auto host = ToHostPath(result.Path); host && HasDatExtension(fileValue)) {
        result.UnusableFault = UnusableFileCause(*host);
        if (result.UnusableFault != TStoreFault::None)
            result.UnusablePath = result.Path;
    }
    if (!result.UnusablePath && IsExistingFile(result.Path))
        return result;

    result.Path = std::string(programFolder) + std::string(File2004Name);
    if (IsExistingFile(result.Path))
        return result;

    result.Created2004 = true;
    if (!result.UnusablePath)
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
    const auto number = ParseWholeNumber(autoValue);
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
