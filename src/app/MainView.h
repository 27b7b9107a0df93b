#pragma once
// What the application layer shows in the main window. Each front-end
// implements it over its widgets. Texts are CP932 bytes.

#include "app/ExchangeDeadline.h"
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
    std::string BadCharacter{};  // UTF-8: the character it cannot hold; empty: a line end or NUL, or not known
};

// Where each row of an edited table takes its texts from: a row of the
// table shown, or none for a new row.
using TRowOrigins = std::vector<std::optional<std::size_t>>;

// A text a view reports (a field's, the entry's) in CP932.
struct TFieldText {
    std::string Cp932;  // its CP932 form, with a stand-in for a character that has none
    bool Exact = true;  // every character has a CP932 form: Cp932 is the text itself
    std::string Refused{};  // UTF-8: the first character without a CP932 form; empty when Exact
    friend bool operator==(const TFieldText&, const TFieldText&) = default;
};

// The window as the application layer drives it. It reports the user's
// edits to the models (TChecking::EntryEdited, TChecking::KeypadDigit,
// TDocument::FieldEdited) and shows what they push; it is never asked what
// it shows.
class TMainView {
public:
    virtual ~TMainView() = default;

    // Puts a text into the entry, the caret at byte `caret`, without
    // reporting it as an edit.
    virtual void SetEntryText(const std::string& text, std::size_t caret) = 0;
    // The focus on the entry with the whole of it selected.
    virtual void SelectEntry() = 0;
    // The 組 field beside the entry: shown only while the table has a prize
    // with a 組 condition; its text put there without reporting it as an
    // edit; the focus on it, its text selected.
    virtual void ShowKumiField(bool shown) = 0;
    virtual void SetKumiText(const std::string& text) = 0;
    virtual void FocusKumi() = 0;
    // The deadline line at the foot of the window, in the warning colour when
    // it warns; none: no line, and カレンダーに追加 disabled.
    virtual void ShowDeadline(const std::optional<TDeadlineNotice>& notice) = 0;

    // Labels and fields for the table, its numbers in them.
    virtual void ShowTable(const TPrizeTable& table) = 0;
    // A new shape whose row r keeps the texts of the shown row origins[r].
    virtual void ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins) = 0;
    // A field shows the program's bytes (a check's normalised number),
    // without reporting it as an edit.
    virtual void SetFieldText(std::size_t row, std::size_t number, const std::string& bytes) = 0;
    // A field's mark, and after a check its note (see ShortNumberNote).
    virtual void ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                               const std::optional<std::string>& note) = 0;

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
