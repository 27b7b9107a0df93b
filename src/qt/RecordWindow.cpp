#include "qt/RecordWindow.h"

#include "app/CardReading.h"
#include "qt/FileDialog.h"
#include "qt/ReadingWindow.h"
#include "qt/WindowAccessibility.h"

#include "qt/Cp932Text.h"
#include "qt/Desktop.h"
#include "app/Placement.h"
#include "app/Season.h"
#include "app/WinnersPage.h"
#include "qt/WinnersPrint.h"
#include "qt/QtRect.h"
#include "qt/Unit1.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

struct TButtonRow {
    QPushButton* TRecordWindow::*Member;
    const char* Name;
    TRecordCommand Command;
    void (TRecordWindow::*Click)();
};

constexpr TButtonRow Buttons[] = {
    {&TRecordWindow::BtnPaste, "BtnPaste", TRecordCommand::Paste, &TRecordWindow::BtnPasteClick},
    {&TRecordWindow::BtnSave, "BtnSave", TRecordCommand::SaveCsv, &TRecordWindow::BtnSaveClick},
    {&TRecordWindow::BtnSaveXlsx, "BtnSaveXlsx", TRecordCommand::SaveXlsx, &TRecordWindow::BtnSaveXlsxClick},
    {&TRecordWindow::BtnClear, "BtnClear", TRecordCommand::Clear, &TRecordWindow::BtnClearClick},
};

// The buttons' arrangements, widest first: one row, two by two, one column.
constexpr int ButtonColumns[] = {4, 2, 1};

// A label of text from the record, the clipboard or a file: never rich text.
QLabel* PlainLabel(const char* name, QWidget& window)
{
    auto* label = new QLabel(&window);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);  // a narrowed window wraps it
    return label;
}

// The progress of a long command: shown once it has run for a while, with
// a button that stops it; until then, and while it shows, the windows paint.
// It blocks input to every window, so that nothing changes the record or
// closes a window under the command.
class TLongCommand {
public:
    TLongCommand(QWidget& window, TRecordTask task, std::size_t lines) : Dialog(&window)
    {
        Dialog.setObjectName(QStringLiteral("RecordProgress"));
        Dialog.setWindowTitle(AppTitle);
        auto* label = new QLabel(&Dialog);
        label->setTextFormat(Qt::PlainText);
        label->setText(FromCp932(RecordProgressText(task)));
        Dialog.setLabel(label);
        Dialog.setCancelButtonText(FromCp932(RecordProgressCancel()));
        Dialog.setWindowModality(Qt::ApplicationModal);
        Dialog.setAutoReset(false);
        Dialog.setAutoClose(false);
        // Shown here after the second, not by the dialog's own guess of the
        // time left, which may show it for a command about to end.
        Dialog.setMinimumDuration(INT_MAX);
        Dialog.setRange(0, static_cast<int>(std::min<std::size_t>(lines, INT_MAX)));
        Clock.start();
    }

    // False once the user stopped it.
    bool GoOn(std::size_t done)
    {
        if (!Dialog.isVisible() && Clock.elapsed() >= RecordProgressDelay.count())
            Dialog.show();
        Dialog.setValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
        // Before it shows, only what is not input, so that a click cannot come
        // in unasked; shown, it is modal and takes the input itself.
        QCoreApplication::processEvents(Dialog.isVisible() ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
        return !Dialog.wasCanceled();
    }

private:
    QProgressDialog Dialog;
    QElapsedTimer Clock;
};

// The session's long commands, each in a progress dialog of its own.
class TLongCommandProgress final : public TRecordProgress {
public:
    explicit TLongCommandProgress(QWidget& window) : Window(window) {}
    void Begin(TRecordTask task, std::size_t lines) override { Command.emplace(Window, task, lines); }
    bool GoOn(std::size_t done) override { return Command->GoOn(done); }
    void End() override { Command.reset(); }

private:
    QWidget& Window;
    std::optional<TLongCommand> Command;
};

} // namespace

// The record's lines as the list shows them: each made when the view asks
// for it, so that a paste of many numbers costs the checks and little more.
class TRecordLines final : public QAbstractListModel {
public:
    TRecordLines(const TCheckRecord& record, QWidget& window)
        : QAbstractListModel(&window), Record(record), View(window)
    {
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Shown; }

