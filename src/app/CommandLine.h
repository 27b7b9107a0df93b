#pragma once
// tavinko's commands, run without a window:
//   tavinko --from-announcement TEXTFILE -o SET.dat
//       the set the announcement's text gives, saved as the window saves it;
//       what was not understood printed. Exit 0: all understood, 1: lines
//       left over (or a prize without its digits, left out), 2: nothing made.
//   tavinko --check SET.dat [--json] NUMBER...
//       one result a number ("455756", "C08組 171632"), in the window's words.
//       Exit 0: every number checked, 1: some need a look (a possible win, a
//       組 to check), 2: an error (a set that cannot be read or holds no
//       winning number, no number given).
//   tavinko --help, tavinko --version: on standard output, exit 0.
// Output is UTF-8.

#include "core/CalendarDate.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

// None when the arguments name no command: the window starts. `today`
// gives the year of an announcement that names none.
std::optional<int> RunCommandLine(const std::vector<std::filesystem::path>& arguments, std::FILE* out,
                                  std::FILE* err, const TCalendarDate& today);
// The same on this system's date.
std::optional<int> RunCommandLine(const std::vector<std::filesystem::path>& arguments, std::FILE* out,
                                  std::FILE* err);
