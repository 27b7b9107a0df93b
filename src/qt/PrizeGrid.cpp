#include "qt/PrizeGrid.h"

#include "qt/Cp932Text.h"
#include "qt/DigitEdit.h"
#include "qt/LabelFit.h"
#include "qt/LayoutFonts.h"
#include "app/PrizeGridLayout.h"
#include "app/ShownTable.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr const char* MarkProperty = "Mark";

QString MarkDescription(TSlotMark mark)
{
    return FromCp932(MarkWord(mark));
}

QRect ToQRect(const TGridRect& rect)
{
    return {rect.Left, rect.Top, rect.Width, rect.Height};
}

// A note of the check on a field (see ShortNumberNote), read by a screen
// reader after the mark and shown as its tooltip; none clears it.
void ShowCheckNote(QLineEdit& field, const std::optional<std::string>& note)
{
    field.setAccessibleDescription(FromCp932(CheckedFieldDescription(FieldMark(field), note)));
    field.setToolTip(note ? FromCp932(*note) : QString());
}

// A tooltip shows rich text when its text looks like it: such a note from a
// file is escaped into a rich text of its own, so that it is shown as
// written (and never loads what a tag would name).
QString PlainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// The note's lines (NoteTipLines), so that a long note is no line wider than the screen.
QString NoteTip(const std::string& note)
{
    QStringList lines;
    for (const std::string& line : NoteTipLines(note))
        lines << FromCp932(line);
    return lines.join(u'\n');
}

QString LabelCaption(const TPrizeRow& row)
{
    return FromCp932(PrizeLabelText(row));
}

} // namespace

void TPrizeGrid::TFieldContent::Into(TDigitEdit& field) const
{
    if (Bytes)
        field.SetCp932Text(*Bytes);
    else
        field.setText(Text);
}

QColor ToQColor(TColor colour, const QWidget& widget)
{
    if (colour == clBtnFace)
        return widget.palette().color(QPalette::Button);
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

TSlotMark FieldMark(const QLineEdit& field)
{
    return static_cast<TSlotMark>(field.property(MarkProperty).toInt());
}

namespace {

// A new field shows white through the group box's palette (see TPrizeGrid):
// a palette of its own costs more than the field itself.
void MarkNewFieldUnchecked(QLineEdit& field)
{
    field.setProperty(MarkProperty, static_cast<int>(smUnchecked));
    field.setAccessibleDescription(MarkDescription(smUnchecked));
}

} // namespace

void SetFieldMark(QLineEdit& field, TSlotMark mark)
{
    if (field.property(MarkProperty).isValid() && FieldMark(field) == mark)
        return;
    field.setProperty(MarkProperty, static_cast<int>(mark));
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, ToQColor(MarkColour(mark), field));
    palette.setColor(QPalette::Text, Qt::black);
    field.setPalette(palette);
    field.setAccessibleDescription(MarkDescription(mark));
    field.setToolTip(QString());
}

TPrizeGrid::TPrizeGrid(QObject& keyFilter, std::function<void()> refusalSound, TEdited edited, QWidget* parent)
    : QGroupBox(FromCp932(GridTitle(TableOf2004({}))), parent), KeyFilter(keyFilter),
      RefusalSound(std::move(refusalSound)), Edited(std::move(edited))
{
    setObjectName(QStringLiteral("Grp"));
    // What a new field shows: white with black text, as smUnchecked.
    QPalette fields = palette();
    fields.setColor(QPalette::Base, ToQColor(MarkColour(smUnchecked), *this));
    fields.setColor(QPalette::Text, Qt::black);
    setPalette(fields);
}

void TPrizeGrid::SetTable(const TPrizeTable& table)
{
    Build(table, NumberContents<TFieldContent>(table));
}

void TPrizeGrid::Reshape(const TPrizeTable& shape, const std::vector<std::optional<std::size_t>>& origins)
{
    // The bytes a field holds go over as they are; a text with no CP932 form as text.
    std::vector<std::size_t> shownCounts;
    for (const TRow& row : Rows)
        shownCounts.push_back(row.Fields.size());
    Build(shape, ReshapedContents(shape, origins, shownCounts, TFieldContent{std::string(), {}},
                                  [this](const TFieldSource& source) -> TFieldContent {
                                      return {std::nullopt, Rows[source.Row].Fields[source.Number]->text()};
                                  }));
}

bool TPrizeGrid::HasShape(const TPrizeTable& shape) const
{
    return std::ranges::equal(Rows, shape.Rows, [](const TRow& row, const TPrizeRow& other) {
        return row.Shape.Name == other.Name && row.Shape.Digits == other.Digits
               && row.Shape.Note == other.Note && row.Fields.size() == other.Numbers.size();
    });
}

