#pragma once
// The window that reads cards from images: the reader program tavinko-scan
// runs as a separate process (a broken image never touches this program,
// and the window keeps answering), and each card it finds becomes a row:
// the crop of the number, the number to correct, the status and the
// result. What it reads and shows is TReadingSession's; the window keeps
// the process and its table.

#include "app/ReadingSession.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProcess;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TDesktop;

// The reader program: beside this program, else on the PATH; empty when
// it is not installed.
QString FindCardReader();
// Lets the user choose image files in Qt's own dialog; none when cancelled.
QStringList ChooseImageFiles(TDesktop& desktop, QWidget* owner);
// The local files among dropped addresses.
QStringList DroppedFiles(const QList<QUrl>& urls);

class TReadingWindow final : public QWidget, private TReadingView {
public:
    using TTableInUse = std::function<TPrizeTable()>;
    // A confirmed card for the record: its number and its image (CP932).
    using TRecordCard = std::function<void(const TCardNumber& number, const std::string& image)>;

    TReadingWindow(TDesktop& desktop, QString reader, TTableInUse table, TRecordCard record, QWidget* parent);
    ~TReadingWindow() override;

    QLabel* LabSummary = nullptr;
    QTableWidget* Cards = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnConfirm = nullptr;
    QPushButton* BtnRecord = nullptr;
    QPushButton* BtnCancel = nullptr;
    // The size kept from the last use, and keeping it when the window closes:
    // the record's store, when the record is kept; unset for none.
    std::function<std::optional<std::string>()> KeptSize;
    std::function<void(const std::string&)> KeepSize;
    QPointer<QLabel> Zoom;  // the crop clicked, shown large; null when closed

    // Reads the files (host paths) and adds their cards to the rows; files
    // given while a reading runs wait for it.
    void ReadImages(const QStringList& files);
    bool IsReading() const { return Session.IsReading(); }
    // The season's record, for the cards already in it and the images read into it.
    void SetRecord(const TCheckRecord* record) { Session.SetRecord(record); }
    const TCardReading& Reading() const { return Session.Cards(); }

    void BtnNextClick();
    void BtnConfirmClick();
    void BtnRecordClick();
    void BtnCancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RowAdded(std::size_t row) override;
    void RowChanged(std::size_t row) override;
    void SummaryChanged() override;
    void ProgressChanged(bool running, std::size_t done, std::size_t total) override;
    void FocusRow(std::size_t row) override;
    void Beep() override;
    void Warn(const std::string& text) override;
    void Inform(const std::string& text) override;
    bool Ask(const std::string& text, bool yesByDefault) override;

    void BuildButtons();
    void StartNext();
    void TakeOutput();
    void Finished();
    void ShowAllRows();
    void ZoomCrop(std::size_t row);
    // Widens the column to show the text whole; whether it did.
    bool FitColumn(int column, const QString& text);
    // Widens the window to show every column and the summary whole.
    void FitWidth();
    void NumberEdited(QTableWidgetItem* item);

    TDesktop& DesktopRef;
    QString ReaderProgram;
    TReadingSession Session;
    QProcess* Reader = nullptr;     // the running reading, or null
    std::unique_ptr<QTemporaryDir> CropFolder;
    bool Showing = false;           // rows being filled by the program, not edited by the user
    bool Placed = false;            // placed at its first showing
};
