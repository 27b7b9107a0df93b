/*
 * Decides at start-up which folder holds the settings and which winning-number file is loaded, and
 * copies earlier data out of an installed program's folder. ChooseDataFolder works on host paths
 * and yields a CP932 folder ending in a delimiter; LoadStartupFilesIn appends file names straight
 * to such a folder, reads both settings and has ChooseStartupFile pick or create the file to load.
 * When StartupWriteFailed is true for that result, UserDataFolderInstead gives the replacement
 * folder. CarryOverProgramFiles has to run before a settings file is written to the user's folder,
 * because one found there makes it return with nothing copied.
 */
#include "store/Settings.h"

#include "core/Cp932Path.h"
#include "store/FileBytes.h"
#include "store/HostPath.h"
#include "store/IniFile.h"
#include "store/IniText.h"
#include "core/WholeNumber.h"
#include "store/WinningNumberFile.h"

#include <algorithm>
#include <filesystem>
#include <utility>


namespace {

constexpr std::string_view DataSection = "Data";
constexpr std::string_view FileKey = "File";
constexpr std::string_view AutoKey = "Auto";
constexpr std::string_view SettingsFileName = "tavinko.ini";
// "dafault.dat", not "default.dat": the intended name, which the files users
// keep beside the program carry. Not a typo to correct.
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
    // The search goes by characters because the second byte of a CP932 character can equal a
    // backslash (0x5C); a look at the last byte alone could take half a character for a delimiter.
    // The size is at least 1 here, so the subtraction cannot wrap.
    if (FindLastCp932Char(*text, HostPathDelimiters) != text->size() - 1)
        *text += HostPathDelimiters.front() == '/' ? '/' : '\\';
    return text;
}

// Writes `cp932Folder` only when it returns Usable, so a caller may pass the same string for a
// second folder after a first one was refused.
TFolderUse CheckFolder(const std::filesystem::path& folder, bool create,
                       std::string& cp932Folder)
{
    if (folder.empty())
        return TFolderUse::NoFolder;
    const auto text = Cp932Folder(folder);
    if (!text)
        return TFolderUse::NoCp932Form;
    std::error_code error;
    // The error is dropped on purpose: whether the folder was there, was made or could not be
    // made, the check that follows gives the answer.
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
    // Links are followed, so a link to a regular file counts. With the `error` argument a failed
    // query gives false instead of an exception.
    const auto host = ToHostPath(path);
    std::error_code error;
    return host && !host->empty() && std::filesystem::is_regular_file(*host, error);
}

bool WriteFileSetting(std::string_view settingsPath, std::string_view path)
{
    return WriteIniString(DataSection, FileKey, path, std::string(settingsPath));
}

bool WriteAutoSetting(std::string_view settingsPath, int n)
{
    return WriteIniString(DataSection, AutoKey, std::to_string(n), std::string(settingsPath));
}

const TWinningNumbers& Default2004Numbers()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TWinningNumbers numbers{"834131", "", "24826", "4332", "7237",
                                         "411",    "10", "43",    "83"};
    return numbers;
}

int ClampAutoCheckDigits(int value)
{
    // A value out of range goes to 1, not to the nearer bound: 7 and -3 both give 1, while 0 and 6
    // stay.
    return value < 0 || value > 6 ? 1 : value;
}

