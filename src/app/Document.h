#pragma once
// The set of winning numbers in use: the file it came from (one path, empty
// for 無題), whether it changed since, the caption, the setting, where the
// dialogs start, and the commands that load, store and replace it.

#include "app/Checking.h"
#include "app/Clock.h"
#include "app/MainView.h"
#include "app/Prompts.h"
#include "app/ShownTable.h"
#include "core/PrizeTable.h"
#include "store/Settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the program looks for its files; host paths, empty for none.
struct TProgramFolders {
    std::filesystem::path Program;   // the running program's folder
    std::filesystem::path UserData;  // the user's data folder
    // The user's documents folder: where a new set is first saved when the
    // data folder is the user's (hidden) one; empty: not known.
    std::filesystem::path Documents{};
};

// "<year>年の当せん番号.dat" (CP932) for a new set made on `today`: the
// year of that date from January to June, the next year from July on.
std::string SuggestedFileName(const TRecordTime& today);

class TDocument {
public:
    TDocument(TPrompts& prompts, TShownTable& shown, TMainView& view, TChecking& checking, TClock clock);

    // The start-up: the data folder, the settings, the file to load (the
    // 2004 file made when missing, with its notice), the warnings; the
    // table shown and the caption set.
    void Start(const TProgramFolders& folders);

    // The nine empty fields of the layout, no caption: where the start-up
    // stopped before it loaded a table.
    void ShowLaidOut();

    // 構成をファイルから開く: asks about unsaved changes first.
    void Open();
    // A set file named outside the window (a start's argument, host path):
    // as Open with that file chosen, the question about unsaved changes first.
    void OpenNamed(const std::filesystem::path& file);
    // この構成をファイルに保存: always through the dialog. True: stored.
    bool Save();
    // 上書き保存: the file in use without a dialog; a 無題 set goes through Save.
    bool Overwrite();
    // 新しい構成: asks about unsaved changes first; the set has no file yet.
    void New(const TPrizeTable& table);
    // 当せん番号を貼り付けて作成: the set that the pasted announcement (UTF-8)
    // gives, shown for the user to take as a new 無題 set; the digits of a
    // prize that neither the text nor its numbers tell are asked for first;
    // what was not understood, and prizes left without digits, are named.
    void NewFromAnnouncement(const std::string& utf8Text);
    // カレンダーに追加: the exchange deadline of the table shown, with its
    // reminder, into an .ics file chosen in the dialog, then given to the
    // desktop's calendar.
    void AddToCalendar();
    // The table editor accepted a new shape.
    void TakeEditedTable(const TPrizeTable& shape, const TRowOrigins& origins);
    // The user changed a winning-number field (row and number from 0): the
    // unsaved mark follows.
    void FieldEdited(std::size_t row, std::size_t number, const TFieldText& text);

    // Before the window closes: asks whether to save unsaved changes.
    // False: cancelled (or a save failed), the window stays.
    bool MayClose();

    // The numbers or the table differ by value from what was last loaded,
    // saved or made new; texts a check normalised do not count.
    bool Changed() const;
    // The file in use (CP932), empty for 無題.
    const std::string& Path() const { return FilePath; }
    // "<name> - タビンコ" or "無題 - タビンコ", with "*" in front while changed.
    std::string Caption() const;
    // The names the dialogs come up with: the file in use; for a 無題 set
    // the suggested name in the data folder.
    std::filesystem::path OpenStartName() const;
    std::filesystem::path SaveStartName() const;

    // The name the open dialog comes up with: the file in use, or a file
    // that Open refused (CP932); empty for none.
    const std::string& OpenDialogName() const { return OpenName; }

    const TDataFolder& DataFolder() const { return Folder; }
    // The settings file (CP932); empty when there is no data folder.
    const std::string& SettingsPath() const { return SettingsFile; }

private:
    // What the caption names: nothing (the start-up stopped), the product
    // alone (no data folder), 無題 or the file in use.
    enum class TNaming { None, Product, Untitled, File };

    void StartWithoutDataFolder();
    // An installed program's first start: the files its own folder held, with a notice.
    void CarryOverProgramFiles();
    // The start-up's file could not be used as it is, was made, or was read in part.
    void WarnOfStartupFile(const TStartupResult& startup);
    bool MayDiscardChanges();
    // Open's steps after the question, for a file chosen or named (CP932).
    void OpenChosen(const std::string& path);
    // The name in the caption and the save question: the file's name part, or 無題.
    std::string FileTitle() const;
    bool StoreAt(const std::string& path);
    // Reads the file in use again, dropping the changes: the answer to a
    // file that another program changed. False when it could not be read.
    bool Reload();
    // The file into the window, or the reason it cannot be (warned). False: not loaded.
    bool LoadFile(const std::string& path);
    // The table into the file (see KeepInvalidPrizeSections). None: the user
    // chose not to save (or to read the file again). `refusedField`: the key
    // of a value the file's encoding cannot hold; `written`: the bytes stored.
    std::optional<TStoreFault> StoreTable(const std::string& path, const TPrizeTable& table,
                                          std::string& refusedField, std::string& written);
    // Prize sections after a gap that a load left out, named; none: no word.
    void WarnRowsLeftOut(const std::string& path, const std::vector<std::string>& sections);
    // Numbers of the file that a check cannot take as they stand, named; none: no word.
    void WarnOfBadNumbers(const std::string& path, const std::vector<TBadNumber>& numbers);
    void Loaded(const TPrizeTable& table, const std::string& path, std::optional<std::string> fileBytes);
    // What the window shows of the table as a whole: the 組 field, the deadline.
    void ShowTableWide(const TPrizeTable& table);
    void ShowCaption();
    std::string CaptionFor(bool changed) const;
    std::optional<std::string> ChooseFile(TFileDialogKind kind, const std::filesystem::path& start);

    TPrompts& Prompts;
    TShownTable& Shown;
    TMainView& View;
    TChecking& Checking;
    TClock Clock;
    TProgramFolders Folders;
    TDataFolder Folder;
    std::string SettingsFile;
    std::string FilePath;
    TNaming Naming = TNaming::None;
    // The name a refused Open leaves in the open dialog, for the next one.
    std::string OpenName;
    // The table as last loaded, saved or made new, normalised.
    TPrizeTable Baseline;
    // The file in use as last read or written (none: there was no file), so
    // that a save over another program's change asks first.
    std::optional<std::string> FileBytes;
    bool ShownChanged = false;  // the caption carries the unsaved mark
    // The table in use stands in for the start-up file's invalid Prize
    // sections: a save over such sections keeps them, for mending by hand.
    bool KeepInvalidPrizeSections = false;
};
