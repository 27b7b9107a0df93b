#pragma once
// The group box of the winning numbers: per prize of the table in use, a
// label and one field per number, laid out by one rule, with the marks of
// the last check as the fields' backgrounds. It shows what the application
// layer's table (TShownTable) pushes and reports the user's edits to it.

#include "qt/DigitEdit.h"
#include "core/PrizeTable.h"

#include <QGroupBox>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

// A TColor as the widget shows it: clBtnFace is its palette's button colour.
QColor ToQColor(TColor colour, const QWidget& widget);

// A field's mark, held by the field and shown as its background.
TSlotMark FieldMark(const QLineEdit& field);
void SetFieldMark(QLineEdit& field, TSlotMark mark);

class TPrizeGrid final : public QGroupBox {
public:
    // A field's text changed by the user (row and number from 0).
    using TEdited = std::function<void(std::size_t row, std::size_t number, const TFieldText& text)>;
    // Every field gets `keyFilter` as its event filter (the window's key
    // filter and its Enter) and `refusalSound` for a paste it does not take whole.
    TPrizeGrid(QObject& keyFilter, std::function<void()> refusalSound, TEdited edited, QWidget* parent);

    // Labels and fields for the table, its numbers in them, all white.
    void SetTable(const TPrizeTable& table);
    // A new shape whose row r takes the texts of the current row origins[r]
    // (none: a new row), cut or filled with empty texts to its count.
    void Reshape(const TPrizeTable& shape, const std::vector<std::optional<std::size_t>>& origins);

    // The program's bytes into a field, not reported as an edit.
    void SetFieldText(std::size_t row, std::size_t number, const std::string& bytes);
    // A field's mark and the note of the check that set it.
    void ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark, const std::optional<std::string>& note);
    void SetAllMarks(TSlotMark mark);

    std::size_t RowCount() const { return Rows.size(); }
    QLabel* Label(std::size_t row) const { return Rows[row].Label; }
    std::size_t NumberCount(std::size_t row) const { return Rows[row].Fields.size(); }
    TDigitEdit* Field(std::size_t row, std::size_t number) const { return Rows[row].Fields[number]; }
    // Every field, row by row: also the tab order.
    const std::vector<TDigitEdit*>& Fields() const { return AllFields; }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct TRow {
        TPrizeRow Shape;  // name, digits and note; its numbers are the fields' texts
        QLabel* Label = nullptr;
        std::vector<TDigitEdit*> Fields;
    };
    // What goes into a field: CP932 bytes, else (none) a text that has no CP932 form.
    struct TFieldContent {
        std::optional<std::string> Bytes;
        QString Text;
        void Into(TDigitEdit& field) const;
    };

    bool HasShape(const TPrizeTable& shape) const;
    void Build(const TPrizeTable& shape, const std::vector<std::vector<TFieldContent>>& contents);
    void Relayout();
    int LabelRoom();

    QObject& KeyFilter;
    std::function<void()> RefusalSound;
    TEdited Edited;
    bool Setting = false;  // the program is putting texts into the fields
    std::vector<TRow> Rows;
    std::vector<TDigitEdit*> AllFields;
};