TStartupFile ChooseStartupFile(std::string_view fileValue, std::string_view programFolder,
                               std::string_view settingsPath)
{
    TStartupFile result;
    // The names are appended without a separator, so `programFolder` must end in its delimiter. A
    // "File" value without the ".dat" extension is passed over here, and no fault is reported for
    // it.
    result.Path = HasDatExtension(fileValue) ? std::string(fileValue)
                                             : std::string(programFolder) + std::string(DefaultFileName);
    // Something stands at the named file that cannot be read: the 2004 file
    // serves this run, and "File" keeps the name (a drive may come back).
    if (const auto host = ToHostPath(result.Path); host && HasDatExtension(fileValue)) {
        // Nothing at all at the name gives None, so a file that is merely missing is not marked
        // unusable and takes the ordinary way to the 2004 file.
        result.UnusableFault = UnusableFileCause(*host);
        if (result.UnusableFault != TStoreFault::None)
            result.UnusablePath = result.Path;
    }
    // UnusablePath is tested as well because a regular file that this user may not read still
    // exists.
    if (!result.UnusablePath && IsExistingFile(result.Path))
        return result;

    // When the 2004 file is already there, "File" is left unwritten, and the next start makes the
    // same choice again.
    result.Path = std::string(programFolder) + std::string(File2004Name);
    if (IsExistingFile(result.Path))
        return result;

    // Set before the write is tried: it says that the file had to be made, and Created2004Stored
    // says whether that worked. StartupWriteFailed needs the two apart.
    result.Created2004 = true;
    if (!result.UnusablePath)
        WriteFileSetting(settingsPath, result.Path);  // a failed write of the setting only costs the next start a look
    // The setting is already written at this point. If this store fails, a next start with the
    // same folder finds "File" naming a missing file and comes here again.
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
    TStartupResult result;
    result.SettingsPath = folder + std::string(SettingsFileName);
    // A link to nothing is no loss: the first setting written makes its file.
    if (const auto host = ToHostPath(result.SettingsPath))
        if (const TStoreFault cause = UnusableFileCause(*host); cause != TStoreFault::LinkTargetMissing)
            result.SettingsFault = cause;
    const std::string fileValue = ReadIniString(DataSection, FileKey, "", result.SettingsPath);
    // The fallback "0" parses and lies within the clamp's range, so a missing "Auto" gives 0 and
    // no conversion error.
    const std::string autoValue = ReadIniString(DataSection, AutoKey, "0", result.SettingsPath);
    const auto number = ParseWholeNumber(autoValue, TNumberForm::Integer);
    if (!number) {
        // The opening quote is added here and the closing one is the first character of the tail,
        // so "Auto=abc" gives 'abc' and then the sentence. File and Numbers keep their defaults on
        // this return, so callers look at ConversionError first.
        result.ConversionError = "'" + autoValue + std::string(NotWholeNumberTail);
        return result;
    }
    result.AutoCheckDigits = ClampAutoCheckDigits(*number);
    result.File = ChooseStartupFile(fileValue, folder, result.SettingsPath);
    // This must come before the load, since after a failed write there is no file to read.
    if (StartupWriteFailed(result)) {
        // The numbers are built in: they serve whether or not the file was written.
        result.Numbers = Default2004Numbers();
        result.Table.Table = TableOf2004(result.Numbers);
        return result;
    }
    // A 2004 file created a moment ago is read back from disk here like any other file.
    TLoadedFile loaded = LoadWinningNumberFile(result.File.Path);
    result.Numbers = std::move(loaded.Numbers);
    result.Table = std::move(loaded.Table);
    return result;
}

bool StartupWriteFailed(const TStartupResult& startup)
{
    // Also false when an existing file was chosen or when a conversion error ended the start-up
    // early, as Created2004 then keeps its default.
    return startup.File.Created2004 && !startup.File.Created2004Stored;
}

bool HasUserDataHome(const char* home, const char* xdgDataHome)
{
#ifdef _WIN32
    (void)home;
    (void)xdgDataHome;
    return true;
#else
    // A relative XDG_DATA_HOME does not count, so its first character must be '/'; HOME only has
    // to be non-empty.
    return (home && *home) || (xdgDataHome && *xdgDataHome == '/');
#endif
}

namespace {

std::filesystem::path WithoutDelimiter(const std::filesystem::path& folder)
{
    return folder.has_filename() ? folder : folder.parent_path();  // "…/bin/" is "…/bin"
}

}  // namespace

std::filesystem::path InstalledShareFolder(const std::filesystem::path& programFolder)
{
    // "/usr/bin/" becomes "/usr/bin", its parent "/usr", and the result "/usr/share/tavinko". With
    // the delimiter left on, parent_path would only remove that, and the folder would be looked
    // for inside "bin".
    return WithoutDelimiter(programFolder).parent_path() / "share" / "tavinko";
}