    // The record's line a row shows: the same, or through the chosen order.
    std::size_t RecordIndex(int row) const
    {
        return Mapped ? Order[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
    }
    // Only these lines of the record, in this order; or every line as checked.
    void ShowOnly(std::optional<std::vector<std::size_t>> order)
    {
        beginResetModel();
        Mapped = order.has_value();
        Order = order.value_or(std::vector<std::size_t>{});
        Shown = Mapped ? static_cast<int>(Order.size()) : static_cast<int>(Record.Checks().size());
        endResetModel();
    }
    bool IsMapped() const { return Mapped; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= Shown)
            return {};
        const TRecordedCheck& check = Record.Checks()[RecordIndex(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(RecordListLine(check));
        case Qt::BackgroundRole:
            if (check.Outcome == TCheckOutcome::Miss)
                return {};
            return QBrush(ToQColor(MarkColour(check.Outcome == TCheckOutcome::Won ? smHit : smPossible), View));
        case Qt::ForegroundRole:
            if (check.Outcome == TCheckOutcome::Miss)
                return {};
            return QBrush(Qt::black);
        default:
            return {};
        }
    }

    // The rows of the checks added since, or all anew after a clear; lines
    // already shown may have changed too (judged again, deleted, brought back).
    void Update()
    {
        const int checks = static_cast<int>(Record.Checks().size());
        if (checks < Shown) {
            beginResetModel();
            Shown = checks;
            endResetModel();
            return;
        }
        if (Shown > 0)
            emit dataChanged(index(0), index(Shown - 1));
        if (checks > Shown) {
            beginInsertRows({}, Shown, checks - 1);
            Shown = checks;
            endInsertRows();
        }
    }

private:
    const TCheckRecord& Record;
    const QWidget& View;  // the window whose palette the colours come from
    int Shown = 0;
    bool Mapped = false;
    std::vector<std::size_t> Order;
};

TRecordTime CurrentRecordTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

TRecordWindow::TRecordWindow(TDesktop& desktop, TCheckRecord& record, TCheckNumbers checkNumbers,
                             TCleared cleared, QWidget* parent)
    : QWidget(parent, Qt::Window), DesktopRef(desktop),
      Prompts(desktop, *this, [this](TFileDialogKind kind) -> QFileDialog& { return FileDialog(kind); }),
      Record(record), CheckNumbers(std::move(checkNumbers)),
      Progress(std::make_unique<TLongCommandProgress>(*this)),
      Session(record, *Progress, CheckNumbers,
              [this](const std::vector<TRecordedCheck>& lines) {
                  if (Season.TakeLines)
                      Season.TakeLines(lines);
              }),
      Cleared(std::move(cleared)), Choices(record, [this] { return Season.Kept ? Season.Kept() : nullptr; })
{
    ShowWindowsToScreenReaders();
    setObjectName(QStringLiteral("RecordWindow"));
    setWindowTitle(FromCp932(RecordWindowTitle()));
    setAccessibleName(windowTitle());

    // The summary grows with every prize won, and names prizes from a file.
    LabSummary = PlainLabel("LabSummary", *this);
    LabSummary->setAccessibleName(FromCp932(RecordSummaryName()));

    Lines = new TRecordLines(Record, *this);
    RecordList = new QListView(this);
    RecordList->setObjectName(QStringLiteral("RecordList"));
    RecordList->setAccessibleName(windowTitle());
    RecordList->setModel(Lines);
    RecordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RecordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RecordList->setUniformItemSizes(true);  // a million lines lay out at once
    auto* copy = new QAction(RecordList);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    RecordList->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { CopySelectedLines(); });

