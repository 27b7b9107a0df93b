#pragma once
// A record's CSV or .xlsx book, as this program writes them, read back into
// rows of cells and then into lines (ReadRecordRows). The book is read
// without libxlsxwriter, which only writes: its zip and its sheets' XML are
// read here, with zlib.

#include "core/RecordRows.h"
#include "store/StoreFault.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A record file is read whole; larger ones are refused (FileTooLarge).
inline constexpr std::uintmax_t MaxRecordFileBytes = 512ull * 1024 * 1024;

struct TRecordFileRead {
    TStoreFault Fault = TStoreFault::None;  // why the file could not be read
    bool NotABook = false;                  // an .xlsx that is no book this program can read
    TReadRecord Record;
};

// The CSV: UTF-8 after a byte-order mark as written, also UTF-8 without one,
// or CP932 as a spreadsheet program saves it.
TRecordFileRead ReadRecordCsv(const std::filesystem::path& hostFile);
// The book: the rows of each sheet in turn, a later sheet's header row left
// out; a time cell given as a date.
TRecordFileRead ReadRecordXlsx(const std::filesystem::path& hostFile);
// By the name's suffix: ".xlsx" (any case) as a book, anything else as CSV.
TRecordFileRead ReadRecordFile(const std::filesystem::path& hostFile);

// The CSV's rows and fields (CP932), quotes as RFC 4180 has them; a line
// end inside quotes stays in its field.
std::vector<std::vector<std::string>> CsvRows(std::string_view cp932);
