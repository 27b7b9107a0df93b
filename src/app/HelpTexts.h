#pragma once
// Texts of the Help menu's commands.

#include <string>
#include <string_view>

// How opening a document with the desktop's own handler failed.
struct TOpenFailure {
    enum TKind {
        NotStarted,  // the opener could not be run at all
        Crashed,     // it ended without an exit code
        ErrorExit,   // it ended with a non-zero exit code
    };
    TKind Kind = NotStarted;
    int ExitCode = 0;  // for ErrorExit
};

// The warning when the readme at `path` (CP932) could not be opened; CP932.
std::string ReadmeNotOpenedText(std::string_view path, const TOpenFailure& failure);