    RecordList->setContextMenuPolicy(Qt::ActionsContextMenu);
    ActDelete = new QAction(FromCp932(DeleteLinesCaption()), RecordList);
    ActDelete->setShortcut(QKeySequence::Delete);
    ActDelete->setShortcutContext(Qt::WidgetShortcut);
    ActDelete->setEnabled(false);
    RecordList->addAction(ActDelete);
    connect(ActDelete, &QAction::triggered, this, [this] { DeleteSelectedLines(); });
    ActUndo = new QAction(FromCp932(UndoDeleteCaption()), RecordList);
    ActUndo->setShortcut(QKeySequence::Undo);
    ActUndo->setShortcutContext(Qt::WindowShortcut);
    ActUndo->setEnabled(false);
    RecordList->addAction(ActUndo);
    addAction(ActUndo);
    connect(ActUndo, &QAction::triggered, this, [this] { UndoDelete(); });
    LabNotes = PlainLabel("LabNotes", *this);
    LabNotes->hide();

    LabPaste = PlainLabel("LabPaste", *this);
    LabSkipped = PlainLabel("LabSkipped", *this);  // text from the clipboard
    LabSkipped->hide();

    auto* column = new QVBoxLayout(this);
    column->addWidget(LabSummary);
    column->addWidget(LabNotes);
    column->addWidget(RecordList, 1);
    BuildSeasonControls(*column);
    column->addWidget(LabPaste);
    column->addWidget(LabSkipped);
    BtnImages = new QPushButton(FromCp932(ReadImagesCommandCaption()), this);
    BtnImages->setObjectName(QStringLiteral("BtnImages"));
    BtnImages->setEnabled(false);
    connect(BtnImages, &QPushButton::clicked, this, [this] { ReadImages({}); });
    column->addWidget(BtnImages, 0, Qt::AlignLeft);
    BuildWinnerActions();
    BuildButtons();
    if (!RecordFormatBuilt(TRecordFormat::Xlsx)) {
        BtnSaveXlsx->setEnabled(false);
        BtnSaveXlsx->setToolTip(FromCp932(XlsxUnavailableText()));
    }
    PreferredWidth = std::max(320, RowWidth);
    resize(PreferredWidth, 360);
    ShowNewChecks();
}

void TRecordWindow::BuildWinnerActions()
{
    // In the list's menu, so that the window keeps its size and its buttons.
    const auto add = [this](const std::string& caption, bool checkable) {
        auto* action = new QAction(FromCp932(caption), RecordList);
        action->setCheckable(checkable);
        action->setEnabled(false);  // until the window knows the table its lines were judged against
        RecordList->addAction(action);
        return action;
    };
    ActWinnersOnly = add(WinnersOnlyCaption(), true);
    ActByPrize = add(ByPrizeCaption(), true);
    ActCopyWinners = add(CopyWinnersCaption(), false);
    ActPrint = add(PrintWinnersCaption(), false);
    ActPrint->setShortcut(QKeySequence::Print);
    ActPrint->setShortcutContext(Qt::WindowShortcut);
    addAction(ActPrint);
    connect(ActWinnersOnly, &QAction::toggled, this, [this] { ShowNewChecks(); });
    connect(ActByPrize, &QAction::toggled, this, [this] { ShowNewChecks(); });
    connect(ActCopyWinners, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(FromCp932(WinnersText(WinnersPageOf(Record, Season.Table()))));
    });
    connect(ActPrint, &QAction::triggered, this,
            [this] { PreviewWinnersPage(*this, WinnersPageOf(Record, Season.Table())); });
}

