#pragma once
// The record of checks as an Excel book (.xlsx): the numbers as text cells,
// so that a spreadsheet keeps their leading zeros, and the times as dates.
// Written through libxlsxwriter where the build has it.

#include "core/CheckRecord.h"
#include "store/StoreFault.h"

#include <cstddef>
#include <filesystem>
#include <functional>

// Asked now and then while a long export runs, with the lines done so far;
// false stops it, and then nothing is written.
using TExportGoOn = std::function<bool(std::size_t linesDone)>;

// Whether this build can write .xlsx books (no writer in the Windows build).
bool XlsxWriterAvailable();

// Loads the writer's library on the first call (start-up does not map it);
// false when this build has no writer or this system lacks its library.
bool LoadXlsxWriter();

// A header row of the record's columns (RecordColumns: 番号, 結果, 時刻 and
// those its lines have), then one row per check, the number and the result
// as wide as their texts; a record longer than a sheet's 1,048,576 rows goes on in the
// next sheet, under the same header. One atomic replacement, as SaveCsvFile does, with
// the same faults; Failed when this build has no writer or its library
// cannot be loaded. None, with nothing written, when `goOn` stopped it.
TStoreFault SaveRecordXlsx(const std::filesystem::path& hostFile, const TCheckRecord& record,
                           const TExportGoOn& goOn = {});
