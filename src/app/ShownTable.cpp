/*
 * Keeps the rows and fields of the table on screen as data and pushes each change to the view.
 * Show and Reshape rebuild Entries, hand the view the new table and then clear its marks. Edited
 * takes in what the user typed, and Table and Storable read the fields back as a prize table.
 * ShowCheck writes a check's numbers, notes and marks into the fields. Row and field indices in
 * Entries are the ones the view is called with, so both must hold the same shape.
 */
#include "app/ShownTable.h"

#include "app/PrizeGridLayout.h"
#include "store/IniFile.h"

#include <utility>

void TShownTable::Show(const TPrizeTable& table)
{
    Entries.clear();
    DrawDate = table.DrawDate;
    Exchange = table.Exchange;
    for (const TPrizeRow& row : table.Rows) {
        TShownRow& shown = Entries.emplace_back();
        shown.Shape = row;
        // The numbers live in Fields, so the shape keeps only empty strings. Their count must
        // stay: Table and Storable copy the shape and write its Numbers by field index.
        shown.Shape.Numbers.assign(row.Numbers.size(), std::string());
        for (const std::string& number : row.Numbers)
            shown.Fields.push_back({{number, true}, number, smUnchecked, std::nullopt});
    }
    View.ShowTable(table);
    ShowAllUnmarked();
}

void TShownTable::Reshape(const TPrizeTable& shape, const TRowOrigins& origins)
{
    std::vector<std::size_t> shownCounts;
    for (const TShownRow& row : Entries)
        shownCounts.push_back(row.Fields.size());
    const auto sources = ReshapedFieldSources(shape, origins, shownCounts);
    // Built apart from Entries, because fields of the old rows are still being read while the new
    // ones are made.
    std::vector<TShownRow> rows;
    for (std::size_t r = 0; r < shape.Rows.size(); ++r) {
        TShownRow& row = rows.emplace_back();
        row.Shape = shape.Rows[r];
        row.Shape.Numbers.assign(shape.Rows[r].Numbers.size(), std::string());
        // A field without a source stays a default one: empty and unmarked. Table relies on this
        // list being no longer than the row's Numbers.
        for (const std::optional<TFieldSource>& source : sources[r]) {
            TShownField field;
            if (source) {
                // Copied, not moved, so an old row that two origins name would still give its
                // fields to both. Loaded comes along, which keeps the exact bytes over a reshape.
                field = Entries[source->Row].Fields[source->Number];
                field.Mark = smUnchecked;
                field.Note.reset();
            }
            row.Fields.push_back(std::move(field));
        }
    }
    // Replaced before the view is told, as ShowAllUnmarked walks the new rows.
    Entries = std::move(rows);
    DrawDate = shape.DrawDate;
    Exchange = shape.Exchange;
    View.ReshapeTable(shape, origins);
    ShowAllUnmarked();
}

// Pushes every field, even one already unmarked here: Show and Reshape have just reset the data,
// so a test like that in ClearMarks would send nothing.
void TShownTable::ShowAllUnmarked()
{
    // The same rows again keep their fields in a view, marks and all.
    for (std::size_t r = 0; r < Entries.size(); ++r)
        for (std::size_t k = 0; k < Entries[r].Fields.size(); ++k) {
            TShownField& field = Entries[r].Fields[k];
            field.Mark = smUnchecked;
            field.Note.reset();
            View.ShowFieldMark(r, k, smUnchecked, std::nullopt);
        }
}

void TShownTable::Edited(std::size_t row, std::size_t number, const TFieldText& text)
{
    if (row >= Entries.size() || number >= Entries[row].Fields.size())
        return;
    TShownField& field = Entries[row].Fields[number];
    field.Text = text;
    // From here Number() gives the typed text's bytes instead of the program's.
    field.Loaded.reset();
    // Editing a winning number takes its own mark away, and only its own.
    if (field.Mark != smUnchecked || field.Note)
        SetMark(row, number, smUnchecked, std::nullopt);
}

