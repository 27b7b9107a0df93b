#pragma once
// A record's CSV or book read back: its rows, as cells of UTF-8 text, made
// into lines again. Only what the user gave is taken (the number, its 組,
// the time, the image and place, the pile, the sender, 引換済み); the
// results are judged again against the numbers of the season they go into.

#include "core/CheckRecord.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MaxNamedSkippedRows = 3;

struct TReadRecord {
    // Whether the first row is the header of a record this program wrote:
    // it names 番号 and 時刻. Nothing else is read of a file without one.
    bool Recognised = false;
    std::vector<TRecordedCheck> Lines;  // marked as read from a file, not judged
    std::size_t Skipped = 0;            // rows whose number, 組 or time is not one
    std::vector<std::size_t> FirstSkipped;  // their row numbers in the file (the header is 1), the first few
};
// The cells are UTF-8, as both files hold them: the image's stays so (a host
// path), every other one is taken as CP932 through `toCp932` (the store's
// Utf8ToCp932Lossy; core converts nothing itself).
using TUtf8ToCp932 = std::string (*)(std::string_view utf8);
TReadRecord ReadRecordRows(std::span<const std::vector<std::string>> rows, TUtf8ToCp932 toCp932);

// "2026-01-15 12:00:05", as the record writes it; the seconds may be left
// out, and the date may use "/". None for anything else.
std::optional<TRecordTime> ParseRecordTime(std::string_view text);
// A cell as the CSV wrote it, the mark that kept a spreadsheet from taking
// it for a formula taken off: "'=1" reads "=1".
std::string UnprotectedCell(std::string_view cell);
