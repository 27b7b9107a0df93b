#pragma once
// tavinko-scan: the numbers of the cards in image files, one line a card.
//   tavinko-scan [--json] [--table FILE] [--crops FOLDER] [--jobs N] [--memory MB] IMAGE...
// Exit status: 0 every card read, 1 some need a look (or an image has no
// card), 2 an error (a file that is no image or a damaged one, a table that
// cannot be read, a crop or the output that cannot be written).

#include <cstdio>
#include <filesystem>
#include <vector>

// The arguments as the host gives them (bytes on Linux, UTF-16 on Windows),
// so that every name that exists can be opened. With `ownSignals` (the
// program, not a test), SIGINT and SIGTERM remove the crops written so far.
int RunScanCommand(const std::vector<std::filesystem::path>& arguments, std::FILE* out, std::FILE* err,
                   bool ownSignals = false);