bool IsInstalledProgramFolder(const std::filesystem::path& programFolder)
{
    std::error_code error;
    // Both tests are needed: a portable copy may lie in a folder that happens to be called "bin".
    return WithoutDelimiter(programFolder).filename() == "bin" &&
           std::filesystem::is_directory(InstalledShareFolder(programFolder), error);
}

TDataFolder ChooseDataFolder(const std::filesystem::path& programFolder,
                             const std::filesystem::path& userDataFolder)
{
    TDataFolder result;
    // The installed test comes first, so a writable "bin" is still refused. The program folder is
    // never created, hence `false`.
    result.ProgramUse = IsInstalledProgramFolder(programFolder)
                            ? TFolderUse::Installed
                            : CheckFolder(programFolder, false, result.Path);
    if (result.ProgramUse == TFolderUse::Usable) {
        result.Kind = TDataFolderKind::Program;
        return result;
    }
    // Reached for every refusal of the program folder. If this one is refused too, Kind stays None
    // and Path stays empty.
    result.UserUse = CheckFolder(userDataFolder, true, result.Path);
    if (result.UserUse == TFolderUse::Usable)
        result.Kind = TDataFolderKind::User;
    return result;
}

TDataFolder UserDataFolderInstead(const TDataFolder& chosen, const std::filesystem::path& userDataFolder)
{
    TDataFolder result;
    // The failed write overrules the earlier check, so a program folder once found Usable is now
    // recorded as NotWritable; any other reason is kept.
    result.ProgramUse = chosen.Kind == TDataFolderKind::Program ? TFolderUse::NotWritable : chosen.ProgramUse;
    result.UserUse = CheckFolder(userDataFolder, true, result.Path);
    if (result.UserUse == TFolderUse::Usable)
        result.Kind = TDataFolderKind::User;
    return result;
}

namespace {

// Writes the bytes of a carried file into the data folder, unless the data
// folder has a file of that name.
TCarriedFile StoreCarried(TCarriedFile carried, const std::string& to, std::string bytes)
{
    const auto target = ToHostPath(to + carried.Name);
    std::error_code error;
    if (!target) {
        carried.Outcome = TCarryOutcome::Failed;
        carried.Fault = TStoreFault::NoHostName;
    } else if (std::filesystem::exists(std::filesystem::symlink_status(*target, error))) {
        // symlink_status looks at the link itself, so even a link to nothing counts as present and
        // is not written through.
        carried.Outcome = TCarryOutcome::AlreadyThere;
    } else {
        // The callback ignores the present contents and returns the carried bytes whole. On
        // success Outcome keeps its default, Copied.
        carried.Fault = ChangeFileBytes(*target, [&bytes](std::string_view, TStoreFault&) {
            return std::optional<std::string>(bytes);
        });
        if (carried.Fault != TStoreFault::None)
            carried.Outcome = TCarryOutcome::Failed;
    }
    return carried;
}

// Copies one file of the program folder into the data folder, unless the
// data folder has one of that name.
TCarriedFile CarryFile(const std::string& from, const std::string& to, std::string name)
{
    TCarriedFile carried{std::move(name)};
    const auto source = ToHostPath(from + carried.Name);
    // A name without a host form is treated as a failed read and so ends as Unreadable.
    TFileBytes read = source ? ReadFileBytes(*source) : TFileBytes{TReadStatus::Failed, {}};
    if (read.Status != TReadStatus::Read) {
        carried.Outcome = TCarryOutcome::Failed;
        carried.Fault = read.Status == TReadStatus::TooLarge ? TStoreFault::FileTooLarge : TStoreFault::Unreadable;
        return carried;
    }
    return StoreCarried(std::move(carried), to, std::move(read.Bytes));
}

// Whether two files hold the same bytes: a carried file found again after a
// carry-over that stopped before the settings file.
bool SameBytes(const std::string& first, const std::string& second)
{
    const auto a = ToHostPath(first);
    const auto b = ToHostPath(second);
    if (!a || !b)
        return false;
    const TFileBytes x = ReadFileBytes(*a);
    const TFileBytes y = ReadFileBytes(*b);
    // The status tests matter: two failed reads with empty contents would otherwise compare equal.
    return x.Status == TReadStatus::Read && y.Status == TReadStatus::Read && x.Bytes == y.Bytes;
}

}  // namespace

