#pragma once
// CSV files for spreadsheet programs: UTF-8 with a byte-order mark, so that
// they open the file as UTF-8 without asking.

#include "core/CheckRecord.h"
#include "store/StoreFault.h"
#include "store/XlsxFile.h"

#include <filesystem>
#include <string_view>

// Writes the CP932 text as UTF-8 after a byte-order mark, in one atomic
// replacement: the file is the old one or the new one, whole, of any size.
// The fault, with nothing written, when the text is not valid CP932
// (NotInFileEncoding) or the file cannot be written (a missing or read-only
// folder, a read-only file, a full disk, a name too long).
TStoreFault SaveCsvFile(const std::filesystem::path& hostFile, std::string_view cp932Text);

// The record's CSV text (TCheckRecord::CsvText, UTF-8) saved after a
// byte-order mark as SaveCsvFile saves, made line by line so that a record
// of millions of lines takes little more memory than the file itself. None, with nothing written, when `goOn`
// stopped it.
TStoreFault SaveRecordCsv(const std::filesystem::path& hostFile, const TCheckRecord& record,
                          const TExportGoOn& goOn = {});