TPrizeTable TShownTable::Table() const
{
    TPrizeTable table;
    table.DrawDate = DrawDate;
    table.Exchange = Exchange;
    for (const TShownRow& row : Entries) {
        // The copied shape has one empty number for each field, which the loop fills.
        TPrizeRow& out = table.Rows.emplace_back(row.Shape);
        for (std::size_t k = 0; k < row.Fields.size(); ++k)
            out.Numbers[k] = row.Fields[k].Number();
    }
    return table;
}

TStorableTable TShownTable::Storable() const
{
    TPrizeTable table;
    table.DrawDate = DrawDate;
    table.Exchange = Exchange;
    for (const TShownRow& row : Entries) {
        TPrizeRow& out = table.Rows.emplace_back(row.Shape);
        for (std::size_t k = 0; k < row.Fields.size(); ++k) {
            const TShownField& field = row.Fields[k];
            // Loaded bytes pass the first test even if their text is not exact. The first field
            // that fails ends the search; the refused text is given only when the text has no
            // exact form, and is empty when the number itself cannot be stored.
            if ((!field.Loaded && !field.Text.Exact) || !IsStorableIniValue(field.Number()))
                return {std::nullopt, PrizeFieldName(row.Shape, k),
                        !field.Loaded && !field.Text.Exact ? field.Text.Refused : std::string()};
            out.Numbers[k] = field.Number();
        }
    }
    return {std::move(table), {}};
}

void TShownTable::ShowCheck(const TPrizeTable& normalised, const TTableCheckResult& result)
{
    // Each loop stops at the shorter side, so a result of another shape cannot index past the
    // fields.
    for (std::size_t r = 0; r < Entries.size() && r < normalised.Rows.size(); ++r) {
        TShownRow& row = Entries[r];
        const std::vector<std::string>& numbers = normalised.Rows[r].Numbers;
        for (std::size_t k = 0; k < row.Fields.size() && k < numbers.size(); ++k) {
            TShownField& field = row.Fields[k];
            // The note is of the number as checked, before it takes its width.
            field.Note = ShortNumberNote(field.Number(), row.Shape.Digits);
            // A text with no CP932 form was compared as it converts, and stays.
            if ((field.Loaded || field.Text.Exact) && field.Number() != numbers[k]) {
                field.Text = {numbers[k], true};
                // Loaded is set with the text, so that Number() gives the normalised number from
                // now on.
                field.Loaded = numbers[k];
                View.SetFieldText(r, k, numbers[k]);
            }
        }
    }
    // A second pass, since SetMark pushes mark and note together and the notes were set above.
    for (std::size_t r = 0; r < Entries.size() && r < result.Marks.size(); ++r)
        for (std::size_t k = 0; k < Entries[r].Fields.size() && k < result.Marks[r].size(); ++k)
            SetMark(r, k, result.Marks[r][k], Entries[r].Fields[k].Note);
}

bool TShownTable::ShowsMarks() const
{
    // The order matters: front() may not be called on an empty vector. A table without rows, or
    // whose first row has no fields, shows no marks.
    return !Entries.empty() && !Entries.front().Fields.empty() && Entries.front().Fields.front().Mark != smUnchecked;
}

void TShownTable::ClearMarks()
{
    for (std::size_t r = 0; r < Entries.size(); ++r)
        for (std::size_t k = 0; k < Entries[r].Fields.size(); ++k)
            if (Entries[r].Fields[k].Mark != smUnchecked || Entries[r].Fields[k].Note)
                SetMark(r, k, smUnchecked, std::nullopt);
}

// Both indices must be in range. The note comes by value because ShowCheck passes the field's own
// Note; the view then gets field.Note, as the parameter has been moved from.
void TShownTable::SetMark(std::size_t row, std::size_t number, TSlotMark mark, std::optional<std::string> note)
{
    TShownField& field = Entries[row].Fields[number];
    field.Mark = mark;
    field.Note = std::move(note);
    View.ShowFieldMark(row, number, mark, field.Note);
}
