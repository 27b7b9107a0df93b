#pragma once
// The settings file "tavinko.ini" and the file logic of the start-up.

#include "core/PrizeSlots.h"
#include "store/StoreFault.h"
#include "store/WinningNumberFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The executable's folder (CP932, up to and including its last delimiter).
std::string ProgramFolder(std::string_view exePath);

// True only for an existing file: a missing path or a folder is not one.
bool IsExistingFile(std::string_view path);

// "File" and "Auto" in section "Data" of the settings file at `settingsPath`
// (CP932; empty for none). False: not stored.
bool WriteFileSetting(std::string_view settingsPath, std::string_view path);
bool WriteAutoSetting(std::string_view settingsPath, int n);

// The set written when the 2004 file is created.
const TWinningNumbers& Default2004Numbers();

// A count outside 0..6 becomes 1.
int ClampAutoCheckDigits(int value);

struct TStartupFile {
    std::string Path;         // the winning-number file to load
    bool Created2004 = false; // the 2004 file was missing and had to be made
    bool Created2004Stored = false;  // ... and it was really written
    TStoreFault Created2004Fault = TStoreFault::None;  // why it was not
    // The ".dat" file that "File" names when something there cannot be read
    // (a folder, a FIFO, a link to nothing, a file this user may not read),
    // and why: then Path is the 2004 file and "File" stays as it was.
    std::optional<std::string> UnusablePath;
    TStoreFault UnusableFault = TStoreFault::None;
};

// The choice of the winning-number file from the "File" value: that file, else
// "dafault.dat", else the 2004 file, created (with "File" pointing to it,
// unless "File" names an unusable file) when missing. "File" is written to
// the settings file at `settingsPath`.
TStartupFile ChooseStartupFile(std::string_view fileValue, std::string_view programFolder,
                               std::string_view settingsPath);

struct TStartupResult {
    std::string SettingsPath;  // the settings file of the data folder (CP932)
    // Why something at the settings file's name can be neither read nor
    // written (a folder, a FIFO, no permission), so that every setting would
    // be lost without a word; None for a file, none, or a link to nothing.
    TStoreFault SettingsFault = TStoreFault::None;
    // The message of the conversion error when "Auto" is not a whole number
    // (CP932); then nothing after reading the settings was done.
    std::optional<std::string> ConversionError;
    int AutoCheckDigits = 0;
    TStartupFile File;
    TWinningNumbers Numbers;
    TLoadedTable Table;  // the file's prize table, as LoadPrizeTable gives it
};

// The file steps of the start-up in the data folder (CP932, up to and including
// its last delimiter): reads both settings, chooses (and may create) the winning-number file and loads its
// nine keys and its prize table from one reading. A 2004 file that could not
// be written gives the built-in 2004 numbers all the same.
TStartupResult LoadStartupFilesIn(std::string_view dataFolder);
// The same with the executable's own folder as the data folder.
TStartupResult LoadStartupFiles(std::string_view exePath);

// Whether a folder can hold the settings and the fixed files.
enum class TFolderUse {
    Usable,
    NoFolder,     // no folder was given
    NoCp932Form,  // its name cannot be written in CP932
    NotWritable,  // no file can be made in it, or it cannot be made itself
    Installed,    // the folder of an installed program, which keeps no data
};

enum class TDataFolderKind { Program, User, None };

// The folder for the settings and the fixed ".dat" files.
struct TDataFolder {
    TDataFolderKind Kind = TDataFolderKind::None;
    std::string Path;  // CP932, up to and including its last delimiter; empty for none
    TFolderUse ProgramUse = TFolderUse::NoFolder;
    std::optional<TFolderUse> UserUse;  // none: not looked at, the program folder serves
};

// Whether the desktop's user data folder (QStandardPaths on Linux) stands on
// the user's own folders: with HOME unset or empty and no absolute
// XDG_DATA_HOME it lies under the root of the file system, which is no
// user's, and then there is none. Always on Windows, whose user folders do
// not come from HOME. Null pointers stand for unset variables.
bool HasUserDataHome(const char* home, const char* xdgDataHome);

// Whether a program folder is that of an installed program: a folder named
// "bin" with "../share/tavinko/" beside it, as the install rules and the
// package make it. A program anywhere else is portable.
bool IsInstalledProgramFolder(const std::filesystem::path& programFolder);
// "../share/tavinko/" from a program folder: an installed program's own files
// (its readme); with it the folder is an installed program's.
std::filesystem::path InstalledShareFolder(const std::filesystem::path& programFolder);

// The program folder when the program is portable, has a CP932 form and can
// be written (by the access rights of this process, so that a full disk
// changes nothing); else the user's data folder on the same terms, made when
// it is missing; else none. An installed program never keeps its data in its
// own folder, writable or not. Both are host paths; an empty one stands for
// no folder.
TDataFolder ChooseDataFolder(const std::filesystem::path& programFolder,
                             const std::filesystem::path& userDataFolder);

// Whether the start-up's creation of the 2004 file failed: then a folder
// that its rights called writable cannot be written after all.
bool StartupWriteFailed(const TStartupResult& startup);

// The user's data folder in place of a program folder that could not be
// written although its rights allowed it (as Wine's check may say); Kind is
// None when the user's data folder cannot serve either.
TDataFolder UserDataFolderInstead(const TDataFolder& chosen, const std::filesystem::path& userDataFolder);

enum class TCarryOutcome {
    Copied,
    AlreadyThere,  // the data folder has a file of that name: it stays, nothing copied
    Failed,        // see Fault
};

struct TCarriedFile {
    std::string Name;  // CP932 file name, the same in both folders
    TCarryOutcome Outcome = TCarryOutcome::Copied;
    TStoreFault Fault = TStoreFault::None;  // for Failed: why
};

struct TCarryOver {
    std::string ProgramFolder;  // CP932, as TDataFolder::Path
    std::string DataFolder;
    std::vector<TCarriedFile> Files;  // empty: nothing to carry over; the settings file last
};

// The files that a program kept in its own folder before it was installed
// there, carried over once to the data folder of the installed program: on
// its first start (the data folder holds no "tavinko.ini" yet), the program
// folder's "tavinko.ini" and the ".dat" files the start-up would take from
// that folder ("File"'s file when it lies there, "dafault.dat" and the 2004
// file) are copied, and "File" in the copy names the copied file. Nothing is
// deleted, and no file of the data folder is replaced. The settings file goes
// last, so that a start that stopped half-way carries over again. Nothing
// happens unless the program is installed and its data folder is the user's.
TCarryOver CarryOverProgramFiles(const std::filesystem::path& programFolder, const TDataFolder& data);
