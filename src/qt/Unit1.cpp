/*
 * Turns widget events into calls on Document and Checking, and carries their answers back to the
 * widgets through the TMainView overrides in the last part. The constructor builds the widgets
 * before FormCreate starts Document, because the start-up already writes to them; fonts, fitting
 * and centring wait for the first show event. The record window, the reading window, the 組 row and
 * the deadline line are made at first need, so the code that uses them checks for null or goes
 * through the step that builds them. Text from the application layer is mostly CP932 and is
 * converted here at the border.
 */
#include "qt/Unit1.h"

#include "qt/Application.h"
#include "app/Clock.h"
#include "qt/Cp932Text.h"
#include "qt/Desktop.h"
#include "app/MainTexts.h"
#include "core/NumberEntry.h"
#include "qt/PrizeGrid.h"
#include "qt/PrizeTableEditor.h"
#include "app/Product.h"
#include "app/Readme.h"
#include "app/StartArguments.h"
#include "qt/ReadingWindow.h"
#include "qt/RecordWindow.h"
#include "qt/SpokenResult.h"
#include "app/HostSeam.h"
#include "qt/UnitVersion.h"
#include "qt/WorkAreaCentring.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <exception>
#include <filesystem>
#include <utility>

// The length is passed along, so the name need not end in a null character.
const QString AppTitle = QString::fromUtf8(ProductNameUtf8.data(), static_cast<qsizetype>(ProductNameUtf8.size()));

