#include "RecordWindow.h"

#include "Cp932Text.h"
#include "CsvFile.h"
#include "Desktop.h"
#include "Placement.h"
#include "Unit1.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>

namespace {

QColor RgbOf(TColor colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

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

TRecordTime CurrentRecordTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

TRecordWindow::TRecordWindow(TDesktop& desktop, TCheckRecord& record, TCheckNumbers checkNumbers,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), DesktopRef(desktop), Record(record), CheckNumbers(std::move(checkNumbers))
{
    setObjectName(QStringLiteral("RecordWindow"));
    setWindowTitle(QStringLiteral("確認の記録"));
    resize(320, 360);

    LabSummary = new QLabel(this);
    LabSummary->setObjectName(QStringLiteral("LabSummary"));
    LabSummary->setAccessibleName(QStringLiteral("集計"));

    RecordList = new QListWidget(this);
    RecordList->setObjectName(QStringLiteral("RecordList"));
    RecordList->setAccessibleName(QStringLiteral("確認の記録"));
    RecordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RecordList->setUniformItemSizes(true);  // ten thousand lines lay out at once
    auto* copy = new QAction(RecordList);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    RecordList->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { CopySelectedLines(); });

    LabPaste = new QLabel(this);
    LabPaste->setObjectName(QStringLiteral("LabPaste"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(LabSummary);
    column->addWidget(RecordList, 1);
    column->addWidget(LabPaste);
    BuildButtons();
    ShowNewChecks();
}

void TRecordWindow::BuildButtons()
{
    auto* row = new QHBoxLayout;
    for (const TButtonRow& button : Buttons) {
        auto* widget = new QPushButton(QString::fromUtf8(button.Caption), this);
        widget->setObjectName(QString::fromLatin1(button.Name));
        connect(widget, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
        row->addWidget(widget);
        this->*button.Member = widget;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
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
    const std::vector<TRecordedCheck>& checks = Record.Checks();
    // The record may have been cleared and filled again since.
    if (static_cast<std::size_t>(RecordList->count()) > checks.size())
        RecordList->clear();
    const QColor hit = RgbOf(MarkColour(smHit));
    const QColor possible = RgbOf(MarkColour(smPossible));
    for (auto i = static_cast<std::size_t>(RecordList->count()); i < checks.size(); ++i) {
        auto* item = new QListWidgetItem(FromCp932(RecordLine(checks[i])));
        if (checks[i].Outcome != TCheckOutcome::Miss) {
            item->setBackground(checks[i].Outcome == TCheckOutcome::Won ? hit : possible);
            item->setForeground(Qt::black);
        }
        RecordList->addItem(item);
    }
    RecordList->scrollToBottom();
    ShowSummary();
}

void TRecordWindow::ShowSummary()
{
    const QString summary = FromCp932(Record.Summary());
    LabSummary->setText(summary);
    LabSummary->setAccessibleDescription(summary);
}

void TRecordWindow::ShowBeside(const QWidget& window)
{
    if (!Placed) {
        Placed = true;
        layout()->activate();  // the size it will show with
        if (const QScreen* screen = window.screen()) {
            const QRect area = screen->availableGeometry();
            const QRect main = window.frameGeometry();
            // Before its first showing the window's frame is unknown: its size will do.
            const TPoint place = BesideWindow({main.left(), main.top(), main.left() + main.width(),
                                               main.top() + main.height()},
                                              width(), height(),
                                              {area.left(), area.top(), area.left() + area.width(),
                                               area.top() + area.height()});
            move(place.X, place.Y);
        }
    }
    show();
    raise();
    activateWindow();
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
    if (SaveCsvFile(std::filesystem::path(QFile::encodeName(file).toStdString()), Record.CsvText())) {
        CsvFileName = file;
        return;
    }
    // Nothing was written: the old file, if any, is whole.
    DesktopRef.MessageBox(this,
                          QStringLiteral("確認の記録をファイル '%1' に保存できませんでした。\r\n"
                                         "フォルダに書き込めるか、ディスクに空きがあるかを確かめてください。")
                              .arg(file),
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
    RecordList->clear();
    LabPaste->clear();
    ShowSummary();
}

void TRecordWindow::CopySelectedLines()
{
    // In list order, whatever order they were selected in.
    QString text;
    for (int row = 0; row < RecordList->count(); ++row)
        if (const QListWidgetItem* item = RecordList->item(row); item->isSelected())
            text += item->text() + u'\n';
    if (text.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