void TRecordWindow::BuildSeasonControls(QVBoxLayout& column)
{
    // Under the list: which season, the pile new lines go into, and the
    // sender and 引換済み of the lines selected; two pairs a row, or one
    // when the window is narrow (ArrangeButtons).
    SeasonGrid = new QGridLayout;
    const auto labelled = [this](std::size_t pair, const std::string& caption, QWidget* control) {
        QLabel* label = nullptr;
        if (!caption.empty()) {
            label = new QLabel(FromCp932(caption), this);
            label->setBuddy(control);
        }
        SeasonPairs[pair] = {label, control};
    };
    CmbSeason = new QComboBox(this);
    CmbSeason->setObjectName(QStringLiteral("CmbSeason"));
    CmbSeason->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbSeason->setMinimumContentsLength(4);
    CmbPile = new QComboBox(this);
    CmbPile->setObjectName(QStringLiteral("CmbPile"));
    CmbPile->setEditable(true);
    CmbPile->setInsertPolicy(QComboBox::NoInsert);  // a new name goes to the store, then into the list
    CmbPile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbPile->setMinimumContentsLength(4);
    EditSender = new QLineEdit(this);
    EditSender->setObjectName(QStringLiteral("EditSender"));
    ChkExchanged = new QCheckBox(FromCp932(ExchangedCaption()), this);
    ChkExchanged->setObjectName(QStringLiteral("ChkExchanged"));
    labelled(0, SeasonChooserCaption(), CmbSeason);
    labelled(1, PileChooserCaption(), CmbPile);
    labelled(2, SenderCaption(), EditSender);
    labelled(3, {}, ChkExchanged);
    column.addLayout(SeasonGrid);
    connect(CmbSeason, &QComboBox::activated, this, [this](int item) {
        Choices.ChooseSeason(static_cast<std::size_t>(item));
        ShowNewChecks();
    });
    const auto choosePile = [this] {
        Choices.ChoosePile(ToCp932Lossy(CmbPile->currentText()));
        ChoicesOf.reset();
        ShowSeasonChoices();
    };
    connect(CmbPile, &QComboBox::activated, this, choosePile);
    connect(CmbPile->lineEdit(), &QLineEdit::editingFinished, this, choosePile);

    connect(EditSender, &QLineEdit::editingFinished, this, [this] {
        if (!EditSender->isModified())
            return;
        EditSender->setModified(false);
        Choices.SetSender(SelectedLines(), ToCp932Lossy(EditSender->text()));
        ShowNewChecks();
    });
    connect(ChkExchanged, &QCheckBox::clicked, this, [this](bool ticked) {
        ChkExchanged->setTristate(false);
        Choices.SetExchanged(SelectedLines(), ticked);
        ShowNewChecks();
    });
    connect(RecordList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowSelectedMarks(); });
    ShowSelectedMarks();

    ActImport = new QAction(FromCp932(RecordCommandCaption(TRecordCommand::Import)), RecordList);
    ActImport->setObjectName(QStringLiteral("ActImport"));
    RecordList->addAction(ActImport);
    connect(ActImport, &QAction::triggered, this, [this] { ImportRecordFile(); });
}

