#pragma once
// The user's folders as Windows names them (SHGetKnownFolderPath).

#include <filesystem>

// The user's application-data folder for the program: ...\AppData\Roaming\タビンコ\.
std::filesystem::path UserDataFolder();
// The user's documents folder (...\Documents), where new files are first
// saved; empty when Windows knows none.
std::filesystem::path DocumentsFolder();
