/*
 * Edits the shape of a prize table in a grid whose cells are plain text until OK. The constructor
 * fills one line per row and stores the row's index in the name cell, so that the index travels
 * with the line when it moves. accept() reads the lines back into a local table and a parallel
 * list of origins, and stops at the first bad value; both become the result only when everything
 * has passed. The number strings never enter the grid, only their count: the origins tell the
 * caller where a row's old numbers are.
 */
#include "PrizeTableEditor.h"

#include "Cp932Text.h"
#include "Desktop.h"
#include "IniFile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

constexpr int MostLines = static_cast<int>(MaxPrizeRows);
// Data role on the name cell: the line's row index in the given table, or -1 for an added line.
constexpr int OriginRole = Qt::UserRole;
const QString Caption = QStringLiteral("等級の編集");

struct TColumnRow {
    TPrizeTableEditor::TColumn Column;
    const char* Title;
    const char* What;  // in a message: "３行目の<What>..."
    int Most;          // a number column's largest value; 0: a text column
};

// Indexed by TColumn in accept() and read in sequence for the header, so the entries must stand in
// the enum's order.
const TColumnRow Columns[] = {
    {TPrizeTableEditor::colName, "等級", "等級名", 0},
    {TPrizeTableEditor::colDigits, "桁数", "桁数", MaxPrizeDigits},
    {TPrizeTableEditor::colCount, "番号の数", "番号の数", static_cast<int>(MaxRowNumbers)},
    {TPrizeTableEditor::colNote, "備考 (条件など)", "備考", 0},
};

QString ColumnTitle(const TColumnRow& column)
{
    const QString title = QString::fromUtf8(column.Title);
    return column.Most > 0 ? title + QStringLiteral(" (1～%1)").arg(column.Most) : title;
}

// A whole decimal number from 1 to `most`, as typed.
std::optional<int> WholeNumberUpTo(const QString& text, int most)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : trimmed) {
        // Only ASCII digits pass: a sign, an inner space or a full-width digit refuses the whole
        // text.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Capped at most + 1, so that a long run of digits cannot overflow and still ends as too
        // large. With most = 50, "123" gives 1, 12, then min(123, 51) = 51, refused below; "007"
        // gives 7.
        value = std::min(value * 10 + (c.unicode() - u'0'), most + 1);
    }
    if (value < 1 || value > most)
        return std::nullopt;
    return value;
}

} // namespace

