#pragma once
// The table editor's window: a binding of its lines (TPrizeTableEditorModel)
// to a table of cells and the buttons that add, remove and move lines.

#include "core/PrizeTable.h"
#include "app/PrizeTableEditorModel.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TDesktop;

class TPrizeTableEditor final : public QDialog {
    Q_OBJECT

public:
    using TColumn = TEditorColumn;
    using enum TEditorColumn;

    TPrizeTableEditor(TDesktop& desktop, const TPrizeTable& table, QWidget* parent);

    QTableWidget* Rows = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnRemove = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    // The draw's day and the exchange period's first and last (TEditorDate order).
    std::array<QLineEdit*, EditorDateCount> DateFields{};

    // After OK: the rows with empty numbers of their counts, and for each the
    // index of the row of the given table it came from (none: added).
    const TPrizeTable& Table() const { return Result.Table; }
    const std::vector<std::optional<std::size_t>>& Origins() const { return Result.Origins; }

    void BtnAddClick();
    void BtnRemoveClick();
    // -1 up, +1 down.
    void MoveLine(int step);

    // Refuses bad values with a message and stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowLines(std::size_t current);
    void CellChanged(QTableWidgetItem& item);
    std::optional<std::size_t> CurrentLine() const;
    void UpdateButtons();
    void FitToLines();

    TDesktop& DesktopRef;
    TPrizeTableEditorModel Model;
    TEditedTable Result;
    bool Fitted = false;  // sized to its lines at the first showing
};