namespace {


// encodeName gives the bytes the file system uses, so a name with Japanese characters reaches
// std::filesystem unchanged; an empty name gives an empty path.
std::filesystem::path HostPath(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// An unchanged caption returns early and leaves the label's size as it is; a new one resizes the
// label to its text.
void SetLabelCaption(QLabel& label, const QString& caption)
{
    if (label.text() == caption)
        return;
    label.setText(caption);
    label.adjustSize();
}

} // namespace

// Members are built in the order the header declares them: Prompts and Numbers before Checking,
// which takes both, and Checking before Document and Record, since Record refers to the record
// inside Checking. DesktopRef and Folders come after these, so the earlier initialisers must use
// the parameters and not those members.
TForm1::TForm1(TDesktop& desktop, TForm1Folders folders, QWidget* parent)
    : QMainWindow(parent),
      Prompts(desktop, *this, [this](TFileDialogKind kind) -> QFileDialog& { return FileDialog(kind); }),
      Numbers(*this),
      Checking(Prompts, *this, Numbers, LocalNow),
      Document(Prompts, Numbers, *this, Checking, LocalNow),
      Record(Checking.Record()),
      DesktopRef(desktop),
      Folders(std::move(folders))
{
    BuildWindow();
    Centring = new TWorkAreaCentring(*this);
    // The create handler runs once the whole form exists; what escapes it is
    // shown, and the window comes up with what it had done so far.
    try {
        FormCreate();
    } catch (const std::exception& error) {
        ShowException(DesktopRef, QString::fromLocal8Bit(error.what()));
    }
    // Built once, with the table the start-up loaded; when it loaded none,
    // the nine empty fields of the layout.
    if (Grp->RowCount() == 0)
        Document.ShowLaidOut();
}

TForm1::~TForm1() = default;

void TForm1::GridChanged()
{
    FitToGrid();
    ChainTabOrder();
}

void TForm1::FormCreate()
{
    AttachMenuImages();
    Document.Start({HostPath(Folders.Program), HostPath(Folders.UserData), HostPath(Folders.Documents)});
}

void TForm1::showEvent(QShowEvent* event)
{
    // Once, before the first showing; a restore from minimised comes here too.
    if (!Shown) {
        // Set before the call, so that a show event raised from within FormShow does not run it
        // again.
        Shown = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

// The order matters: the face is set before the labels and the grid are measured with it, and
// centring comes last because it needs the final size.
void TForm1::FormShow()
{
    Grp->SetAllMarks(smUnchecked);
    // No operating-system version to ask here: the face of the later systems.
    QFont windowFont = font();
    windowFont.setFamily(QStringLiteral("MS UI Gothic"));
    setFont(windowFont);
    FitLabels();
    FitToGrid();
    Centring->Centre();
}

// The Exit item calls close() and so comes through here too; when MayClose refuses, the ignored
// event keeps the window open.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (Document.MayClose())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the ten digit fields are watched, and only key presses matter:
    // shortcut overrides must pass, or Ctrl+O and Ctrl+S would die in a field.
    if (event->type() == QEvent::KeyPress)
        if (qobject_cast<QLineEdit*>(watched))
            return FieldKeyPress(static_cast<const QKeyEvent&>(*event));
    return QMainWindow::eventFilter(watched, event);
}

// True means the key is used up and the field never sees it; false lets the field handle it.
bool TForm1::FieldKeyPress(const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both Enter
    // keys press the button; with Shift, Ctrl or Alt held, the key is treated like the others
    // below.
    if (enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The window's default button.
        BtnOk->click();
        return true;
    }
    const std::optional<char> typed = TypedCharacter(event);
    // A key that yields no character goes on to the field; one that yields a character goes on
    // only if IsEntryKey takes it.
    return typed && !IsEntryKey(*typed);
}

// Checking works on CP932 text, so the caret and the selection are converted from QString units to
// CP932 lengths. With 834131 in the entry and 413 selected, it gets start 2 and length 3; with no
// selection, selectionStart would be -1, so the cursor position is used and the length is 0.
void TForm1::BtnN0Click(int digit)
{
    // The entry keeps its selection while the button has the focus.
    const QString text = Edit->text();
    const int selLength = Edit->selectionLength();
    const int selStart = selLength > 0 ? Edit->selectionStart() : Edit->cursorPosition();
    const QStringView view(text);
    Checking.KeypadDigit(digit, Cp932Length(view.first(selStart)), Cp932Length(view.sliced(selStart, selLength)));
}

void TForm1::ConnectMenuCommands()
{
    connect(mmmOpen, &QAction::triggered, this, [this] { Document.Open(); });
    connect(mmmSave, &QAction::triggered, this, [this] { Document.Save(); });
    connect(mmmOverwrite, &QAction::triggered, this, [this] { Document.Overwrite(); });
    connect(mmmEdit, &QAction::triggered, this, [this] { mmmEditClick(); });
    connect(mmmCalendar, &QAction::triggered, this, [this] { Document.AddToCalendar(); });
    connect(mmmFromAnnouncement, &QAction::triggered, this, [this] {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // This text goes over as UTF-8, unlike the CP932 strings used elsewhere; an empty
        // clipboard gives an empty string.
        Document.NewFromAnnouncement((clipboard ? clipboard->text() : QString()).toStdString());
    });
    connect(mmmRecord, &QAction::triggered, this, [this] { mmmRecordClick(); });
    connect(mmmImages, &QAction::triggered, this, [this] { ReadImageFiles({}); });
    connect(mmmExit, &QAction::triggered, this, [this] { close(); });
    connect(mmmUse, &QAction::triggered, this, [this] { Prompts.Inform(UsageText(), TBoxScope::Window); });
    connect(mmmReadme, &QAction::triggered, this, [this] { ShowReadme(Prompts, HostPath(Folders.Program)); });
    connect(mmmVersion, &QAction::triggered, this, [this] { ShowVersionDialog(DesktopRef, this); });
}

// Document hears of the edit only when the editor was accepted; the row origins go along with the
// table.
void TForm1::mmmEditClick()
{
    TPrizeTableEditor editor(DesktopRef, Numbers.Table(), this);
    DesktopRef.RunModal(editor);
    if (editor.result() == QDialog::Accepted)
        Document.TakeEditedTable(editor.Table(), editor.Origins());
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the window first. RecordWindow is null until its first opening, and
    // resizes come before that.
    QMainWindow::resizeEvent(event);
    // A table that grows the window must not grow it over the record.
    if (RecordWindow)
        RecordWindow->FollowResized(*this);
}

void TForm1::mmmRecordClick()
{
    if (!RecordWindow) {
        RecordWindow = new TRecordWindow(
            DesktopRef, Record,
            [this](std::span<const TCardNumber> numbers, bool last) {
                Checking.CheckPasted(numbers, last);
                if (last)
                    activateWindow();  // from the record window's button: the keyboard back to the entry
            },
            [this] {
                Checking.ClearRecord();
                // The entry's description still tells the last check's result, which the cleared
                // record no longer holds.
                Edit->setAccessibleDescription(QString());
            },
            this);
        RecordWindow->SetReadImages([this](const QStringList& files) { ReadImageFiles(files); });
        RecordWindow->SetDocumentsFolder(Folders.Documents);
        RecordWindow->SetSeasonCommands({[this](std::span<const std::size_t> lines) { Checking.DeleteLines(lines); },
                                         [this] { return Checking.UndoDelete() && Checking.Season()->CanUndo(); },
                                         [this] { return Checking.SeasonNotes(); },
                                         [this] { return Numbers.Table(); },
                                         [this] { return Checking.Season(); },
                                         [this](const std::vector<TRecordedCheck>& lines) {
                                             Checking.TakeReadLines(lines);
                                         }});
    }
    Checking.ShowSeason();
    RecordWindow->ShowBeside(*this);
}

void TForm1::OfferRecordPaste(const std::string& pasted)
{
    if (!Checking.OfferRecordPaste(pasted))
        return;
    // This also builds the record window when there is none yet, so the pointer is valid on the
    // next line.
    mmmRecordClick();
    RecordWindow->PasteText(pasted);
}

void TForm1::ReadImageFiles(const QStringList& files)
{
    // The reader is a program of its own, looked for at each use: it may
    // have been installed since the start.
    const QString reader = FindCardReader();
    if (reader.isEmpty()) {
        Prompts.Warn(Utf8OfCp932(ReaderMissingText()), TBoxScope::Window);
        return;
    }
    // An empty list means that the user chooses; if that brings no files either, nothing is
    // opened.
    const QStringList chosen = files.isEmpty() ? ChooseImageFiles(DesktopRef, this) : files;
    if (chosen.isEmpty())
        return;
    // The table is fetched through a callback at each use, so a window that stays open judges
    // cards against the set in use at that moment.
    if (!ReadingWindow)
        ReadingWindow = new TReadingWindow(
            DesktopRef, reader, [this] { return Numbers.Table(); },
            [this](const TCardNumber& number, const std::string& image) { Checking.CheckRead(number, image); },
            this);
    ReadingWindow->SetRecord(&Record);
    // The two size callbacks are set together, so an empty KeptSize means neither is there yet;
    // both use the same key in Checking.
    if (!ReadingWindow->KeptSize) {
        ReadingWindow->KeptSize = [this] { return Checking.KeptValue(ReadingSizeKey); };
        ReadingWindow->KeepSize = [this](const std::string& size) { Checking.KeepValue(ReadingSizeKey, size); };
    }
    ReadingWindow->show();
    ReadingWindow->raise();
    ReadingWindow->activateWindow();
    ReadingWindow->ReadImages(chosen);
}

// The set is opened before the images are read, so that the cards are compared with the numbers of
// the set named along with them.
void TForm1::TakeStartFiles(const std::vector<std::filesystem::path>& files)
{
    const TStartFiles split = SplitStartFiles(files);
    if (split.Set)
        Document.OpenNamed(*split.Set);
    if (split.Images.empty())
        return;
    QStringList images;
    // decodeName reverses the encodeName in HostPath, since the reading side takes QString names.
    for (const std::filesystem::path& image : split.Images)
        images.append(QFile::decodeName(QByteArray::fromStdString(image.string())));
    ReadImageFiles(images);
}

void TForm1::TakeHandedFiles(const std::vector<std::filesystem::path>& files)
{
    // To the front first, so that the unsaved question comes up where the user looks.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    TakeStartFiles(files);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag with a usable file is accepted: with an empty list, ReadImageFiles would open
    // the file chooser at the drop.
    if (!DroppedFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
    ReadImageFiles(files);
}

// The main view.

void TForm1::SetEntryText(const std::string& text, std::size_t caret)
{
    // The flag is up while setText sends its change signals, and falls back to its former value on
    // every way out.
    const QScopedValueRollback setting(SettingEntry, true);
    Edit->setText(FromCp932(text));
    // The caret counts CP932 bytes, the cursor QString units, so the text before the caret is
    // converted and measured. After two full-width digits the caret is 4 and the cursor goes to 2.
    Edit->setCursorPosition(static_cast<int>(FromCp932(std::string_view(text).substr(0, caret)).size()));
}

void TForm1::SelectEntry()
{
    Edit->setFocus();
    if (!Edit->text().isEmpty())
        Edit->setSelection(0, static_cast<int>(Edit->text().size()));
}

void TForm1::ShowKumiField(bool shown)
{
    // KumiShown starts false, so hiding a row that was never shown returns here and builds
    // nothing.
    if (shown == KumiShown)
        return;
    if (!EditKumi)
        BuildKumiRow(*centralWidget());
    // Set before PlaceKeypad and FitToGrid, whose layout depends on whether the row is shown.
    KumiShown = shown;
    LabKumi->setVisible(shown);
    EditKumi->setVisible(shown);
    PlaceKeypad();
    FitToGrid();
}

void TForm1::SetKumiText(const std::string& text)
{
    if (!EditKumi)
        return;
    const QScopedValueRollback setting(SettingEntry, true);
    EditKumi->setText(FromCp932(text));
}

void TForm1::FocusKumi()
{
    // KumiShown is true only once the row is built, so this check also covers a null EditKumi.
    if (!KumiShown)
        return;
    EditKumi->setFocus();
    EditKumi->selectAll();
}

void TForm1::ShowDeadline(const std::optional<TDeadlineNotice>& notice)
{
    mmmCalendar->setEnabled(notice.has_value());
    // Without a notice, a line that was never built stays unbuilt; one that exists is hidden
    // further down.
    if (!notice && !LabDeadline)
        return;
    if (!LabDeadline)
        BuildDeadlineLine(*centralWidget());
    if (notice) {
        // The notice is UTF-8, so it is not passed through FromCp932.
        LabDeadline->setText(QString::fromStdString(notice->Text));
        QPalette palette = LabDeadline->palette();
        // The ordinary colour is set explicitly, because the label would otherwise keep the
        // warning colour of an earlier notice.
        palette.setColor(QPalette::WindowText, notice->Warned ? ToQColor(DeadlineWarningColour, *LabDeadline)
                                                              : this->palette().color(QPalette::WindowText));
        LabDeadline->setPalette(palette);
    }
    LabDeadline->setVisible(notice.has_value());
    FitToGrid();
}

void TForm1::ShowTable(const TPrizeTable& table)
{
    Grp->SetTable(table);
    GridChanged();
}

void TForm1::ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins)
{
    Grp->Reshape(shape, origins);
    GridChanged();
}

void TForm1::SetFieldText(std::size_t row, std::size_t number, const std::string& bytes)
{
    Grp->SetFieldText(row, number, bytes);
}

void TForm1::ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                           const std::optional<std::string>& note)
{
    Grp->ShowFieldMark(row, number, mark, note);
}

void TForm1::SetCaption(const std::string& caption)
{
    setWindowTitle(FromCp932(caption));
}

void TForm1::SetDigitCountCaption(const std::string& caption)
{
    SetLabelCaption(*Lab2, FromCp932(caption));
    // Must follow the change of Lab2, which is part of the merged caption read out as one.
    DigitCaption->Update();
}

// An empty text clears the description and the spoken result alike, and nothing is said.
void TForm1::SetSpokenResult(const std::string& text)
{
    // Where a screen reader finds it on the entry, and said at once.
    Edit->setAccessibleDescription(FromCp932(text));
    Spoken->Say(FromCp932(text));
}

void TForm1::SetAutoCheckTick(int digits)
{
    // The number of digits is the index itself, 0 to 6. setChecked does not emit triggered, so
    // handlers bound to that signal stay quiet.
    AutoItems[static_cast<std::size_t>(digits)]->setChecked(true);
}

void TForm1::RecordChanged()
{
    // Before the first opening there is no list to update.
    if (RecordWindow)
        RecordWindow->ShowNewChecks();
}