TCarryOver CarryOverProgramFiles(const std::filesystem::path& programFolder, const TDataFolder& data)
{
    TCarryOver result;
    const auto program = Cp932Folder(programFolder);
    if (data.Kind != TDataFolderKind::User || data.ProgramUse != TFolderUse::Installed || !program)
        return result;
    // The two folders are filled in before the remaining checks, so they are set even when Files
    // comes back empty.
    result.ProgramFolder = *program;
    result.DataFolder = data.Path;
    const std::string settingsName(SettingsFileName);
    if (IsExistingFile(data.Path + settingsName) || !IsExistingFile(*program + settingsName))
        return result;
    const TFileBytes settings = ReadFileBytes(*ToHostPath(*program + settingsName));  // it exists, so it converts
    if (settings.Status != TReadStatus::Read) {
        // Without the settings text the file that "File" names is unknown, so nothing else is
        // copied, and a later start can try again.
        result.Files.push_back({settingsName, TCarryOutcome::Failed,
                                settings.Status == TReadStatus::TooLarge ? TStoreFault::FileTooLarge
                                                                         : TStoreFault::Unreadable});
        return result;
    }

    // "File"'s file moves along when it lies in the program folder.
    constexpr std::string_view keys[] = {FileKey};
    const std::string fileValue = FindIniValues(settings.Bytes, DataSection, keys)[0].value_or("");
    // Stays empty when "File" names a file elsewhere; the loop then skips the empty name, and the
    // setting is copied unchanged.
    std::string named;
    if (HasDatExtension(fileValue)) {
        // As the program wrote it, or the same folder by another path (a link).
        const std::string_view folderText = FolderPart(fileValue);
        const auto folder = ToHostPath(folderText);
        std::error_code error;
        if (folderText == *program || (folder && std::filesystem::equivalent(*folder, programFolder, error)))
            named = std::string(FileNamePart(fileValue));
    }
    bool fileMoved = false;
    for (const std::string_view name : {std::string_view(named), DefaultFileName, File2004Name}) {
        if (name.empty() || !IsExistingFile(*program + std::string(name)))
            continue;
        // "File" may name "dafault.dat" or the 2004 file itself. A second pass would find the
        // fresh copy and report AlreadyThere for it.
        const bool seen = std::any_of(result.Files.begin(), result.Files.end(),
                                      [name](const TCarriedFile& f) { return f.Name == name; });
        if (seen)
            continue;
        result.Files.push_back(CarryFile(*program, data.Path, std::string(name)));
        // A file already in the data folder counts as moved only with the same bytes. If it
        // differs, "File" must go on naming the original, or the user would be switched to other
        // numbers.
        const TCarryOutcome outcome = result.Files.back().Outcome;
        if (name == named)
            fileMoved = outcome == TCarryOutcome::Copied ||
                        (outcome == TCarryOutcome::AlreadyThere &&
                         SameBytes(*program + named, data.Path + named));
    }

    std::string settingsCopy = settings.Bytes;
    if (fileMoved) {
        const std::string moved = data.Path + named;
        const TIniWrite write{DataSection, FileKey, moved};
        // One whose "File" cannot be rewritten goes as it is: it still names the original.
        if (auto changed = ApplyIniWrites(settings.Bytes, std::span(&write, 1)))
            settingsCopy = std::move(*changed);
    }
    // Stored even if a ".dat" copy failed: "File" then still names the original in the program
    // folder.
    result.Files.push_back(StoreCarried({settingsName}, data.Path, std::move(settingsCopy)));
    return result;
}
