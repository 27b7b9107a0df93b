#pragma once
// Every text of the main window's boxes, written once. The texts are UTF-8:
// they may name host files that CP932 cannot write. CP932 parts (paths in
// use, the store's causes) are converted into them here.

#include "app/Prompts.h"
#include "store/Settings.h"
#include "store/StoreFault.h"
#include "store/WinningNumberFile.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A host path as the user reads it, with the system's delimiters.
std::string HostDisplayName(const std::filesystem::path& host);

// No folder could take the settings and the fixed files: why, for each folder looked at.
std::string NoDataFolderText(const TDataFolder& folder, const std::filesystem::path& program,
                             const std::filesystem::path& userData);
// The 2004 file was made, or could not be made in the data folder. Made
// elsewhere than beside the program, the notice says where.
std::string Created2004Text(const TDataFolder& folder);
std::string Created2004FailedText(const TDataFolder& folder, const std::filesystem::path& userData,
                                  TStoreFault fault);
// "ファイル '<name>' は読み込めません。" with the cause (CP932), then what
// happens instead (UTF-8, may be empty).
std::string FileNotReadText(const std::string& cp932Path, const std::string& cp932Cause, std::string_view outcome);
// The start-up's "File" names a file that cannot be read: the 2004 file serves.
std::string SettingFileNotReadText(const std::string& cp932Path, TStoreFault fault);
// The settings file cannot be used at all: the start-up goes on without it.
std::string SettingsUnusableText(const std::string& cp932Path, TStoreFault fault);
// Why the start-up's file gave no table of its own, and what came up instead.
std::string TableNotLoadedText(const std::string& cp932Path, const TLoadedTable& loaded);

// Prize sections after a gap that a load left out ("Prize3"), named.
std::string RowsLeftOutText(const std::string& cp932Path, const std::vector<std::string>& sections);
// Whether to save though the saved file would read these kept sections as rows.
std::string RowsReadAfterSaveQuestion(const std::string& cp932Path, const std::vector<std::string>& sections);

// A name chosen in a dialog that the program cannot hold, naming the
// character that keeps it from a CP932 form (UTF-8, as every box text).
std::string UnusableFileNameText(const std::filesystem::path& chosen);
std::string NotADatFileText();
// Open found no table it can take: a file too large or an invalid table
// ("は開けません"), or a file that cannot be read at all.
std::string NotOpenedText(const std::string& cp932Path, const TLoadedTable& loaded);
// A field's text that a file cannot hold, by the field's accessible name (CP932).
// The numbers a load found that are no numbers of their width, each named
// with the file's own text.
std::string BadNumbersText(const std::string& cp932Path, const std::vector<TBadNumber>& numbers);
// An empty file was opened: it holds no numbers.
std::string EmptyFileText(const std::string& cp932Path);
// A field whose text a file cannot hold, by its name (CP932), naming the
// character (UTF-8) where it is known; UTF-8, as every box text.
std::string UnstorableFieldText(const std::string& cp932FieldName, const std::string& character = {});
// `refusedField` (CP932, may be empty): the key of a value the file's encoding cannot hold.
std::string NotSavedText(const std::string& cp932Path, TStoreFault fault, const std::string& refusedField);

// Several numbers pasted into the entry: whether to check all `count` of
// them in the record, as its 貼り付けて確認 does.
std::string RecordPasteOfferText(std::size_t count);

// "<name> の当せん番号は変更されています。保存しますか？", the name as the caption shows it (CP932).
std::string SaveChangesQuestion(const std::string& cp932Name);
// The save question's buttons with their access keys after "&", as both
// toolkits mark them: 保存(&S), 保存しない(&N), キャンセル (Esc).
const std::array<std::string_view, 3>& SaveQuestionButtons();
// Before a save over a file that another program changed since this one read
// or wrote it: whether to overwrite it, to read it again, or to do neither.
std::string FileChangedQuestion(const std::string& cp932Path);
// The buttons of a question of three answers (Yes, No, Cancel), by its kind:
// the save question's, or 上書き保存, 読み込み直す, キャンセル.
const std::array<std::string_view, 3>& QuestionButtons(TQuestionKind kind);

// The exception display's text: the message with a full stop added when its
// last character sorts after "." (for a double-byte character, its first
// CP932 byte decides).
std::string ExceptionDisplayText(std::string_view message);

// 説明ファイル: the readme is missing.
std::string ReadmeMissingText();

// 使い方: the product's name, then how to use it.
std::string UsageText();

// The file dialogs' one filter for the winning-number files, and the
// suffix a name without one gets.
struct TFileFilter {
    std::string_view Description;  // "当せん番号構成ファイル (*.dat)"
    std::string_view Pattern;      // "*.dat"
    std::string_view Suffix;       // "dat"
};
const TFileFilter& DatFileFilter();
// "カレンダー (*.ics)": the file カレンダーに追加 writes.
const TFileFilter& CalendarFileFilter();
// "<year>年の引換期限.ics" (CP932), the name the calendar's dialog suggests.
std::string CalendarFileName(int year);
// The calendar file could not be written: its name and the cause.
std::string CalendarNotSavedText(const std::string& cp932Path, TStoreFault fault);
// Written, but no program took it: where it is, to add it by hand.
std::string CalendarNotOpenedText(const std::string& cp932Path);
// カレンダーに追加 for a set without an exchange period.
std::string NoExchangePeriodText();

// The accessible names of the entry and of a keypad button, where the
// caption alone says too little.
std::string_view EntryAccessibleName();
// The 組 field's caption beside it and its accessible name (UTF-8).
std::string_view KumiFieldCaption();
std::string_view KumiFieldName();
std::string KeypadKeyName(int digit);
