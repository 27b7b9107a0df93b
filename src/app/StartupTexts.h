#pragma once
// Texts of the start-up that the store's results need worded for the user.

#include "store/Settings.h"

#include <string>

struct TStartupNotice {
    std::string Text;  // CP932; lines broken with CR LF
    bool IsWarning = false;  // a file could not be carried over
};

// What the carry-over of an installed program's files did, file by file.
TStartupNotice CarryOverNotice(const TCarryOver& carried);

// When the system cannot make the main window (out of window handles or
// desktop memory): the program ends after saying so.
std::string MainWindowFailedText();
