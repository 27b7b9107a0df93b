#pragma once
// The window that reads cards from images: the reader program tavinko-scan
// runs as a separate process (a broken image never touches this program,
// and the window keeps answering), and each card it finds becomes a row:
// the crop of the number, the number to correct, the status and the
// result. The rows' decisions are TCardReading's.

#include "app/CardReading.h"

#include <QPointer>
#include <QSet>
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

class TReadingWindow final : public QWidget {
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
    bool IsReading() const;
    const TCardReading& Reading() const { return Rows; }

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

private:
    void BuildButtons();
    void StartNext();
    void TakeOutput();
    void TakeLine(const QByteArray& line);
    void Finished();
    void InsertRow(std::size_t row);
    void ShowRow(std::size_t row);
    void ShowAllRows();
    void ZoomCrop(std::size_t row);
    // Widens the column to show the text whole; whether it did.
    bool FitColumn(int column, const QString& text);
    // Widens the window to show every column and the summary whole.
    void FitWidth();
    void NumberEdited(QTableWidgetItem* item);
    void FocusRow(std::size_t row);
    std::optional<std::size_t> CurrentRow() const;
    void ShowSummary();

    TDesktop& DesktopRef;
    QString ReaderProgram;
    TTableInUse TableInUse;
    TRecordCard RecordCard;
    TCardReading Rows;
    QProcess* Reader = nullptr;     // the running reading, or null
    QStringList Waiting;            // files given while a reading runs
    QStringList Running;            // the running reading's files
    std::unique_ptr<QTemporaryDir> CropFolder;
    TReaderLines Lines;             // the running reading's output, in lines
    TReaderErrors Errors;           // the end of its standard error
    QString LastImage;              // the image of the last line read
    QSet<QString> Seen;             // the running reading's files that a line named
    int ImagesDone = 0;             // of the files given since the window last read none
    bool AnyCard = false;           // of the running reading
    std::vector<std::string> Refused;  // the files it could not read, with their cause
    std::optional<TReaderRunEnd> Ended;  // the runs of the reading so far, when it ran in more than one
    bool Cancelled = false;
    bool Showing = false;           // rows being filled by the program, not edited by the user
    bool Placed = false;            // placed at its first showing
};