void TPrizeGrid::Build(const TPrizeTable& shape, const std::vector<std::vector<TFieldContent>>& contents)
{
    // Texts put in here are the program's, never the user's edits.
    const QScopedValueRollback setting(Setting, true);
    setTitle(FromCp932(GridTitle(shape)));
    // The same rows again (an Open of another set of the same table): the
    // fields stay, and only those whose text changes run their change.
    if (HasShape(shape)) {
        for (std::size_t r = 0; r < Rows.size(); ++r)
            for (std::size_t k = 0; k < Rows[r].Fields.size(); ++k)
                contents[r][k].Into(*Rows[r].Fields[k]);
        return;
    }
    for (TRow& row : Rows) {
        delete row.Label;
        for (TDigitEdit* field : row.Fields)
            delete field;
    }
    Rows.clear();
    AllFields.clear();

    for (std::size_t r = 0; r < shape.Rows.size(); ++r) {
        TRow& row = Rows.emplace_back();
        row.Shape = shape.Rows[r];
        row.Shape.Numbers.assign(shape.Rows[r].Numbers.size(), std::string());
        // Names and notes come from files: shown as they are, never as rich text.
        row.Label = new QLabel(LabelCaption(shape.Rows[r]), this);
        row.Label->setTextFormat(Qt::PlainText);
        row.Label->setObjectName(QStringLiteral("LabT%1").arg(r + 1));
        if (!shape.Rows[r].Note.empty()) {
            row.Label->setToolTip(PlainToolTip(NoteTip(shape.Rows[r].Note)));
            row.Label->setAccessibleDescription(FromCp932(shape.Rows[r].Note));
        }
        // Children made before the first showing come up with it; later ones are shown here.
        if (isVisible())
            row.Label->show();
        for (std::size_t k = 0; k < shape.Rows[r].Numbers.size(); ++k) {
            auto* field = new TDigitEdit(static_cast<std::size_t>(shape.Rows[r].Digits),
                                         TDigitEdit::TFocusOut::DropSelection, this);
            field->setObjectName(QStringLiteral("Edit%1_%2").arg(r + 1).arg(k + 1));
            field->setFont(DigitFieldFont(15));
            field->setAccessibleName(FromCp932(PrizeFieldName(shape.Rows[r], k)));
            contents[r][k].Into(*field);
            MarkNewFieldUnchecked(*field);
            field->installEventFilter(&KeyFilter);
            field->SetRefusalSound(RefusalSound);
            connect(field, &QLineEdit::textChanged, this, [this, field, r, k] {
                if (!Setting && Edited)
                    Edited(r, k, field->Cp932Text());
            });
            if (isVisible())
                field->show();
            row.Fields.push_back(field);
            AllFields.push_back(field);
        }
    }
    Relayout();
}

void TPrizeGrid::Relayout()
{
    TPrizeTable shape;
    for (const TRow& row : Rows)
        shape.Rows.push_back(row.Shape);
    // The 2004 table keeps its first column whatever its captions' widths:
    // a shown label is then sized once, by its fitting.
    const bool fixedColumn = Has2004Shape(shape);
    const bool fitting = isVisible();
    int widest = 0;
    for (TRow& row : Rows) {
        if (row.Label->testAttribute(Qt::WA_SetFont))
            row.Label->setFont(QFont());  // the group box's face again, before any narrowing
        if (fixedColumn && fitting)
            continue;
        row.Label->adjustSize();  // labels size themselves to their caption
        widest = std::max(widest, row.Label->width());
    }
    const TGridLayout layout = TGridLayout::For(shape, widest, fixedColumn ? 0 : LabelRoom());
    for (std::size_t r = 0; r < Rows.size(); ++r) {
        const TGridPoint labelAt = TGridLayout::LabelAt(r);
        Rows[r].Label->move(labelAt.Left, labelAt.Top);
        // A label keeps a free pixel before its row's first field, in the
        // face it is shown in: the first showing changes the face.
        if (fitting && !FitBefore(*Rows[r].Label, layout.FirstLeft) && fixedColumn)
            Rows[r].Label->adjustSize();
        for (std::size_t k = 0; k < Rows[r].Fields.size(); ++k)
            Rows[r].Fields[k]->setGeometry(ToQRect(layout.FieldAt(r, k, Rows[r].Shape.Digits)));
    }
    resize(layout.BoxWidth, layout.BoxHeight);
}

int TPrizeGrid::LabelRoom()
{
    // In whatever face the labels have here.
    QLabel ruler(this);
    return ::LabelRoom([&ruler](const std::string& caption) {
        ruler.setText(FromCp932(caption));
        ruler.adjustSize();
        return ruler.width();
    });
}

void TPrizeGrid::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // The children have the new face already: the captions' widths move the fields.
    if (event->type() == QEvent::FontChange)
        Relayout();
}

void TPrizeGrid::SetFieldText(std::size_t row, std::size_t number, const std::string& bytes)
{
    const QScopedValueRollback setting(Setting, true);
    Rows.at(row).Fields.at(number)->SetCp932Text(bytes);
}

void TPrizeGrid::ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                               const std::optional<std::string>& note)
{
    TDigitEdit& field = *Rows.at(row).Fields.at(number);
    SetFieldMark(field, mark);
    if (mark != smUnchecked)
        ShowCheckNote(field, note);
}

void TPrizeGrid::SetAllMarks(TSlotMark mark)
{
    for (TDigitEdit* field : AllFields)
        SetFieldMark(*field, mark);
}
