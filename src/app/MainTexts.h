#pragma once
// Every text of the main window's boxes, written once. The texts are UTF-8:
// they may name host files that CP932 cannot write. CP932 parts (paths in
// use, the store's causes) are converted into them here.

#include "Settings.h"
#include "StoreFault.h"
#include "WinningNumberFile.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// A host path as the user reads it, with the system's delimiters.
std::string HostDisplayName(const std::filesystem::path& host);

// No folder could take the settings and the fixed files: why, for each folder looked at.
std::string NoDataFolderText(const TDataFolder& folder, const std::filesystem::path& program,
                             const std::filesystem::path& userData);
// The 2004 file was made, or could not be made in the data folder.
std::string Created2004Text();
std::string Created2004FailedText(const TDataFolder& folder, const std::filesystem::path& userData,
                                  TStoreFault fault);
// Why the start-up's file gave no table of its own, and what came up instead.
std::string TableNotLoadedText(const std::string& cp932Path, const TLoadedTable& loaded);

// A name chosen in a dialog that the program cannot hold.
std::string UnusableFileNameText(const std::filesystem::path& chosen);
std::string NotADatFileText();
std::string NotOpenedText(const std::string& cp932Path, const std::string& cp932Cause);
// A field's text that a file cannot hold, by the field's accessible name (CP932).
std::string UnstorableFieldText(const std::string& cp932FieldName);
std::string NotSavedText(const std::string& cp932Path, TStoreFault fault);

// "<name> の当せん番号は変更されています。保存しますか？", the name as the caption shows it (CP932).
std::string SaveChangesQuestion(const std::string& cp932Name);
// The save question's buttons: 保存, 保存しない, キャンセル.
const std::array<std::string_view, 3>& SaveQuestionButtons();

// The exception display's text: the message with a full stop added when its
// last character sorts after "." (for a double-byte character, its first
// CP932 byte decides).
std::string ExceptionDisplayText(std::string_view message);

// 説明ファイル: the readme is missing.
std::string ReadmeMissingText();

// 使い方: the product's name, then how to use it.
std::string UsageText();
