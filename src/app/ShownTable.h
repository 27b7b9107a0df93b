#pragma once
// The main window's table of winning numbers as data: its rows, and for
// each field the text shown, the bytes the program put there (kept until
// the user edits the field), its mark and the note of the last check. The
// front-ends report edits and render what it pushes; they keep none of it.

#include "app/MainView.h"
#include "core/CardNumber.h"
#include "core/PrizeTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TShownField {
    TFieldText Text;
    // The program's bytes (a file's or a check's), while the user has not
    // edited the field: two byte forms can show as one character, and half
    // a character shows as U+FFFD, so the text alone cannot give them back.
    std::optional<std::string> Loaded;
    TSlotMark Mark = smUnchecked;
    std::optional<std::string> Note;  // the last check's ShortNumberNote

    // The number as a check compares it and a file stores it when exact.
    const std::string& Number() const { return Loaded ? *Loaded : Text.Cp932; }
};

struct TShownRow {
    TPrizeRow Shape;  // name, digits and note; the numbers are the fields'
    std::vector<TShownField> Fields;
};

class TShownTable {
public:
    explicit TShownTable(TMainView& view) : View(view) {}

    // The table's rows and numbers, every mark cleared.
    void Show(const TPrizeTable& table);
    // A new shape whose row r takes the fields of the shown row origins[r]
    // (none: a new row), cut or filled with empty fields to its count.
    void Reshape(const TPrizeTable& shape, const TRowOrigins& origins);
    // The user changed a field: its bytes are its text's now, its own mark goes.
    void Edited(std::size_t row, std::size_t number, const TFieldText& text);

    // The table with the fields' numbers (lossy where a text has no CP932 form).
    TPrizeTable Table() const;
    // The table as a file stores it, else the first field a file cannot hold.
    TStorableTable Storable() const;

    // A check's result: every number normalised to its row's width (the
    // fields whose text that changes are written, where the text has a
    // CP932 form), the marks, and a note on each number too short to win.
    void ShowCheck(const TPrizeTable& normalised, const TTableCheckResult& result);
    void ClearMarks();
    // Whether the fields show a check's marks: the first field is asked, as
    // a check marks every one (an edited field alone goes white).
    bool ShowsMarks() const;

    const std::vector<TShownRow>& Rows() const { return Entries; }

private:
    void SetMark(std::size_t row, std::size_t number, TSlotMark mark, std::optional<std::string> note);
    void ShowAllUnmarked();

    TMainView& View;
    std::vector<TShownRow> Entries;
    // What holds for the whole table: kept as shown, given back with it.
    std::optional<TCalendarDate> DrawDate;
    std::optional<TExchangePeriod> Exchange;
};

// The room a prize label has before the fields without pushing them right:
// the widest 2004 caption in the face the labels are shown in, as
// `captionWidth` measures a CP932 caption.
template <typename TCaptionWidth>
int LabelRoom(TCaptionWidth captionWidth)
{
    int room = 0;
    for (const TPrizeRow& row : TableOf2004({}).Rows)
        room = std::max(room, captionWidth(RowCaption(row)));
    return room;
}
