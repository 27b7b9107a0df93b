#pragma once
// The window "確認の記録": every check of this run, one line each, newest
// last; the summary; checking the numbers of pasted text; the record as CSV.
// Not modal; closing it only hides it.

#include "CheckRecord.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QFileDialog;
class QLabel;
class QListView;
class QPushButton;
class TDesktop;
class TRecordLines;

// The clock's local time as the record keeps it.
TRecordTime CurrentRecordTime();

class TRecordWindow final : public QWidget {
public:
    // Checks the numbers found in pasted text, in order, each as one check
    // that the record gets; the window is then told through ShowNewChecks.
    using TCheckNumbers = std::function<void(const std::vector<std::string>&)>;

    // Told when the user has cleared the record.
    using TCleared = std::function<void()>;

    TRecordWindow(TDesktop& desktop, TCheckRecord& record, TCheckNumbers checkNumbers, TCleared cleared,
                  QWidget* parent);

    QLabel* LabSummary = nullptr;
    QListView* RecordList = nullptr;  // one line per check, made when shown
    QLabel* LabPaste = nullptr;
    QPushButton* BtnPaste = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnClear = nullptr;
    QFileDialog* SaveCsv = nullptr;  // built at the first save

    // The lines of the checks the record got since the last call, and the summary.
    void ShowNewChecks();
    // Shows the window, without taking the keyboard from `window`; at its
    // first showing beside `window`, inside the work area.
    void ShowBeside(QWidget& window);

    void BtnPasteClick();
    void BtnSaveClick();
    void BtnClearClick();
    // The selected lines, in list order, to the clipboard as text.
    void CopySelectedLines();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildButtons();
    void BuildSaveDialog();
    void ShowSummary();

    TDesktop& DesktopRef;
    TCheckRecord& Record;
    TCheckNumbers CheckNumbers;
    TCleared Cleared;
    TRecordLines* Lines = nullptr;  // the list's model over the record
    QString CsvFileName;  // the file last saved, offered by the next Save
    bool Placed = false;
    QBoxLayout* ButtonRow = nullptr;  // side by side, or stacked when the window is narrow
    int RowWidth = 0;  // the least width with the buttons side by side
};