TPrizeTableEditor::TPrizeTableEditor(TDesktop& desktop, const TPrizeTable& table, QWidget* parent)
    : QDialog(parent), DesktopRef(desktop)
{
    setObjectName(QStringLiteral("FormPrizeTable"));
    setWindowTitle(Caption);

    Rows = new QTableWidget(0, ColumnCount, this);
    Rows->setObjectName(QStringLiteral("Rows"));
    QStringList titles;
    for (const TColumnRow& column : Columns)
        titles << ColumnTitle(column);
    Rows->setHorizontalHeaderLabels(titles);
    Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    Rows->horizontalHeader()->setStretchLastSection(true);
    Rows->setMinimumWidth(460);
    for (std::size_t row = 0; row < table.size(); ++row) {
        Rows->insertRow(Rows->rowCount());
        SetLine(Rows->rowCount() - 1, table[row], row);
    }

    const auto button = [this](QPushButton*& member, const char* name, const char* caption) {
        member = new QPushButton(QString::fromUtf8(caption), this);
        member->setObjectName(QString::fromLatin1(name));
    };
    button(BtnAdd, "BtnAdd", "追加(&A)");
    button(BtnRemove, "BtnRemove", "削除(&D)");
    button(BtnUp, "BtnUp", "上へ(&U)");
    button(BtnDown, "BtnDown", "下へ(&W)");
    button(BtnOk, "BtnOk", "OK");
    button(BtnCancel, "BtnCancel", "キャンセル");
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
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(bottom);

    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { BtnRemoveClick(); });
    connect(BtnUp, &QPushButton::clicked, this, [this] { MoveLine(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { MoveLine(+1); });
    // This is the override, so the dialog closes only once the values have passed.
    connect(BtnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Rows, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    if (Rows->rowCount() > 0)
        Rows->selectRow(0);
    // An empty table selects nothing and so sends no selection change; the buttons still need
    // their first state.
    UpdateButtons();
}

// Gives each column of the line an item. insertRow leaves the cells without one, and accept() uses
// the items without a null test, so each inserted row must come through here.
void TPrizeTableEditor::SetLine(int line, const TPrizeRow& row, std::optional<std::size_t> origin)
{
    const QString texts[ColumnCount] = {FromCp932(row.Name), QString::number(row.Digits),
                                        QString::number(row.Numbers.size()), FromCp932(row.Note)};
    for (int column = 0; column < ColumnCount; ++column)
        Rows->setItem(line, column, new QTableWidgetItem(texts[column]));
    Rows->item(line, colName)->setData(OriginRole, origin ? static_cast<qlonglong>(*origin) : -1LL);
}

void TPrizeTableEditor::UpdateButtons()
{
    const int line = Rows->currentRow();
    const int lines = Rows->rowCount();
    BtnAdd->setEnabled(lines < MostLines);
    // The last remaining line cannot be removed.
    BtnRemove->setEnabled(line >= 0 && lines > 1);
    BtnUp->setEnabled(line > 0);
    // currentRow() is -1 without a current line, and -1 + 1 < lines would hold for a filled grid,
    // hence the first test.
    BtnDown->setEnabled(line >= 0 && line + 1 < lines);
}

void TPrizeTableEditor::BtnAddClick()
{
    // Tested again here because the method is public and can be called without the button.
    if (Rows->rowCount() >= MostLines)
        return;
    const int line = Rows->rowCount();
    TPrizeRow row;
    row.Name = DefaultPrizeName(static_cast<std::size_t>(line) + 1);
    // One empty number, so that the count cell shows 1; a 0 would be refused on OK.
    row.Numbers.resize(1);
    Rows->insertRow(line);
    SetLine(line, row, std::nullopt);
    Rows->selectRow(line);
    UpdateButtons();
}

void TPrizeTableEditor::BtnRemoveClick()
{
    const int line = Rows->currentRow();
    if (line < 0 || Rows->rowCount() <= 1)
        return;
    Rows->removeRow(line);
    // Selects the line that moved up into the gap, or the new last one: after removing index 2 of
    // three lines, min(2, 1) = 1.
    Rows->selectRow(std::min(line, Rows->rowCount() - 1));
    // The button states depend on the number of lines too, not on the selection alone.
    UpdateButtons();
}

void TPrizeTableEditor::MoveLine(int step)
{
    const int line = Rows->currentRow();
    const int other = line + step;
    if (line < 0 || other < 0 || other >= Rows->rowCount())
        return;
    // Swaps the items themselves. takeItem empties the cell and hands over ownership, so setItem
    // finds no old item to delete, and the origin in the name cell moves along with its text.
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem* moving = Rows->takeItem(line, column);
        Rows->setItem(line, column, Rows->takeItem(other, column));
        Rows->setItem(other, column, moving);
    }
    Rows->selectRow(other);
    UpdateButtons();
}

void TPrizeTableEditor::Refuse(const QString& text)
{
    DesktopRef.MessageBox(this, text, Caption, QMessageBox::Warning, QMessageBox::Ok);
}

void TPrizeTableEditor::accept()
{
    TPrizeTable table;
    std::vector<std::optional<std::size_t>> origins;
    for (int line = 0; line < Rows->rowCount(); ++line) {
        const auto text = [&](TColumn column) { return Rows->item(line, column)->text(); };
        const auto what = [&](TColumn column) {
            return FromCp932(RowOrdinal(static_cast<std::size_t>(line) + 1)) + u'の' +
                   QString::fromUtf8(Columns[column].What);
        };
        // Filled in place in the local table: a refusal further down returns and drops it, leaving
        // Result and ResultOrigins as they were.
        TPrizeRow& row = table.emplace_back();
        for (TColumn column : {colName, colNote}) {
            const auto bytes = ToCp932(text(column));
            // The text needs a CP932 form first, since the test for the ini file works on those
            // bytes.
            if (!bytes || !IsStorableIniValue(*bytes)) {
                Refuse(what(column) + QStringLiteral("「%1」には、ファイルに保存できない文字か改行があります。")
                                          .arg(text(column)));
                return;
            }
            (column == colName ? row.Name : row.Note) = *bytes;
        }
        const auto number = [&](TColumn column) { return WholeNumberUpTo(text(column), Columns[column].Most); };
        const auto digits = number(colDigits);
        const auto count = number(colCount);
        // Digits are reported before the count, and only the first bad value gets a message.
        for (const auto& [value, column] : {std::pair{digits, colDigits}, std::pair{count, colCount}})
            if (!value) {
                const auto most = static_cast<std::size_t>(Columns[column].Most);
                Refuse(what(column) + QStringLiteral("は１～%1の数にしてください。").arg(FromCp932(FullWidthNumber(most))));
                return;
            }
        row.Digits = *digits;
        // Empty strings, one per number: only the size carries information here.
        row.Numbers.assign(static_cast<std::size_t>(*count), std::string());
        const qlonglong origin = Rows->item(line, colName)->data(OriginRole).toLongLong();
        // Pushed once per line, so origins keeps the same length and order as table.
        origins.push_back(origin >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(origin)) : std::nullopt);
    }
    // Each cell has passed by now; this judges the table as a whole, so it has to wait until the
    // last line is read.
    if (const auto error = PrizeTableError(table)) {
        Refuse(FromCp932(*error));
        return;
    }
    Result = std::move(table);
    ResultOrigins = std::move(origins);
    // The base method closes the dialog and sets the Accepted result, which the caller tests
    // before it takes the table.
    QDialog::accept();
}
