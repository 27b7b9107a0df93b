/*
 * Runs the reader as a process for queued images, one run at a time, and shows what the session
 * makes of its output in a table. ReadImages queues paths, StartNext starts the next run, the
 * output goes to Session as it arrives, and Finished reports the end and tries the next run.
 * Session answers through the TReadingView overrides, which use its row index as the table's row,
 * so both must keep the same order. Numbers typed by the user go back through NumberEdited.
 * Showing marks the program's own writes to cells, which would otherwise return as typing.
 */
#include "qt/ReadingWindow.h"
#include "qt/WindowAccessibility.h"

#include "qt/Cp932Text.h"
#include "qt/Desktop.h"
#include "app/HostSeam.h"
#include "app/Product.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// These values index Columns as well as the table's columns, so a new column needs an entry there
// and an item in RowAdded.
enum TColumn { ColCrop, ColNumber, ColStatus, ColResult, ColImage, ColumnCount };

struct TColumnRow {
    const char* Caption;
    int Width;
};
// The entries stand in the order of TColumn. The first width also sets the icon size and the limit
// to which RowChanged scales a crop.
constexpr TColumnRow Columns[ColumnCount] = {
    // The least widths; the texts shown widen them.
    {"番号の画像", 240}, {"番号", 80}, {"状態", 80}, {"結果", 100}, {"画像", 100},
};

// The member pointers let BuildButtons create a button, store it in its public field and connect
// its click in one loop.
struct TButtonRow {
    QPushButton* TReadingWindow::*Member;
    const char* Name;
    const char* Caption;
    void (TReadingWindow::*Click)();
};
// The buttons stand in the window from left to right in this order.
constexpr TButtonRow Buttons[] = {
    {&TReadingWindow::BtnNext, "BtnNext", "次の要確認へ(&N)", &TReadingWindow::BtnNextClick},
    {&TReadingWindow::BtnConfirm, "BtnConfirm", "この番号で確定(&C)", &TReadingWindow::BtnConfirmClick},
    {&TReadingWindow::BtnRecord, "BtnRecord", "確認の記録に入れる(&R)", &TReadingWindow::BtnRecordClick},
    {&TReadingWindow::BtnCancel, "BtnCancel", "読み取りを中止(&S)", &TReadingWindow::BtnCancelClick},
};

// Crops are shown this tall; a winning or possibly winning number's twice.
constexpr int CropHeight = 40;
const QColor LookColour(255, 236, 179);  // the rows that need a look

// The image formats Qt decodes here; PDF is none.
const QString ImageFilter = QStringLiteral(
    "画像と PDF (*.png *.jpg *.jpeg *.tif *.tiff *.webp *.bmp *.gif *.pbm *.pgm *.ppm *.pdf);;"
    "PDF (*.pdf);;TIFF (*.tif *.tiff);;すべてのファイル (*)");

// Without ItemIsEditable none of the table's edit triggers opens an editor on the cell. The table
// owns the item once it is set.
QTableWidgetItem* FixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// A file beside the program that is not executable is passed over, and the search goes on along
// the PATH.
QString FindCardReader()
{
    // A file: a folder of that name has its x bits too.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavinko-scan"));
    if (const QFileInfo file(beside); file.isFile() && file.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("tavinko-scan"));
}

QStringList ChooseImageFiles(TDesktop& desktop, QWidget* owner)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("OpenImages"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(ImageFilter);
    dialog.setWindowTitle(FromCp932(ReadingWindowTitle()));
    return desktop.RunFileDialog(dialog) ? dialog.selectedFiles() : QStringList();
}

