#include "RecordWindow.h"

#include "Cp932Text.h"
#include "CsvFile.h"
#include "Desktop.h"
#include "Placement.h"
#include "QtRect.h"
#include "Unit1.h"

#include <QAbstractListModel>
#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

struct TButtonRow {
    QPushButton* TRecordWindow::*Member;
    const char* Name;
    const char* Caption;
    void (TRecordWindow::*Click)();
};

constexpr TButtonRow Buttons[] = {
    {&TRecordWindow::BtnPaste, "BtnPaste", "貼り付けて確認(&P)", &TRecordWindow::BtnPasteClick},
    {&TRecordWindow::BtnSave, "BtnSave", "CSV で保存(&S)...", &TRecordWindow::BtnSaveClick},
    {&TRecordWindow::BtnClear, "BtnClear", "記録を消去(&C)", &TRecordWindow::BtnClearClick},
};

const QString DefaultCsvName = QStringLiteral("確認の記録.csv");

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

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= Shown)
            return {};
        const TRecordedCheck& check = Record.Checks()[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return FromCp932(RecordLine(check));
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

    // The rows of the checks added since, or all anew after a clear.
    void Update()
    {
        const int checks = static_cast<int>(Record.Checks().size());
        if (checks < Shown) {
            beginResetModel();
            Shown = checks;
            endResetModel();
        } else if (checks > Shown) {
            beginInsertRows({}, Shown, checks - 1);
            Shown = checks;
            endInsertRows();
        }
    }

private:
    const TCheckRecord& Record;
    const QWidget& View;  // the window whose palette the colours come from
    int Shown = 0;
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
    : QWidget(parent, Qt::Window), DesktopRef(desktop), Record(record), CheckNumbers(std::move(checkNumbers)),
      Cleared(std::move(cleared))
{
    setObjectName(QStringLiteral("RecordWindow"));
    setWindowTitle(QStringLiteral("確認の記録"));

    LabSummary = new QLabel(this);
    LabSummary->setObjectName(QStringLiteral("LabSummary"));
    LabSummary->setAccessibleName(QStringLiteral("集計"));
    // The summary grows with every prize won; a narrowed window wraps it.
    LabSummary->setWordWrap(true);

    Lines = new TRecordLines(Record, *this);
    RecordList = new QListView(this);
    RecordList->setObjectName(QStringLiteral("RecordList"));
    RecordList->setAccessibleName(QStringLiteral("確認の記録"));
    RecordList->setModel(Lines);
    RecordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RecordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RecordList->setUniformItemSizes(true);  // a million lines lay out at once
    auto* copy = new QAction(RecordList);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    RecordList->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { CopySelectedLines(); });

    LabPaste = new QLabel(this);
    LabPaste->setObjectName(QStringLiteral("LabPaste"));
    LabPaste->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(LabSummary);
    column->addWidget(RecordList, 1);
    column->addWidget(LabPaste);
    BuildButtons();
    resize(std::max(320, RowWidth), 360);
    ShowNewChecks();
}

