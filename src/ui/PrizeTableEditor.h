#pragma once
// The table editor: one line per prize with its name, its digits, its count
// of numbers and a note; lines can be added, removed and moved. OK gives the
// new shape, with the row each line came from so that it keeps its numbers.

#include "PrizeTable.h"

#include <QDialog>

#include <cstddef>
#include <optional>
#include <vector>

class QPushButton;
class QTableWidget;
class TDesktop;

class TPrizeTableEditor final : public QDialog {
    Q_OBJECT

public:
    // The columns of a line.
    enum TColumn { colName, colDigits, colCount, colNote, ColumnCount };

    TPrizeTableEditor(TDesktop& desktop, const TPrizeTable& table, QWidget* parent);

    QTableWidget* Rows = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnRemove = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // After OK: the rows with empty numbers of their counts, and for each the
    // index of the row of the given table it came from (none: added).
    const TPrizeTable& Table() const { return Result; }
    const std::vector<std::optional<std::size_t>>& Origins() const { return ResultOrigins; }

    void BtnAddClick();
    void BtnRemoveClick();
    // -1 up, +1 down.
    void MoveLine(int step);

    // Refuses bad values with a message and stays open.
    void accept() override;

private:
    void SetLine(int line, const TPrizeRow& row, std::optional<std::size_t> origin);
    void UpdateButtons();
    void Refuse(const QString& text);

    TDesktop& DesktopRef;
    TPrizeTable Result;
    std::vector<std::optional<std::size_t>> ResultOrigins;
};