// Addresses that are not local files are dropped silently, so the result can be empty though
// something was dragged.
QStringList DroppedFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// Session receives this window as its view before the body has made any widget. The body then
// builds in a fixed order: the layout before BuildButtons, which adds to it, the column widths
// before FitWidth, which sums them, and SummaryChanged last, as it writes to LabSummary and
// BtnNext.
TReadingWindow::TReadingWindow(TDesktop& desktop, QString reader, TTableInUse table, TRecordCard record,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), DesktopRef(desktop), ReaderProgram(std::move(reader)),
      Session(*this, std::move(table), std::move(record))
{
    ShowWindowsToScreenReaders();
    setObjectName(QStringLiteral("ReadingWindow"));
    setWindowTitle(FromCp932(ReadingWindowTitle()));
    setAcceptDrops(true);
    LabSummary = new QLabel(this);
    LabSummary->setObjectName(QStringLiteral("LabSummary"));
    LabSummary->setTextFormat(Qt::PlainText);
    LabSummary->setWordWrap(true);
    Cards = new QTableWidget(0, ColumnCount, this);
    Cards->setObjectName(QStringLiteral("Cards"));
    // A screen reader names the list as the record window's is named.
    Cards->setAccessibleName(windowTitle());
    for (int c = 0; c < ColumnCount; ++c) {
        Cards->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(Columns[c].Caption)));
        Cards->setColumnWidth(c, Columns[c].Width);
    }
    Cards->horizontalHeader()->setStretchLastSection(true);
    Cards->setSelectionBehavior(QAbstractItemView::SelectRows);
    Cards->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected number starts editing it at once. Enter is taken earlier by
    // eventFilter.
    Cards->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // This is 480 by 160; RowChanged reads the width back as the upper limit for a scaled crop.
    Cards->setIconSize(QSize(Columns[ColCrop].Width * 2, CropHeight * 4));
    // The signal also comes for changes made by the program; NumberEdited sorts those out by
    // Showing.
    connect(Cards, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { NumberEdited(item); });
    // Qt gives row -1 when no cell is current, which must not be cast to an unsigned index.
    connect(Cards, &QTableWidget::currentCellChanged, this, [this](int row) {
        Session.SetUserRow(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt);
    });
    Cards->installEventFilter(this);
    connect(Cards, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ColCrop)
            ZoomCrop(static_cast<std::size_t>(row));
    });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        DesktopRef.ShowBox(this, QString::fromStdString(ReadingWindowUsageText()), windowTitle(),
                              QMessageBox::Information, QMessageBox::Ok);
    });
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setVisible(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(LabSummary);
    column->addWidget(Cards, 1);
    column->addWidget(Progress);
    BuildButtons();
    // The crop column is left out because its width follows the pictures, not its caption.
    for (const int c : {ColNumber, ColStatus, ColResult, ColImage})
        FitColumn(c, Cards->horizontalHeaderItem(c)->text());
    // Making room for these status texts now keeps the column from jumping when the first rows
    // come in.
    for (const TCardStatus s : {TCardStatus::Read, TCardStatus::Check, TCardStatus::NotFound})
        FitColumn(ColStatus, FromCp932(CardStatusText(s, false)));
    FitWidth();
    resize(width(), 520);
    SummaryChanged();
}

TReadingWindow::~TReadingWindow()
{
    // An editor still open commits its text when the table goes, after the
    // rows are gone.
    disconnect(Cards, nullptr, this, nullptr);
    // The signals are cut before the kill, because waitForFinished would otherwise emit finished
    // and run Finished, which could start another process from a window being destroyed. The wait
    // is limited to two seconds.
    if (Reader) {
        Reader->disconnect(this);
        Reader->kill();
        Reader->waitForFinished(2000);
    }
}

