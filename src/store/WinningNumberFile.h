#pragma once
// Winning-number files: the nine slot texts under section "構成要素", and
// prize tables of any year in sections "Prize1" to "Prize8" beside them.

#include "core/PrizeSlots.h"
#include "core/PrizeTable.h"
#include "store/StoreFault.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Nine texts in slot order; whatever is missing or unreadable is empty.
TWinningNumbers LoadWinningNumbers(const std::string& path);
// The same; `fault` is FileTooLarge for a file too large to be read (which
// gives nine empty texts), else None: every other file reads as it can.
TWinningNumbers LoadWinningNumbers(const std::string& path, TStoreFault& fault);

// All nine keys in one atomic replacement of the file. False: not all stored.
bool SaveWinningNumbers(const std::string& path, const TWinningNumbers& numbers);
// The same with the cause: None when stored.
TStoreFault StoreWinningNumbers(const std::string& path, const TWinningNumbers& numbers);

// True when the path's extension is ".dat" in any letter case.
bool HasDatExtension(std::string_view path);

// A winning number in a file that a check cannot take as it stands: not
// digits alone, or longer than its field.
struct TBadNumber {
    std::string Key;    // CP932: "First1", or "[Prize2] Number1"
    std::string Value;  // CP932, the file's own text
    int Digits = 0;     // its field's width
    bool operator==(const TBadNumber&) const = default;
};

struct TLoadedTable {
    TPrizeTable Table;
    std::optional<std::string> Error;  // CP932 text for the user, naming the bad section
    // Why there is an Error: InvalidTable, FileTooLarge, or why a file that is
    // there could not be read (TFileBytes::Cause); None without one.
    TStoreFault Fault = TStoreFault::None;
    // The Prize sections with "Digits" after the gap that ends the rows
    // ("Prize3" after "Prize1"): rows left out, for a warning. Of a valid table.
    std::vector<std::string> IgnoredRows;
    // The file holds nothing but blanks: the empty 2004 table, read, for a notice.
    bool Empty = false;
    // The numbers of the table read that are no numbers of their width, in
    // table order, for a warning. Full-width digits are digits: a load folds
    // them to ASCII.
    std::vector<TBadNumber> BadNumbers;
    // The file's bytes as read, so that a later save can tell whether another
    // program changed the file since (FileChangedSince); none when there was
    // no file, or it could not be read.
    std::optional<std::string> FileBytes;
};

// The file's prize table: its Prize sections when "Prize1" has "Digits", else
// the nine keys as the 2004 table. A file that has something in it but
// neither section is no table (NotAPrizeTable, the empty 2004 table). An invalid table gives an Error naming the
// section and the nine keys as the 2004 table; a file too large to read, or
// one that is there but cannot be read, gives the empty 2004 table and the
// cause as its Error.
TLoadedTable LoadPrizeTable(const std::string& path);

// One reading of the file for both: what LoadWinningNumbers and LoadPrizeTable give.
struct TLoadedFile {
    TWinningNumbers Numbers;
    TLoadedTable Table;
};
TLoadedFile LoadWinningNumberFile(const std::string& path);

// A save of a number that means what the file's own text there means (the
// same digits once full-width digits are folded and both are brought to their
// width, as a check brings them) writes back the file's own text, so that a
// set saved unedited keeps its file as it was.
//
// The nine keys as SaveWinningNumbers writes them, filled by width for a table
// of another shape; the keys that the file's rows were read from removed (a
// section left empty goes, unless a row is written into it again); then, for
// a table not of the 2004 shape, its rows written. Every other line stays.
// One atomic replacement. False: not stored (nothing is, also for a table
// that PrizeTableError rejects).
bool SavePrizeTable(const std::string& path, const TPrizeTable& table);
// The same with the cause: None when stored; InvalidTable for a table that
// PrizeTableError rejects.
TStoreFault StorePrizeTable(const std::string& path, const TPrizeTable& table);

// What a save of the table would do beyond writing it, found before the save
// (and its folder's lock) so that the user can be asked: the Prize sections
// that the save keeps and that a reading of the saved file would then take
// as rows (a "Prize3" after a gap that the rows now reach).
struct TPrizeTableSavePlan {
    TStoreFault Fault = TStoreFault::None;  // InvalidTable, or None
    std::string FileBytes;                  // the file as the plan read it
    bool FileFound = false;                 // there was a file (FileBytes is it)
    std::vector<std::string> RowsReadOtherwise;
};
// What a table of the 2004 shape does to a file whose Prize sections do not
// read as a table: replaces them (as above), or keeps them as they are and
// writes the nine keys alone, so that the user can mend them by hand.
enum class TInvalidPrizeSections { Replace, Keep };
TPrizeTableSavePlan PlanPrizeTableSave(const std::string& path, const TPrizeTable& table,
                                       TInvalidPrizeSections invalid = TInvalidPrizeSections::Replace);

// StorePrizeTable, going on under the lock only while the file's bytes are
// still `askedAbout` (FileChanged otherwise: plan and ask again). For a value
// that the file's UTF-8 or UTF-16 cannot hold (NotInFileEncoding),
// `refusedField` names its key, "[Prize1] Name".
// `written`, when stored: the bytes the file now holds.
TStoreFault StorePrizeTableOver(const std::string& path, const TPrizeTable& table,
                                std::optional<std::string_view> askedAbout,
                                std::string* refusedField = nullptr,
                                TInvalidPrizeSections invalid = TInvalidPrizeSections::Replace,
                                std::string* written = nullptr);

// Whether another program changed the file since this one last read or wrote
// it: the plan found a file, and `known` (the bytes last read or written;
// none when there was no file then) is not what it found. A file gone since
// holds nothing another program saved, and is no change.
bool FileChangedSince(const TPrizeTableSavePlan& plan, const std::optional<std::string>& known);
