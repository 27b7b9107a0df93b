#include "qt/PrizeTableEditor.h"

#include "app/HostSeam.h"
#include "qt/Cp932Text.h"
#include "qt/Desktop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

namespace {

constexpr std::array<TEditorColumn, EditorColumnCount> AllColumns{colName, colDigits, colCount, colKumi, colNote};
constexpr std::array<const char*, EditorDateCount> DateNames{"EditDrawDate", "EditFirstDate", "EditLastDate"};
constexpr int DateCharacters = 10;  // 2025-01-21

// A cell's text as the lines hold it.
TEditorText EditorText(const QString& text)
{
    if (auto bytes = ToCp932(text))
        return {std::move(*bytes), true};
    return {ToCp932Lossy(text), false, FirstCharacterWithoutCp932Of(text.toStdString())};
}

// A cell shows its text as typed, or as the lines hold it.
QString CellText(const TEditorText& text)
{
    return FromCp932(text.Bytes);
}

void NameCell(QTableWidgetItem& item, std::size_t line, TEditorColumn column)
{
    item.setData(Qt::AccessibleTextRole, FromCp932(EditorCellName(line, column)));
    item.setData(Qt::AccessibleDescriptionRole, item.text());
}

// The room a dialog may take on the screen of `widget`, its frame aside.
QSize WorkAreaRoom(const QWidget& widget)
{
    constexpr QSize FrameRoom(16, 48);
    const QScreen* screen = widget.screen();
    return screen ? screen->availableGeometry().size() - FrameRoom : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// A cell's editor refuses, while typing and pasting, what the column cannot hold.
class TCellValidator final : public QValidator {
public:
    TCellValidator(TEditorColumn column, QObject* parent) : QValidator(parent), Column(column) {}
    State validate(QString& input, int&) const override
    {
        return EditorCellTakes(Column, ToCp932Lossy(input)) ? Acceptable : Invalid;
    }

private:
    TEditorColumn Column;
};

class TCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new TCellValidator(static_cast<TEditorColumn>(index.column()), line));
        return editor;
    }
};

} // namespace