void TReadingWindow::BuildButtons()
{
    auto* row = new QHBoxLayout;
    for (const TButtonRow& button : Buttons) {
        auto* widget = new QPushButton(QString::fromUtf8(button.Caption), this);
        widget->setObjectName(QString::fromLatin1(button.Name));
        // The click's pointer is copied into the lambda, so the connection does not depend on the
        // loop variable.
        connect(widget, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
        row->addWidget(widget);
        this->*button.Member = widget;
    }
    // ProgressChanged enables it while a reading runs.
    BtnCancel->setEnabled(false);
    // The cast holds because the constructor installs a QVBoxLayout before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void TReadingWindow::ReadImages(const QStringList& files)
{
    if (files.isEmpty())
        return;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    Session.Queue(paths);
    // With a process running the files just wait in the queue; Finished calls StartNext when it
    // ends.
    if (!Reader)
        StartNext();
}

// Callers make sure that no process is running, since Reader is overwritten here. With nothing
// left to run it returns and Reader stays null.
void TReadingWindow::StartNext()
{
    // One folder serves all the runs and lives as long as the window, while RowChanged and
    // ZoomCrop load crops from their paths again and again.
    if (!CropFolder)
        CropFolder = std::make_unique<QTemporaryDir>();
    const std::optional<TReaderRun> run = Session.NextRun(CropFolder->path().toStdString());
    if (!run)
        return;
    Reader = new QProcess(this);
    Reader->setProgram(ReaderProgram);
    // An argument list, no shell: a file's name is only ever a name.
    QStringList arguments;
    for (const std::string& argument : run->Arguments)
        arguments << QString::fromStdString(argument);
    Reader->setArguments(arguments);
    // Standard output and errors must stay apart, as they go to different methods of the session.
    Reader->setProcessChannelMode(QProcess::SeparateChannels);
    connect(Reader, &QProcess::readyReadStandardOutput, this, [this] { TakeOutput(); });
    connect(Reader, &QProcess::readyReadStandardError, this,
            [this] { Session.TakeErrors(Reader->readAllStandardError().toStdString()); });
    connect(Reader, &QProcess::finished, this, [this] { Finished(); });
    // Qt sends no finished signal for a process that never started, so that case ends here. After
    // a crash finished does come, and acting on the other errors too would end the run early.
    connect(Reader, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finished();
    });
    Reader->start();
}

// A chunk ends wherever the pipe happened to, so it can stop in the middle of a line.
void TReadingWindow::TakeOutput()
{
    Session.TakeOutput(Reader->readAllStandardOutput().toStdString());
}

// Ends a run, whether the process exited, crashed or never started. The rest of both channels is
// handed over before RunEnded, so that the session has the whole output when it judges the run.
void TReadingWindow::Finished()
{
    if (!Reader)
        return;
    TakeOutput();
    Session.TakeErrors(Reader->readAllStandardError().toStdString());
    // A failed start is tested first, because exitStatus tells nothing of a process that never
    // ran. A process killed by BtnCancelClick counts as crashed here.
    const TReaderEnd end = Reader->error() == QProcess::FailedToStart      ? TReaderEnd::NotStarted
                           : Reader->exitStatus() == QProcess::CrashExit ? TReaderEnd::Crashed
                                                                         : TReaderEnd::Exited;
    const int exitCode = Reader->exitCode();
    // This runs inside a signal of the process itself, so deleting it directly would destroy the
    // sender while it is still emitting.
    Reader->deleteLater();
    // A null Reader is what lets a later ReadImages start a process again.
    Reader = nullptr;
    Session.RunEnded(end, exitCode);
    StartNext();
}

void TReadingWindow::ProgressChanged(bool running, std::size_t done, std::size_t total)
{
    // A total of 0 gives the range 0 to 0, which Qt draws as a busy bar without a percentage.
    Progress->setRange(0, static_cast<int>(total));
    Progress->setValue(static_cast<int>(done));
    Progress->setVisible(running);
    BtnCancel->setEnabled(running);
}

// Every cell gets its item here, because RowChanged uses the items without testing for null. The
// row may be at most the current row count, as Qt inserts nothing beyond it.
void TReadingWindow::RowAdded(std::size_t row)
{
    const int r = static_cast<int>(row);
    Showing = true;
    Cards->insertRow(r);
    Cards->setItem(r, ColCrop, FixedItem(QString()));
    // Only this item keeps the default flags, which allow editing.
    Cards->setItem(r, ColNumber, new QTableWidgetItem);
    Cards->setItem(r, ColStatus, FixedItem(QString()));
    Cards->setItem(r, ColResult, FixedItem(QString()));
    Cards->setItem(r, ColImage, FixedItem(QString()));
    // RowChanged sets and clears the flag itself; it is a plain bool, not a count, so such calls
    // must not be nested in a guarded stretch.
    Showing = false;
    RowChanged(row);
}

// Fills the row anew from the session's ShownRow, then widens the columns and, if any grew, the
// window. It can be called at any time for a row that RowAdded has made.
void TReadingWindow::RowChanged(std::size_t row)
{
    const TShownCard card = Session.ShownRow(row);
    const int r = static_cast<int>(row);
    Showing = true;
    // A path that cannot be loaded gives a null pixmap, and the cell then keeps whatever picture
    // it had.
    QPixmap crop(QString::fromStdString(card.Crop));
    const int height = CropHeight * card.CropScale;
    if (!crop.isNull()) {
        // The crop fits a box of 240 by 40 at scale 1 and 480 by 80 at scale 2. A crop of 800 by
        // 100 is thus shown as 240 by 30 or 480 by 60.
        const QPixmap shown = crop.scaled(std::min(Columns[ColCrop].Width * card.CropScale, Cards->iconSize().width()),
                                          height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Cards->item(r, ColCrop)->setData(Qt::DecorationRole, shown);
        // A large crop widens its column rather than be cut.
        if (shown.width() + 12 > Cards->columnWidth(ColCrop))
            Cards->setColumnWidth(ColCrop, shown.width() + 12);
    }
    // The height follows the scale even without a picture: 46 at scale 1, 86 at scale 2.
    Cards->setRowHeight(r, height + 6);
    QTableWidgetItem* number = Cards->item(r, ColNumber);
    number->setText(FromCp932(card.Number));
    // A number already in the record can be selected but no longer edited.
    number->setFlags(card.Recorded ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                   : Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    const QString status = FromCp932(card.Status);
    Cards->item(r, ColStatus)->setText(status);
    bool wider = FitColumn(ColStatus, status);
    Cards->item(r, ColStatus)->setToolTip(status);
    Cards->item(r, ColResult)->setText(FromCp932(card.Result));
    Cards->item(r, ColImage)->setText(QString::fromStdString(card.Image));
    Cards->item(r, ColImage)->setToolTip(QString::fromStdString(card.ImagePath));
    // The result is gathered with | so that each column is fitted even when an earlier one has
    // already grown.
    wider = FitColumn(ColNumber, number->text()) | wider;
    wider = FitColumn(ColResult, Cards->item(r, ColResult)->text()) | wider;
    wider = FitColumn(ColImage, Cards->item(r, ColImage)->text()) | wider;
    if (wider)
        FitWidth();
    // The empty brush takes the colour off a row that no longer needs a look.
    const QBrush background = card.Look ? QBrush(LookColour) : QBrush();
    for (int c = 0; c < ColumnCount; ++c) {
        Cards->item(r, c)->setBackground(background);
        if (card.Recorded)
            Cards->item(r, c)->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    Showing = false;
}

bool TReadingWindow::FitColumn(int column, const QString& text)
{
    // Each line whole, with the cell's own padding either side.
    int need = 0;
    for (const QString& line : text.split(u'\n'))
        need = std::max(need, Cards->fontMetrics().horizontalAdvance(line) + 2 * Cards->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16);
    if (need <= Cards->columnWidth(column))
        return false;
    Cards->setColumnWidth(column, need);
    return true;
}

void TReadingWindow::FitWidth()
{
    std::vector<int> widths;
    for (int c = 0; c < ColumnCount; ++c)
        widths.push_back(Cards->columnWidth(c));
    const QMargins margins = layout()->contentsMargins();
    // What the window needs beside the columns: the layout's margins, the table's frame, the row
    // header and room for a scroll bar, even if none is shown yet.
    const int chrome = margins.left() + margins.right() + 2 * Cards->frameWidth() + Cards->verticalHeader()->sizeHint().width() +
                       Cards->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // The owner's screen is asked first, since this window may not have been placed yet; showEvent
    // chooses the same way.
    const QScreen* area = parentWidget() ? parentWidget()->screen() : screen();
    const int available = area ? area->availableGeometry().width() : std::numeric_limits<int>::max();
    const int wanted = ReadingWindowWidth(widths, fontMetrics().horizontalAdvance(FromCp932(LongestSummaryText())), chrome, available);
    // The window is never narrowed, so a width the user has chosen stays unless more is needed.
    if (wanted > width())
        resize(wanted, height());
}

void TReadingWindow::ZoomCrop(std::size_t row)
{
    const QPixmap crop(QString::fromStdString(Session.Cards().Rows().at(row).Crop));
    if (crop.isNull())
        return;
    // Only one zoom is open at a time. The QPointer is null after the label has closed, and
    // deleting null does nothing.
    delete Zoom;
    // Qt::Dialog gives the label a window of its own although it is a child of this one.
    Zoom = new QLabel(this, Qt::Dialog);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    Zoom->setAttribute(Qt::WA_DeleteOnClose);
    Zoom->setWindowTitle(windowTitle());
    // As large as the screen allows, never larger than twice the crop.
    const QSize room = screen() ? screen()->availableGeometry().size() * 9 / 10 : crop.size() * 2;
    // With room for 900 by 720, a crop of 300 by 60 is shown at 600 by 120, its double. One of 800
    // by 100 is limited to 900 by 200 and, keeping its shape, becomes 900 by 112.
    Zoom->setPixmap(crop.scaled(crop.size().scaled(room.boundedTo(crop.size() * 2), Qt::KeepAspectRatio),
                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Zoom->installEventFilter(this);
    Zoom->show();
}

void TReadingWindow::ShowAllRows()
{
    for (std::size_t row = 0; row < Session.Cards().Rows().size(); ++row)
        RowChanged(row);
}

// Without the test of Showing, each text set by RowChanged would reach the session as a number
// typed by the user.
void TReadingWindow::NumberEdited(QTableWidgetItem* item)
{
    if (Showing || item->column() != ColNumber)
        return;
    Session.NumberTyped(static_cast<std::size_t>(item->row()), item->text().trimmed().toStdString());
}

// The number's cell is made current so that the user can type a correction straight away.
void TReadingWindow::FocusRow(std::size_t row)
{
    Cards->setCurrentCell(static_cast<int>(row), ColNumber);
    Cards->scrollToItem(Cards->item(static_cast<int>(row), ColNumber));
    Cards->setFocus();
}

void TReadingWindow::Beep()
{
    DesktopRef.Beep(TSound::NoMatch);
}

// The message is UTF-8, while the product's name is CP932 and needs converting; Inform and Ask do
// the same.
void TReadingWindow::Warn(const std::string& text)
{
    DesktopRef.ShowBox(this, QString::fromStdString(text), FromCp932(ProductName()), QMessageBox::Warning,
                          QMessageBox::Ok);
}

void TReadingWindow::Inform(const std::string& text)
{
    DesktopRef.ShowBox(this, QString::fromStdString(text), FromCp932(ProductName()), QMessageBox::Information,
                          QMessageBox::Ok);
}

// Any answer other than Yes counts as no.
bool TReadingWindow::Ask(const std::string& text, bool yesByDefault)
{
    return DesktopRef.Question(this, QString::fromStdString(text), FromCp932(ProductName()),
                               QMessageBox::Yes | QMessageBox::No, yesByDefault ? QMessageBox::Yes : QMessageBox::No, {})
           == QMessageBox::Yes;
}

void TReadingWindow::BtnNextClick()
{
    Session.Next();
}

void TReadingWindow::BtnConfirmClick()
{
    Session.Confirm();
}

void TReadingWindow::BtnRecordClick()
{
    Session.Record();
}

void TReadingWindow::BtnCancelClick()
{
    // The kill only stops the process; the clearing up follows in Finished when its signal
    // arrives.
    if (Session.Cancel() && Reader)
        Reader->kill();
}

void TReadingWindow::SummaryChanged()
{
    LabSummary->setText(FromCp932(Session.Summary()));
    BtnNext->setEnabled(Session.AnyToLook());
}

bool TReadingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row takes its number as it is, as the confirm button does,
    // and goes on to the next row to look at; an open editor's Enter, which
    // comes on to the table too, only ends the editing.
    // The zoomed crop closes with Esc or a click.
    if (Zoom && watched == Zoom &&
        (event->type() == QEvent::MouseButtonPress ||
         (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))) {
        Zoom->close();
        return true;
    }
    if (watched == Cards && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A closed editor can remain a child of the viewport until Qt deletes it, so only a
        // visible one counts as editing.
        const QList<QLineEdit*> editors = Cards->viewport()->findChildren<QLineEdit*>();
        const bool editing = std::any_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); });
        // Without the test of editing, the Enter that ends a correction would also confirm the
        // row.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !editing) {
            BtnConfirmClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TReadingWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers a drop only after the drag was accepted, so one without local files never
    // reaches dropEvent.
    if (!DroppedFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TReadingWindow::dropEvent(QDropEvent* event)
{
    ReadImages(DroppedFiles(event->mimeData()->urls()));
    event->acceptProposedAction();
}

void TReadingWindow::closeEvent(QCloseEvent* event)
{
    if (!Session.MayClose()) {
        // An ignored close event leaves the window open.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TReadingWindow::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, as on minimising, and is no reason to store
    // the size.
    if (KeepSize && !event->spontaneous())
        KeepSize(ReadingSizeText({width(), height()}));
    QWidget::hideEvent(event);
}

void TReadingWindow::showEvent(QShowEvent* event)
{
    // At its first showing, in the middle of the work area of its owner's
    // screen, not wherever the window manager puts a new window.
    if (!Placed && !event->spontaneous()) {
        Placed = true;
        if (KeptSize)
            if (const std::optional<std::string> text = KeptSize())
                if (const std::optional<TWindowSize> size = ReadingSizeOfText(*text))
                    resize(size->Width, size->Height);
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // A size kept from a larger screen is cut to this one before centring.
            resize(size().boundedTo(area.size()));
            // On an area of 1000 by 800 at the origin the centre is (499, 399); a window of 600 by
            // 400 has its own at (299, 199), so it moves to (200, 200).
            move(area.center() - rect().center());
        }
    }
    // The table in use may have changed since the rows were shown.
    ShowAllRows();
    QWidget::showEvent(event);
}
