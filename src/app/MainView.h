#pragma once
// What the application layer shows in the main window and reads from it.
// Each front-end implements it over its widgets. Texts are CP932 bytes.

#include "core/PrizeTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The numbers of the fields as a file would store them, or the accessible
// name of the first field whose text a file cannot hold (no CP932 form, a
// line end or NUL).
struct TStorableTable {
    std::optional<TPrizeTable> Table;
    std::string BadField;  // CP932, when Table is none
};

// Where each row of an edited table takes its texts from: a row of the
// table shown, or none for a new row.
using TRowOrigins = std::vector<std::optional<std::size_t>>;

class TMainView {
public:
    virtual ~TMainView() = default;

    // The entry as typed, in its lossy CP932 form (as a check compares it).
    virtual std::string EntryText() const = 0;
    // Puts a text into the entry without reporting it as typed.
    virtual void SetEntryText(const std::string& text) = 0;
    // The focus on the entry with the whole of it selected.
    virtual void SelectEntry() = 0;

    // The table shown, with the fields' texts as its numbers (lossy CP932).
    virtual TPrizeTable TableShown() const = 0;
    virtual TStorableTable StorableTable() const = 0;
    // Labels and fields for the table, its numbers in them, every mark cleared.
    virtual void ShowTable(const TPrizeTable& table) = 0;
    // A new shape whose row r keeps the texts of the shown row origins[r].
    virtual void ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins) = 0;
    // A check's result: the normalised texts written back, then the marks.
    virtual void ShowCheck(const TPrizeTable& normalised, const TTableCheckResult& result) = 0;
    virtual void ClearMarks() = 0;
    // Whether the fields show a check's marks: the first field is asked, a
    // check marks every one.
    virtual bool ShowsMarks() const = 0;

    // The window's title.
    virtual void SetCaption(const std::string& caption) = 0;
    // The caption between the entry's brackets: "　 ６" and its kin.
    virtual void SetDigitCountCaption(const std::string& caption) = 0;
    // The last check's result where a screen reader finds it on the entry; empty: none.
    virtual void SetSpokenResult(const std::string& text) = 0;
    // The tick in the auto-check menu: 0 (off) or 1 to 6.
    virtual void SetAutoCheckTick(int digits) = 0;
    // The record gained checks: its window, when shown, shows them.
    virtual void RecordChanged() = 0;
};