void TRecordWindow::BuildButtons()
{
    ButtonRow = new QBoxLayout(QBoxLayout::LeftToRight);
    for (const TButtonRow& button : Buttons) {
        auto* widget = new QPushButton(QString::fromUtf8(button.Caption), this);
        widget->setObjectName(QString::fromLatin1(button.Name));
        connect(widget, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
        ButtonRow->addWidget(widget);
        this->*button.Member = widget;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(ButtonRow);
    // A window narrower than the buttons side by side stacks them, so that
    // beside a wide main window it can give way; the column's width is the least.
    RowWidth = layout()->minimumSize().width();
    ButtonRow->setDirection(QBoxLayout::TopToBottom);
    layout()->invalidate();
    setMinimumWidth(layout()->minimumSize().width());
    ButtonRow->setDirection(QBoxLayout::LeftToRight);
    layout()->invalidate();
}

void TRecordWindow::resizeEvent(QResizeEvent* event)
{
    ButtonRow->setDirection(event->size().width() >= RowWidth ? QBoxLayout::LeftToRight
                                                              : QBoxLayout::TopToBottom);
    QWidget::resizeEvent(event);
}

void TRecordWindow::BuildSaveDialog()
{
    SaveCsv = new QFileDialog(this);
    SaveCsv->setObjectName(QStringLiteral("SaveCsv"));
    SaveCsv->setOption(QFileDialog::DontUseNativeDialog);
    SaveCsv->setAcceptMode(QFileDialog::AcceptSave);
    SaveCsv->setFileMode(QFileDialog::AnyFile);
    SaveCsv->setNameFilter(QStringLiteral("CSV ファイル (*.csv)"));
    SaveCsv->setDefaultSuffix(QStringLiteral("csv"));
}

void TRecordWindow::ShowNewChecks()
{
    // The summary first: its wrapping may give the list another height,
    // which must be in place before the list scrolls to its last line.
    ShowSummary();
    layout()->activate();
    Lines->Update();
    RecordList->scrollToBottom();
}

void TRecordWindow::ShowSummary()
{
    const QString summary = FromCp932(Record.Summary());
    LabSummary->setText(summary);
    LabSummary->setAccessibleDescription(summary);
}

void TRecordWindow::ShowBeside(QWidget& window)
{
    const bool typingThere = window.isActiveWindow();
    if (!Placed) {
        Placed = true;
        layout()->activate();  // the size it will show with
        if (const QScreen* screen = window.screen()) {
            // Before its first showing this window's frame is unknown: the
            // main window's, from the same window manager, stands for it.
            const QRect main = window.frameGeometry();
            const QRect inner = window.geometry();
            const QMargins frame(inner.left() - main.left(), inner.top() - main.top(),
                                 main.right() - inner.right(), main.bottom() - inner.bottom());
            const int frameWidth = frame.left() + frame.right();
            const QRect area = screen->availableGeometry();
            const TRect place = BesideWindow(ToRect(main), width() + frameWidth,
                                             height() + frame.top() + frame.bottom(),
                                             minimumWidth() + frameWidth, ToRect(area));
            move(place.Left, place.Top);  // where the frame goes
            resize(place.Right - place.Left - frameWidth, height());
        }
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
    const TPastedNumbers pasted = ParsePastedNumbers(ToCp932Lossy(clipboard ? clipboard->text() : QString()));
    LabPaste->setText(QStringLiteral("読み取り %1 件　読み飛ばし %2 件")
                          .arg(pasted.Numbers.size())
                          .arg(pasted.Skipped));
    if (!pasted.Numbers.empty())
        CheckNumbers(pasted.Numbers);
}

void TRecordWindow::BtnSaveClick()
{
    if (!SaveCsv)
        BuildSaveDialog();
    // A kept dialog remembers a cancelled showing: give it the last saved name.
    SaveCsv->selectFile(CsvFileName.isEmpty() ? DefaultCsvName : CsvFileName);
    if (!DesktopRef.RunFileDialog(*SaveCsv))
        return;
    const QStringList files = SaveCsv->selectedFiles();
    if (files.isEmpty())
        return;
    const QString file = files.first();
    const TStoreFault fault =
        SaveCsvFile(std::filesystem::path(QFile::encodeName(file).toStdString()), Record.CsvText());
    if (fault == TStoreFault::None) {
        CsvFileName = file;
        return;
    }
    // Nothing was written: the old file, if any, is whole.
    DesktopRef.MessageBox(this,
                          QStringLiteral("確認の記録をファイル '%1' に保存できませんでした。\r\n").arg(file)
                              + FromCp932(StoreFaultText(fault)),
                          AppTitle, QMessageBox::Warning, QMessageBox::Ok);
}

void TRecordWindow::BtnClearClick()
{
    if (Record.Checks().empty())
        return;
    if (DesktopRef.MessageBox(this, QStringLiteral("確認の記録をすべて消去しますか？"), AppTitle,
                              QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Record.Clear();
    LabPaste->clear();
    ShowNewChecks();
    Cleared();
}

void TRecordWindow::CopySelectedLines()
{
    // In list order, whatever order they were selected in.
    QModelIndexList selected = RecordList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& line : selected)
        text += line.data().toString() + u'\n';
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