TPrizeTableEditor::TPrizeTableEditor(TDesktop& desktop, const TPrizeTable& table, QWidget* parent)
    : QDialog(parent), DesktopRef(desktop), Model(table)
{
    setObjectName(QStringLiteral("FormPrizeTable"));
    setWindowTitle(FromCp932(EditorCaption()));

    Rows = new QTableWidget(0, static_cast<int>(EditorColumnCount), this);
    Rows->setObjectName(QStringLiteral("Rows"));
    Rows->setAccessibleName(FromCp932(EditorListName()));
    QStringList titles;
    for (const TEditorColumn column : AllColumns)
        titles << FromCp932(EditorColumnTitle(column));
    Rows->setHorizontalHeaderLabels(titles);
    Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    Rows->horizontalHeader()->setStretchLastSection(true);
    Rows->setItemDelegate(new TCellDelegate(Rows));

    const auto button = [this](QPushButton*& member, const char* name, TEditorButton which) {
        member = new QPushButton(FromCp932(EditorButtonCaption(which)), this);
        member->setObjectName(QString::fromLatin1(name));
    };
    button(BtnAdd, "BtnAdd", TEditorButton::Add);
    button(BtnRemove, "BtnRemove", TEditorButton::Remove);
    button(BtnUp, "BtnUp", TEditorButton::Up);
    button(BtnDown, "BtnDown", TEditorButton::Down);
    button(BtnOk, "BtnOk", TEditorButton::Ok);
    button(BtnCancel, "BtnCancel", TEditorButton::Cancel);
    BtnOk->setDefault(true);

    auto* side = new QVBoxLayout;
    for (QPushButton* each : {BtnAdd, BtnRemove, BtnUp, BtnDown})
        side->addWidget(each);
    side->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(Rows);
    top->addLayout(side);
    auto* dates = new QHBoxLayout;
    for (std::size_t d = 0; d < EditorDateCount; ++d) {
        const auto which = static_cast<TEditorDate>(d);
        auto* field = new QLineEdit(FromCp932(Model.DateText(which).Bytes), this);
        field->setObjectName(QString::fromLatin1(DateNames[d]));
        field->setMaxLength(DateCharacters + 2);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(DateCharacters + 2, u'0')));
        auto* label = new QLabel(FromCp932(EditorDateCaption(which)), this);
        label->setBuddy(field);
        dates->addWidget(label);
        dates->addWidget(field);
        connect(field, &QLineEdit::textEdited, this,
                [this, which](const QString& text) { Model.SetDateText(which, EditorText(text)); });
        DateFields[d] = field;
    }
    dates->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(dates);
    all->addLayout(bottom);

    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { BtnRemoveClick(); });
    connect(BtnUp, &QPushButton::clicked, this, [this] { MoveLine(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { MoveLine(+1); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Rows, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(Rows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { CellChanged(*item); });
    ShowLines(0);
}

void TPrizeTableEditor::showEvent(QShowEvent* event)
{
    // Measured once the window has its style and face, before it is mapped.
    if (!Fitted) {
        Fitted = true;
        FitToLines();
    }
    QDialog::showEvent(event);
}

void TPrizeTableEditor::ShowLines(std::size_t current)
{
    const QSignalBlocker blocker(Rows);
    const std::vector<TEditorLine>& lines = Model.Lines();
    Rows->setRowCount(static_cast<int>(lines.size()));
    for (std::size_t line = 0; line < lines.size(); ++line)
        for (const TEditorColumn column : AllColumns) {
            auto* item = new QTableWidgetItem(CellText(lines[line].Cells[column]));
            NameCell(*item, line, column);
            Rows->setItem(static_cast<int>(line), static_cast<int>(column), item);
        }
    if (!lines.empty())
        Rows->selectRow(static_cast<int>(std::min(current, lines.size() - 1)));
    Rows->resizeRowsToContents();
    UpdateButtons();
}

void TPrizeTableEditor::CellChanged(QTableWidgetItem& item)
{
    const auto line = static_cast<std::size_t>(item.row());
    const auto column = static_cast<TEditorColumn>(item.column());
    Model.SetText(line, column, EditorText(item.text()));
    const QSignalBlocker blocker(Rows);
    NameCell(item, line, column);
}

void TPrizeTableEditor::FitToLines()
{
    // Every line and the columns' texts in view, as far as the work area allows.
    const QSize room = WorkAreaRoom(*this);
    // A stretched last column keeps its width through resizeColumnsToContents.
    Rows->horizontalHeader()->setStretchLastSection(false);
    Rows->resizeColumnsToContents();
    const int widest = room.width() / 2;
    for (int column = 0; column < Rows->columnCount(); ++column)
        Rows->setColumnWidth(column, std::min(Rows->columnWidth(column), widest));
    // A name may be typed as long as the limit allows without being cut on the screen.
    const int longestName = Rows->fontMetrics().horizontalAdvance(QString(MaxPrizeNameBytes / 2, u'賞'))
                            + 2 * Rows->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Rows) + 2;
    Rows->setColumnWidth(colName, std::max(Rows->columnWidth(colName), std::min(longestName, widest)));
    Rows->resizeRowsToContents();
    // Lines added later are as high as these.
    const int lineHeight = Rows->rowCount() > 0 ? Rows->rowHeight(0) : Rows->verticalHeader()->defaultSectionSize();
    Rows->verticalHeader()->setDefaultSectionSize(lineHeight);
    const int frame = 2 * Rows->frameWidth();
    // The room of a vertical scroll bar too, which the stretched last column
    // takes when there is none: stretched, it is a pixel wider than its room.
    const int width = frame + Rows->verticalHeader()->sizeHint().width() + Rows->horizontalHeader()->length()
                      + Rows->verticalScrollBar()->sizeHint().width() + 1;
    Rows->horizontalHeader()->setStretchLastSection(true);
    // Room for every line the table may get, so that adding one needs no scrolling.
    int height = frame + Rows->horizontalHeader()->sizeHint().height() + lineHeight * static_cast<int>(MaxPrizeRows);
    for (int line = 0; line < Rows->rowCount(); ++line)
        height += std::max(0, Rows->rowHeight(line) - lineHeight);
    // Five columns and the buttons beside them: most of the screen's width, if need be.
    const int shownWidth = std::min(width, room.width() * 7 / 8 - BtnAdd->sizeHint().width());
    // A table narrower than its columns scrolls sideways: its scroll bar
    // takes room below the lines.
    if (shownWidth < width)
        height += Rows->horizontalScrollBar()->sizeHint().height();
    Rows->setMinimumSize(shownWidth, std::min(height, room.height() * 3 / 4));
    // The dialog's own hints settle now, not at the next layout request: the
    // dialog is placed by this size, and would grow past the screen's edge.
    layout()->invalidate();
    layout()->activate();
    resize(sizeHint().boundedTo(room));
}

std::optional<std::size_t> TPrizeTableEditor::CurrentLine() const
{
    const int line = Rows->currentRow();
    return line >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(line)) : std::nullopt;
}

void TPrizeTableEditor::UpdateButtons()
{
    const auto line = CurrentLine();
    BtnAdd->setEnabled(Model.CanAdd());
    BtnRemove->setEnabled(Model.CanRemove(line));
    BtnUp->setEnabled(Model.CanMove(line, -1));
    BtnDown->setEnabled(Model.CanMove(line, +1));
}

void TPrizeTableEditor::BtnAddClick()
{
    if (Model.CanAdd())
        ShowLines(Model.Add());
}

void TPrizeTableEditor::BtnRemoveClick()
{
    if (const auto line = CurrentLine(); Model.CanRemove(line))
        ShowLines(Model.Remove(*line));
}

void TPrizeTableEditor::MoveLine(int step)
{
    if (const auto line = CurrentLine(); Model.CanMove(line, step))
        ShowLines(Model.Move(*line, step));
}

void TPrizeTableEditor::accept()
{
    auto accepted = Model.Accept();
    if (const auto* fault = std::get_if<TEditorFault>(&accepted)) {
        // The cell or date at fault, ready to be mended once the message is read.
        if (fault->Date)
            DateFields[*fault->Date]->setFocus();
        else
            Rows->setCurrentCell(static_cast<int>(fault->Line), static_cast<int>(fault->Column));
        DesktopRef.ShowBox(this, FromCp932(fault->Message), windowTitle(), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // Numbers that the new shape throws away go only when the user says so.
    const std::string question = DroppedNumbersQuestion(Model.DroppedNumbers(std::get<TEditedTable>(accepted)));
    if (!question.empty()
        && DesktopRef.Question(this, FromCp932(question), windowTitle(), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No, {})
               != QMessageBox::Yes)
        return;
    Result = std::get<TEditedTable>(std::move(accepted));
    QDialog::accept();
}