std::vector<std::size_t> TRecordWindow::SelectedLines() const
{
    std::vector<std::size_t> lines;
    for (const QItemSelectionRange& range : RecordList->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            lines.push_back(Lines->RecordIndex(row));
    return lines;
}

void TRecordWindow::ShowSelectedMarks()
{
    const TSelectedMarks marks = Choices.MarksOf(SelectedLines());
    EditSender->setEnabled(marks.Editable);
    ChkExchanged->setEnabled(marks.Editable);
    if (!EditSender->hasFocus() || !marks.Editable)
        EditSender->setText(FromCp932(marks.Sender));
    EditSender->setModified(false);
    ChkExchanged->setTristate(marks.Exchanged == TTick::Mixed);
    ChkExchanged->setCheckState(marks.Exchanged == TTick::Mixed ? Qt::PartiallyChecked
                                : marks.Exchanged == TTick::On  ? Qt::Checked
                                                                : Qt::Unchecked);
}

void TRecordWindow::ShowSeasonChoices()
{
    // The store is asked only when the season shown changed: not at every check.
    TSeason* kept = Season.Kept ? Season.Kept() : nullptr;
    const std::optional<std::int64_t> shown = kept ? kept->Shown() : std::nullopt;
    if (ChoicesOf && shown == ChoicesOf)
        return;
    ChoicesOf = shown;
    const auto fill = [](QComboBox& box, const TChoices& choices) {
        const QString typed = box.isEditable() && box.lineEdit()->hasFocus() ? box.currentText() : QString();
        box.clear();
        for (const std::string& item : choices.Items)
            box.addItem(FromCp932(item));
        box.setCurrentIndex(choices.Current ? static_cast<int>(*choices.Current) : -1);
        if (!typed.isEmpty())
            box.setEditText(typed);
    };
    fill(*CmbSeason, Choices.Seasons());
    fill(*CmbPile, Choices.Piles());
    CmbSeason->setEnabled(kept != nullptr);
    CmbPile->setEnabled(kept != nullptr);
}

void TRecordWindow::ImportRecordFile()
{
    // No start name: the kept dialog shows where it was last.
    const std::optional<std::filesystem::path> chosen = Prompts.ChooseFile(TFileDialogKind::RecordImport, {});
    if (!chosen)
        return;
    const QString file = QFile::decodeName(QByteArray::fromStdString(chosen->native()));
    const TRecordImported imported = Session.Import(*chosen, ToCp932Lossy(file));
    if (!imported.FailureText.empty()) {
        DesktopRef.ShowBox(this, FromCp932(imported.FailureText), AppTitle, QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    ShowNewChecks();
    LabPaste->setText(FromCp932(imported.Counts + (imported.Repeats.empty() ? "" : "\n" + imported.Repeats)));
}

void TRecordWindow::SetSeasonCommands(TSeasonCommands commands)
{
    Season = std::move(commands);
    ChoicesOf.reset();
    ActDelete->setEnabled(static_cast<bool>(Season.Delete));
    for (QAction* action : {ActWinnersOnly, ActByPrize, ActCopyWinners, ActPrint})
        action->setEnabled(static_cast<bool>(Season.Table));
    ShowNewChecks();
}

void TRecordWindow::DeleteSelectedLines()
{
    const std::vector<std::size_t> lines = SelectedLines();
    if (lines.empty() || !Season.Delete)
        return;
    Season.Delete(lines);
    RecordList->clearSelection();
    ActUndo->setEnabled(true);
    ShowNewChecks();
}

void TRecordWindow::UndoDelete()
{
    if (!Season.Undo)
        return;
    ActUndo->setEnabled(Season.Undo());
    ShowNewChecks();
}

void TRecordWindow::SetReadImages(TReadImages readImages)
{
    ReadImages = std::move(readImages);
    BtnImages->setEnabled(static_cast<bool>(ReadImages));
    setAcceptDrops(static_cast<bool>(ReadImages));
}

void TRecordWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (ReadImages && !DroppedFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TRecordWindow::dropEvent(QDropEvent* event)
{
    if (!ReadImages)
        return;
    ReadImages(DroppedFiles(event->mimeData()->urls()));
    event->acceptProposedAction();
}

void TRecordWindow::BuildButtons()
{
    ButtonGrid = new QGridLayout;
    for (const TButtonRow& button : Buttons) {
        auto* widget = new QPushButton(FromCp932(RecordCommandCaption(button.Command)), this);
        widget->setObjectName(QString::fromLatin1(button.Name));
        connect(widget, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
        this->*button.Member = widget;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(ButtonGrid);
    // A window narrower than the buttons side by side puts them two by two,
    // then one above the other, so that beside a wide main window it can give
    // way; the column's width is the least.
    for (std::size_t arrangement = 0; arrangement < std::size(ButtonColumns); ++arrangement) {
        ArrangeButtons(ButtonColumns[arrangement]);
        layout()->invalidate();
        ArrangementWidths[arrangement] = layout()->minimumSize().width();
    }
    RowWidth = ArrangementWidths[0];
    setMinimumWidth(ArrangementWidths[std::size(ButtonColumns) - 1]);
    ArrangeButtons(ButtonColumns[0]);
    layout()->invalidate();
}

void TRecordWindow::ArrangeButtons(int columns)
{
    if (columns == ShownColumns)
        return;
    ShownColumns = columns;
    int place = 0;
    for (const TButtonRow& button : Buttons) {
        QPushButton* widget = this->*button.Member;
        ButtonGrid->removeWidget(widget);
        ButtonGrid->addWidget(widget, place / columns, place % columns);
        ++place;
    }
    for (int column = 0; column < static_cast<int>(std::size(Buttons)); ++column)
        ButtonGrid->setColumnStretch(column, column < columns ? 1 : 0);
    // The season's pairs: two a row beside buttons in one row, else one.
    const int pairs = columns >= ButtonColumns[0] ? 2 : 1;
    for (std::size_t pair = 0; pair < std::size(SeasonPairs); ++pair) {
        const auto [label, control] = SeasonPairs[pair];
        const int row = static_cast<int>(pair) / pairs, first = static_cast<int>(pair) % pairs * 2;
        if (label) {
            SeasonGrid->removeWidget(label);
            SeasonGrid->addWidget(label, row, first);
        }
        SeasonGrid->removeWidget(control);
        SeasonGrid->addWidget(control, row, first + 1);
    }
    for (int column = 0; column < 4; ++column)
        SeasonGrid->setColumnStretch(column, column % 2 == 1 && column / 2 < pairs ? 1 : 0);
}

void TRecordWindow::resizeEvent(QResizeEvent* event)
{
    std::size_t arrangement = 0;
    while (arrangement + 1 < std::size(ButtonColumns) && event->size().width() < ArrangementWidths[arrangement])
        ++arrangement;
    ArrangeButtons(ButtonColumns[arrangement]);
    QWidget::resizeEvent(event);
}

QFileDialog& TRecordWindow::FileDialog(TFileDialogKind kind)
{
    if (kind == TFileDialogKind::RecordImport) {
        if (!OpenRecordFile) {
            OpenRecordFile = new TFileDialog(DesktopRef, this);
            OpenRecordFile->setObjectName(QStringLiteral("OpenRecordFile"));
            OpenRecordFile->setAcceptMode(QFileDialog::AcceptOpen);
            OpenRecordFile->setFileMode(QFileDialog::ExistingFile);
            OpenRecordFile->setNameFilter(FromCp932(RecordImportFilter()));
        }
        return *OpenRecordFile;
    }
    // The window has no other kinds than its two saves and the read-back.
    const TRecordFormat format = RecordFormatOfDialog(kind);
    QFileDialog*& dialog = format == TRecordFormat::Csv ? SaveCsv : SaveXlsx;
    if (dialog)
        return *dialog;
    dialog = new TFileDialog(DesktopRef, this);
    dialog->setObjectName(format == TRecordFormat::Csv ? QStringLiteral("SaveCsv") : QStringLiteral("SaveXlsx"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(FromCp932(RecordFileFilter(format)));
    dialog->setDefaultSuffix(QString::fromLatin1(RecordFileSuffix(format)));
    return *dialog;
}

void TRecordWindow::ShowNewChecks()
{
    // The summary first: its wrapping may give the list another height,
    // which must be in place before the list scrolls to its last line.
    ShowSummary();
    ShowSeasonChoices();
    if (!Session.PasteLabelCurrent()) {  // the last paste's counts no longer tell of the record
        LabPaste->clear();
        LabSkipped->clear();
        LabSkipped->hide();
    }
    layout()->activate();
    const bool chosen = Season.Table && (ActWinnersOnly->isChecked() || ActByPrize->isChecked());
    if (chosen)
        Lines->ShowOnly(RecordViewOrder(Record, Season.Table(),
                                        {ActWinnersOnly->isChecked(), ActByPrize->isChecked()}));
    else if (Lines->IsMapped())
        Lines->ShowOnly(std::nullopt);
    else
        Lines->Update();
    RecordList->scrollToBottom();
    ShowSelectedMarks();
}

void TRecordWindow::ShowSummary()
{
    const QString summary = FromCp932(Record.Summary());
    LabSummary->setText(summary);
    LabSummary->setAccessibleDescription(summary);
    const QString notes = Season.Notes ? FromCp932(Season.Notes()) : QString();
    LabNotes->setText(notes);
    LabNotes->setVisible(!notes.isEmpty());
}

void TRecordWindow::PlaceBeside(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    // Before its first showing this window's frame is unknown: the main
    // window's, from the same window manager, stands for it.
    const QWidget& framed = isVisible() ? static_cast<const QWidget&>(*this) : window;
    const QRect outer = framed.frameGeometry();
    const QRect inner = framed.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const int frameWidth = frame.left() + frame.right();
    // A window narrowed for want of room takes its width back when there is room again.
    const int wanted = std::max(width(), PreferredWidth);
    const TBesidePlacement placed =
        BesideWindow(ToRect(window.frameGeometry()), wanted + frameWidth, height() + frame.top() + frame.bottom(),
                     minimumWidth() + frameWidth, ToRect(screen->availableGeometry()));
    if (placed.Main.Left != window.frameGeometry().left())
        window.move(placed.Main.Left, placed.Main.Top);
    const TRect& place = placed.Record;
    move(place.Left, place.Top);  // where the frame goes
    resize(place.Right - place.Left - frameWidth, height());
}

void TRecordWindow::FollowResized(QWidget& window)
{
    if (!isVisible()) {
        Placed = false;
        return;
    }
    // After the move that may follow the growth (a grown main window centres
    // itself again); `window` owns this one, so it is still there.
    QTimer::singleShot(0, this, [this, &window] {
        if (isVisible())
            PlaceBeside(window);
    });
}

void TRecordWindow::ShowBeside(QWidget& window)
{
    const bool typingThere = window.isActiveWindow();
    if (!Placed) {
        Placed = true;
        layout()->activate();  // the size it will show with
        PlaceBeside(window);
    }
    // In view, but the keyboard stays where the user types the cards; from a
    // window system that activates every window it shows, it is taken back.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    if (typingThere)
        window.activateWindow();
}

void TRecordWindow::BtnPasteClick()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    PasteText(ToCp932Lossy(clipboard ? clipboard->text() : QString()));
}

void TRecordWindow::PasteText(const std::string& cp932)
{
    const auto show = [this](const TPasteShown& shown) {
        LabPaste->setText(FromCp932(PasteLabelText(shown, "\n")));
        LabSkipped->setText(FromCp932(shown.Skipped));
        LabSkipped->setVisible(!LabSkipped->text().isEmpty());
    };
    const TPasteShown shown = Session.Paste(cp932, show);
    if (!shown.Stopped.empty() || !shown.Repeats.empty()) {  // stopped, the cards checked so far stay; or repeats named
        ShowNewChecks();
        show(shown);
    }
}

void TRecordWindow::BtnSaveClick()
{
    SaveRecord(TRecordFormat::Csv);
}

void TRecordWindow::BtnSaveXlsxClick()
{
    SaveRecord(TRecordFormat::Xlsx);
}

void TRecordWindow::SaveRecord(TRecordFormat format)
{
    if (const std::optional<std::string> refusal = Session.SaveRefusal(format)) {
        DesktopRef.ShowBox(this, FromCp932(*refusal), AppTitle, QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    QString& lastName = format == TRecordFormat::Csv ? CsvFileName : XlsxFileName;
    // The last saved name, else the record's name in the documents folder.
    const std::filesystem::path start = RecordSaveStart(format, QFile::encodeName(lastName).toStdString(),
                                                        QFile::encodeName(DocumentsFolder).toStdString());
    const std::optional<std::filesystem::path> chosen = Prompts.ChooseFile(RecordSaveDialogKind(format), start);
    if (!chosen)
        return;
    const QString file = QFile::decodeName(QByteArray::fromStdString(chosen->native()));
    const TRecordSaved saved = Session.Save(format, *chosen, ToCp932Lossy(file));
    if (saved.Stopped)
        return;
    if (saved.Fault == TStoreFault::None) {
        lastName = file;
        return;
    }
    DesktopRef.ShowBox(this, FromCp932(saved.FailureText), AppTitle, QMessageBox::Warning, QMessageBox::Ok);
}

void TRecordWindow::BtnClearClick()
{
    const std::optional<TRecordQuestion> question = Session.ClearQuestion();
    if (!question)
        return;
    if (DesktopRef.ShowBox(this, FromCp932(question->Text), AppTitle, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No,
                              question->DefaultYes ? QMessageBox::Yes : QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Cleared();
    ActUndo->setEnabled(static_cast<bool>(Season.Undo));
    LabPaste->clear();
    LabSkipped->clear();
    LabSkipped->hide();
    ShowNewChecks();
}

void TRecordWindow::CopySelectedLines()
{
    // The rows from the selection's ranges, so that a select-all of millions
    // costs no index per row; through the order shown when only some lines are.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const QItemSelectionRange& range : RecordList->selectionModel()->selection()) {
        if (!Lines->IsMapped()) {
            ranges.emplace_back(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()));
            continue;
        }
        for (int row = range.top(); row <= range.bottom(); ++row)
            ranges.emplace_back(Lines->RecordIndex(row), Lines->RecordIndex(row));
    }
    const std::optional<std::string> text = Session.CopyText(std::move(ranges), "\n");
    if (!text)
        return;  // nothing selected, or stopped: the clipboard keeps what it had
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(*text));
}
