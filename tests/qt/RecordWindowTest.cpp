// The record window on its own: pasted numbers, the lines and their colours,
// the summary, the CSV file, clearing, copying and closing.

#include "qt/RecordWindow.h"

#include "qt/Cp932Text.h"
#include "FormFixture.h"
#include "RecordingDesktop.h"
#include "store/Settings.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <dlfcn.h>

namespace {

// Backgrounds the list must give a winning line and a line whose entry is too short to decide. A
// miss must supply no background at all, so it has no constant here.
const QColor HitColour(0xAA, 0xFF, 0xFF);
const QColor PossibleColour(0xFF, 0xFF, 0xAA);

// A record window whose checks run against the 2004 numbers, as the main
// window gives them.
struct TRecordFixture {
    // The order of the members matters: Window is handed Desktop, Record and Main, so it is
    // declared after them and, as members are destroyed in reverse order, goes before them.
    TRecordingDesktop Desktop;
    TCheckRecord Record;
    TPrizeTable Table = TableOf2004(Default2004Numbers());
    std::vector<std::string> Checked;  // what the window asked to check, in order
    QWidget Main;
    // The two callbacks play the main window's part. The first notes each number asked for, checks
    // it into Record and then tells Window to show the new lines; the flag it is passed is
    // ignored. The second only counts and clears Record, so bringing the list and the summary up
    // to date after it is Window's own work. Clears is initialised after Window, so the second
    // callback must not run during construction.
    TRecordWindow Window{Desktop, Record,
                         [this](std::span<const TCardNumber> numbers, bool) {
                             for (const TCardNumber& number : numbers) {
                                 Checked.push_back(number.Digits);
                                 Record.Check(number, Table, CurrentRecordTime());
                             }
                             Window.ShowNewChecks();
                         },
                         [this] {
                             ++Clears;
                             Record.Clear();
                         },
                         &Main};
    int Clears = 0;  // how often the window cleared the record

    // A check made outside the window, like a number typed in the main window. It goes straight
    // into Record and leaves Checked alone, so Checked holds only what the window itself asked
    // for. The window must be told through ShowNewChecks to pick up the line.
    void Check(const std::string& entry)
    {
        Record.Check({entry}, Table, CurrentRecordTime());
        Window.ShowNewChecks();
    }
    // The clipboard must be filled before the click, because the button reads it. The click runs
    // the whole paste before it returns, so a test can look at the results on the next line.
    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        Window.BtnPaste->click();
    }
    int Rows() const { return Window.RecordList->model()->rowCount(); }
    QModelIndex Line(int row) const { return Window.RecordList->model()->index(row, 0); }
    // Only for lines that have a colour: a missing brush would convert to a default QBrush, whose
    // colour is black. A test for a miss must therefore ask the model whether the data is null.
    QColor Background(int row) const { return Line(row).data(Qt::BackgroundRole).value<QBrush>().color(); }
    QStringList Lines() const
    {
        QStringList lines;
        for (int row = 0; row < Rows(); ++row)
            lines << Line(row).data().toString();
        return lines;
    }
};

// A line without its time: "834131　１等 当せん".
QString WithoutTime(const QString& line)
{
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\u3000"));
    const auto match = time.match(line);
    return match.hasMatch() ? line.mid(match.capturedLength()) : QStringLiteral("(no time) ") + line;
}

QStringList WithoutTimes(const QStringList& lines)
{
    QStringList shown;
    for (const QString& line : lines)
        shown << WithoutTime(line);
    return shown;
}

// Stops the long command the window runs next, at its first look at its progress.
void StopTheNextLongCommand(TRecordWindow& window)
{
    // Must be called before the command is started. The timer is only queued here; it fires when
    // the running command first lets events through, and by then the progress dialog can be found
    // by its name. It fires once, so a later command runs to its end. If no dialog is up at that
    // moment, nothing is cancelled.
    QTimer::singleShot(0, &window, [&window] {
        if (auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("RecordProgress")))
            progress->cancel();
    });
}

// The cells of an .xlsx book's sheet as openpyxl reads them: "type:value" a
// cell, "|" between cells, one line a row.
QString XlsxCells(const QString& book)
{
    QProcess reader;
    // The data type before each value is what tells text from numbers and dates: a card number
    // stored as text reads "s:012345", while a number would have lost its zero. The path is an
    // argument of its own, so it needs no quoting.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():\n"
                                 "    print('|'.join(c.data_type + ':' + str(c.value) for c in row))\n"),
                  book});
    // A reader that does not start, takes more than a minute or fails gives its error text as the
    // result. The test's comparison then fails and prints the reason.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QStringLiteral("(not read) ") + QString::fromUtf8(reader.readAllStandardError());
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QString AccessibleText(QObject& object, QAccessible::Text kind)
{
    // An object without an interface gives a text of its own, so that it cannot be mistaken for an
    // empty name or description.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&object);
    return accessible ? accessible->text(kind) : QStringLiteral("(no interface)");
}

bool XlsxLibraryLoaded()
{
    // RTLD_NOLOAD only asks whether the library is already in the process and never brings it in,
    // so the question does not change the answer. A handle that does come back counts as one more
    // reference, which dlclose returns; without that the probe itself would keep the library
    // loaded.
    void* library = dlopen(TAVINKO_XLSXWRITER_SONAME, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. Each one builds its own window
// and record, so they can be moved freely, except for the first, which depends on the state of the
// whole process.
class TRecordWindowTest : public QObject {
    Q_OBJECT

private slots:
    // First: it needs a process in which no book was written yet.
    void XlsxLibraryComesWithTheFirstXlsxSave();
    void PasteOfAMixedTextChecksEachNumber();
    void APastesCountsGoWhenOtherLinesCome();
    void PasteOfNoNumberChecksNothing();
    void PasteOfTenMegabytesCountsWhatItSkips();
    void NewChecksFollowLiveAndStayInView();
    void CsvIsWrittenThroughTheSaveDialog();
    void FailingXlsxSaveWarnsAsTheCsvDoes();
    void FailingCsvSaveWarnsAndWritesNothing();
    void AFailedSaveClosesItsProgressBeforeTheMessage();
    void ClearAsksFirst();
    void CtrlCCopiesTheSelectedLinesInListOrder();
    void ClosingHidesAndKeepsTheRecord();
    void ListAndSummaryHaveAccessibleNames();
    void ComesUpBesideTheMainWindow();
    void NarrowedItStacksItsButtons();
    void NarrowedItWrapsTheWholeSummary();
    void ShowingBringsItBackFromMinimised();
    void PasteNamesTheFirstSkippedPartsAsPlainText();
    void NamesAndNotesFromAFileShowAsPlainText();
    void XlsxIsWrittenThroughItsOwnDialog();
    void EnterOnTheClearQuestionKeepsTheRecord();
    void IsAWindowToAccessibility();
    void AStoppedPasteKeepsTheCardsCheckedSoFar();
    void AStoppedExportWritesNothing();
    void CopyOfEveryLineOfALongRecord();
    void ImagesButtonAndDroppedImagesGoToTheReader();
};

void TRecordWindowTest::XlsxLibraryComesWithTheFirstXlsxSave()
{
    TRecordFixture f;
    f.Check("012345");
    QVERIFY(f.Window.BtnSaveXlsx->isEnabled());
    // The button is already enabled while the library is absent, so enabling it must not load the
    // library. Only the save below may do that.
    QVERIFY(!XlsxLibraryLoaded());
    QTemporaryDir folder;
    // File dialogs are answered from this queue, so the answer has to be there before the click.
    f.Desktop.FileAnswers.push_back(folder.filePath(QStringLiteral("record.xlsx")));

    f.Window.BtnSaveXlsx->click();

    QVERIFY(f.Desktop.Messages.isEmpty());
    QVERIFY(XlsxLibraryLoaded());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("record.xlsx"))).size() > 0);
}

// The paste's counts speak of the paste: a typed number or cards read from
// images after it take them away; another view of the same lines keeps them.
void TRecordWindowTest::APastesCountsGoWhenOtherLinesCome()
{
    TRecordFixture f;
    f.Paste(QStringLiteral("411 43 abc"));
    const QString counts = QStringLiteral("読み取り 2 件　読み飛ばし 1 件");
    QCOMPARE(f.Window.LabPaste->text(), counts);
    // No line was added since the paste, so this call must leave the counts alone. The window has
    // to tell a mere refresh from new lines.
    f.Window.ShowNewChecks();
    QCOMPARE(f.Window.LabPaste->text(), counts);

    f.Check("834131");
    QCOMPARE(f.Window.LabPaste->text(), QString());

    f.Paste(QStringLiteral("5037 x"));
    QVERIFY(!f.Window.LabPaste->text().isEmpty());
    // A card as the image reader records it, with its result and the picture it came from. It goes
    // past both the paste and the check callback, and the window learns of it only from
    // ShowNewChecks.
    f.Record.Add({"07"}, f.Table, CheckPrizeTable({"07"}, f.Table), CurrentRecordTime(), "/tmp/scan.png");
    f.Window.ShowNewChecks();
    QCOMPARE(f.Window.LabPaste->text(), QString());
    // The skipped "x" had brought this label up; it has to go together with the counts.
    QVERIFY(f.Window.LabSkipped->isHidden());
}

void TRecordWindowTest::PasteOfAMixedTextChecksEachNumber()
{
    TRecordFixture f;
    // The separators are a line end, a comma, spaces and a tab. "abc" is no number and "1234567"
    // has one digit too many, which makes the two skipped parts; the full-width ７ is read as a
    // plain "7".
    f.Paste(QStringLiteral("834131\r\n43, abc 1234567\t７\n"));

    QCOMPARE(f.Checked, (std::vector<std::string>{"834131", "43", "7"}));
    QCOMPARE(f.Window.LabPaste->text(), QStringLiteral("読み取り 3 件　読み飛ばし 2 件"));
    QCOMPARE(WithoutTimes(f.Lines()), QStringList({QStringLiteral("834131　１等 当せん"),
                                                   QStringLiteral("43　５等 当せん"),
                                                   QStringLiteral("7　３等 当せんの可能性あり")}));
    QCOMPARE(f.Background(0), HitColour);
    QCOMPARE(f.Background(1), HitColour);
    QCOMPARE(f.Background(2), PossibleColour);
    // The possible win counts as a checked card but not as a winning one: three cards, of which
    // 834131 and 43 won.
    const QString summary = QStringLiteral("確認 3 枚　当せん 2 枚（１等 1・５等 1）");
    QCOMPARE(f.Window.LabSummary->text(), summary);
    QCOMPARE(AccessibleText(*f.Window.LabSummary, QAccessible::Description), summary);

    // A miss has no colour of its own.
    f.Paste(QStringLiteral("99"));
    QCOMPARE(WithoutTime(f.Lines().last()), QStringLiteral("99　はずれ"));
    QVERIFY(f.Line(3).data(Qt::BackgroundRole).isNull());
    QCOMPARE(f.Window.LabSummary->text(), QStringLiteral("確認 4 枚　当せん 2 枚（１等 1・５等 1）"));
}

void TRecordWindowTest::PasteOfNoNumberChecksNothing()
{
    TRecordFixture f;
    // Four parts between the spaces, none of them a number of up to six digits. The two control
    // characters stand together and count as one skipped part.
    f.Paste(QStringLiteral("番号 abc 1234567 \x01\x02"));
    QVERIFY(f.Checked.empty());
    QCOMPARE(f.Window.LabPaste->text(), QStringLiteral("読み取り 0 件　読み飛ばし 4 件"));
    QCOMPARE(f.Rows(), 0);
    QCOMPARE(f.Window.LabSummary->text(), QStringLiteral("確認 0 枚　当せん 0 枚"));
}

void TRecordWindowTest::PasteOfTenMegabytesCountsWhatItSkips()
{
    TRecordFixture f;
    QString text;
    // Seven digits and a line end are 8 characters, so 10,485,760 characters make 1,310,720 lines,
    // each one digit too long.
    for (int i = 0; i < (10 << 20) / 8; ++i)
        text += QStringLiteral("1234567\n");
    f.Paste(text + QStringLiteral("\x7F\x01 x 43"));
    // The two added to the line count are the pair of control characters and the "x", so 1,310,722
    // parts are skipped and only 43 is read.
    QCOMPARE(f.Window.LabPaste->text(),
             QStringLiteral("読み取り 1 件　読み飛ばし %1 件").arg((10 << 20) / 8 + 2));
    QCOMPARE(f.Checked, std::vector<std::string>{"43"});
}

void TRecordWindowTest::NewChecksFollowLiveAndStayInView()
{
    TRecordFixture f;
    // Shown before the checks are made, as the position of a line in the view means something only
    // once the list has been laid out.
    f.Window.ShowBeside(f.Main);
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    for (int i = 0; i < 200; ++i)
        f.Check(std::to_string(100 + i));
    // Lets pending layout and scrolling happen before the position of the last line is measured.
    QCoreApplication::processEvents();
    QCOMPARE(f.Rows(), 200);
    QCOMPARE(WithoutTime(f.Lines().last()), QStringLiteral("299　はずれ"));
    const QRect last = f.Window.RecordList->visualRect(f.Line(199));
    // Scrolled down to it (a narrowed window may cut the line at the right).
    const QRect view = f.Window.RecordList->viewport()->rect();
    QVERIFY(last.top() >= view.top() && last.bottom() <= view.bottom());
    // The empty entry adds no line.
    f.Check("");
    QCOMPARE(f.Rows(), 200);
}

void TRecordWindowTest::CsvIsWrittenThroughTheSaveDialog()
{
    TRecordFixture f;
    f.Check("834131");
    f.Check("7");
    QTemporaryDir folder;
    QTemporaryDir documents;
    // Keeps the test away from the user's real documents folder and makes the first offered name
    // predictable.
    f.Window.SetDocumentsFolder(documents.path());
    // The answer has no extension. The file is looked for as record.csv below, so the save has to
    // add it.
    f.Desktop.FileAnswers.push_back(folder.filePath(QStringLiteral("record")));

    f.Window.BtnSave->click();

    QVERIFY(f.Desktop.Messages.isEmpty());
    // The first save starts in the documents folder, not wherever a dialog was last.
    QCOMPARE(f.Desktop.FileDialogStartNames.value(0), QDir(documents.path()).filePath(QStringLiteral("確認の記録.csv")));
    QFile file(folder.filePath(QStringLiteral("record.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark, by which a spreadsheet can tell the
    // encoding. Its three bytes are cut off before the text is compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Anchored at both ends, so an extra or missing line fails too. The file gives the full date
    // of each check, while the list shows only the time of day.
    static const QRegularExpression csv(QStringLiteral(
        "^番号,結果,時刻\r\n"
        "834131,１等 当せん,(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\r\n"
        "7,３等 当せんの可能性あり,(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\r\n$"));
    const auto match = csv.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // The time of the check itself.
    const auto time = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(qAbs(time.secsTo(QDateTime::currentDateTime())) < 60);

    // The next save offers the file just written.
    f.Window.BtnSave->click();
    // Only the offered name matters for this second save. value() gives an empty string if no
    // second dialog came up, so the comparison fails instead of reading past the end of the list.
    QCOMPARE(f.Desktop.FileDialogStartNames.value(1), folder.filePath(QStringLiteral("record.csv")));
}

void TRecordWindowTest::FailingCsvSaveWarnsAndWritesNothing()
{
    TRecordFixture f;
    f.Check("43");
    QTemporaryDir folder;
    const QString gone = folder.filePath(QStringLiteral("gone/record.csv"));
    f.Desktop.FileAnswers.push_back(gone);

    f.Window.BtnSave->click();

    QCOMPARE(f.Desktop.Messages.size(), 1);
    const TRecordedMessage& warning = f.Desktop.Messages[0];
    QCOMPARE(warning.Icon, QMessageBox::Warning);
    QCOMPARE(warning.Owner, &f.Window);
    QCOMPARE(warning.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(warning.Text, QStringLiteral("確認の記録をファイル '%1' に保存できませんでした。\r\n"
                                          "保存先のフォルダがありません。")
                               .arg(gone));
    // Hidden entries are listed as well, so a temporary file left behind by the failed save would
    // show up here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    QCOMPARE(f.Record.Checks().size(), std::size_t{1});
}

// The save's progress is gone before its failure is said, so that it never
// stands over the message ("…保存しています… 100%" on top of the box).
void TRecordWindowTest::AFailedSaveClosesItsProgressBeforeTheMessage()
{
    TRecordFixture f;
    f.Check("43");
    QTemporaryDir folder;
    // Minus one means that no message came up at all, and zero that one came up with no progress
    // dialog left. Only zero passes, so a save that fails silently is caught as well.
    int progressAtMessage = -1;
    f.Desktop.WhileMessage = [&] {
        progressAtMessage = static_cast<int>(f.Window.findChildren<QProgressDialog*>(QStringLiteral("RecordProgress")).size());
    };
    for (QPushButton* button : {f.Window.BtnSave, f.Window.BtnSaveXlsx}) {
        // Set back for each format; otherwise the zero from the CSV round could let the Excel
        // round pass.
        progressAtMessage = -1;
        f.Desktop.FileAnswers.push_back(folder.filePath(QStringLiteral("gone/record")));
        button->click();
        QCOMPARE(progressAtMessage, 0);
    }
    QCOMPARE(f.Desktop.Messages.size(), 2);
}

void TRecordWindowTest::FailingXlsxSaveWarnsAsTheCsvDoes()
{
    TRecordFixture f;
    f.Check("43");
    QTemporaryDir folder;
    const QString taken = folder.filePath(QStringLiteral("record.xlsx"));
    QVERIFY(QDir().mkdir(taken));  // a folder of the name
    f.Desktop.FileAnswers.push_back(taken);

    f.Window.BtnSaveXlsx->click();

    QCOMPARE(f.Desktop.Messages.size(), 1);
    QCOMPARE(f.Desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(f.Desktop.Messages[0].Text, QStringLiteral("確認の記録をファイル '%1' に保存できませんでした。\r\n"
                                                        "その名前のものはファイルではありません（フォルダなど）。")
                                             .arg(taken));
    // The folder that was in the way is still the only entry, so the failed save neither replaced
    // it nor left a temporary file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("record.xlsx")});
    QVERIFY(QFileInfo(taken).isDir());
}

void TRecordWindowTest::ClearAsksFirst()
{
    TRecordFixture f;
    f.Paste(QStringLiteral("834131 43"));
    // The answers are used up in order: the first click gets No and must change nothing, the
    // second gets Yes.
    f.Desktop.Answers = {QMessageBox::No, QMessageBox::Yes};

    f.Window.BtnClear->click();
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QCOMPARE(f.Desktop.Messages[0].Text, QStringLiteral("確認の記録をすべて消去しますか？"));
    QCOMPARE(f.Desktop.Messages[0].Icon, QMessageBox::Question);
    QCOMPARE(f.Desktop.Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(f.Desktop.Messages[0].DefaultButton, QMessageBox::No);
    QCOMPARE(f.Rows(), 2);
    QCOMPARE(f.Record.Checks().size(), std::size_t{2});
    QCOMPARE(f.Clears, 0);

    f.Window.BtnClear->click();
    // The clearing went through the callback, which is how the main window hears of it and can
    // drop what it shows of the last check.
    QCOMPARE(f.Clears, 1);
    QCOMPARE(f.Rows(), 0);
    QVERIFY(f.Record.Checks().empty());
    QCOMPARE(f.Window.LabSummary->text(), QStringLiteral("確認 0 枚　当せん 0 枚"));
    QCOMPARE(f.Window.LabPaste->text(), QString());

    // Nothing to lose: no question.
    f.Window.BtnClear->click();
    // Still two messages from the two earlier clicks: an empty record is not asked about.
    QCOMPARE(f.Desktop.Messages.size(), 2);
    // The list starts again from the first check.
    f.Check("7");
    // The window must also forget how many lines it had shown. If it still counted the two old
    // ones, this first new check would not appear.
    QCOMPARE(WithoutTimes(f.Lines()), QStringList{QStringLiteral("7　３等 当せんの可能性あり")});
}

void TRecordWindowTest::CtrlCCopiesTheSelectedLinesInListOrder()
{
    TRecordFixture f;
    f.Paste(QStringLiteral("834131 43 7"));
    f.Window.ShowBeside(f.Main);
    f.Window.activateWindow();  // as a click into it does
    QVERIFY(QTest::qWaitForWindowActive(&f.Window));
    f.Window.RecordList->setFocus();
    QItemSelectionModel& selection = *f.Window.RecordList->selectionModel();
    // Selected from the bottom up on purpose: the copy has to follow the order of the list, not
    // that of the selection.
    selection.select(f.Line(2), QItemSelectionModel::Select);
    selection.select(f.Line(0), QItemSelectionModel::Select);
    // The paste above left its own text in the clipboard; emptied, it can only hold what the copy
    // puts there.
    QGuiApplication::clipboard()->clear();

    QTest::keyClick(f.Window.RecordList, Qt::Key_C, Qt::ControlModifier);

    // The lines shown, their columns apart by tabs for a spreadsheet's paste.
    QStringList lines = f.Lines();
    lines.replaceInStrings(QStringLiteral("\u3000"), QStringLiteral("\t"));
    // Every copied line ends in a line feed, the last one too, and the unselected middle line is
    // left out.
    QCOMPARE(QGuiApplication::clipboard()->text(), lines[0] + u'\n' + lines[2] + u'\n');
}

void TRecordWindowTest::ClosingHidesAndKeepsTheRecord()
{
    TRecordFixture f;
    f.Check("43");
    f.Window.ShowBeside(f.Main);
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    // Turns null if closing deletes the window. The window has to survive its closing, as its
    // owner goes on using it.
    QPointer<TRecordWindow> window(&f.Window);

    QVERIFY(f.Window.close());

    QVERIFY(window);
    QVERIFY(!f.Window.isVisible());
    // A check made while the window is hidden must be in the list at the next showing, so the
    // count below is two.
    f.Check("7");
    f.Window.ShowBeside(f.Main);
    QCOMPARE(f.Rows(), 2);
}

void TRecordWindowTest::ListAndSummaryHaveAccessibleNames()
{
    TRecordFixture f;
    QCOMPARE(AccessibleText(*f.Window.RecordList, QAccessible::Name), QStringLiteral("確認の記録"));
    QCOMPARE(AccessibleText(*f.Window.LabSummary, QAccessible::Name), QStringLiteral("集計"));
    QCOMPARE(f.Window.windowTitle(), QStringLiteral("確認の記録"));
}

void TRecordWindowTest::ComesUpBesideTheMainWindow()
{
    TRecordFixture f;
    f.Main.setGeometry(100, 100, 200, 150);
    f.Main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.Main));
    const QRect main = f.Main.frameGeometry();

    f.Window.ShowBeside(f.Main);

    // Both sides are measured with the frame, as pos() is the frame's corner. The sum is used
    // because QRect::right() is one less than left plus width: for a frame at 100 with a width of
    // 200 the neighbour starts at 300, while right() says 299.
    QCOMPARE(f.Window.pos(), QPoint(main.left() + main.width(), main.top()));
    QVERIFY(f.Window.isVisible());
    QVERIFY(!f.Window.isModal());
}

void TRecordWindowTest::NarrowedItStacksItsButtons()
{
    TRecordFixture f;
    f.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    const QList<QPushButton*> buttons{f.Window.BtnPaste, f.Window.BtnSave, f.Window.BtnClear};
    // As it comes up: side by side.
    QCOMPARE(f.Window.BtnSave->y(), f.Window.BtnPaste->y());
    QVERIFY(f.Window.BtnSave->x() > f.Window.BtnPaste->x());

    // As narrow as it goes: one above the other, each whole and inside the window.
    QVERIFY(f.Window.minimumWidth() < f.Window.width() / 2);
    f.Window.resize(f.Window.minimumWidth(), f.Window.height());
    // Resizing and the new layout arrive through events, so these checks wait for them instead of
    // reading the sizes at once.
    QTRY_COMPARE(f.Window.width(), f.Window.minimumWidth());
    QTRY_VERIFY(f.Window.BtnSave->y() > f.Window.BtnPaste->y());
    QVERIFY(f.Window.BtnClear->y() > f.Window.BtnSave->y());
    for (const QPushButton* button : buttons) {
        // A button narrower than its size hint would cut its label, and one reaching past the
        // window's edge could not be clicked as a whole.
        QVERIFY(button->width() >= button->sizeHint().width());
        QVERIFY(f.Window.rect().contains(button->geometry()));
    }
    QVERIFY(f.Window.RecordList->height() > 0);

    // Wide again: side by side again.
    f.Window.resize(f.Window.minimumWidth() * 3, f.Window.height());
    QTRY_COMPARE(f.Window.BtnSave->y(), f.Window.BtnPaste->y());
}

void TRecordWindowTest::NarrowedItWrapsTheWholeSummary()
{
    TRecordFixture f;
    // One card of every 2004 prize: the longest summary of that table.
    for (const char* entry : {"834131", "124826", "004332", "000411", "10"})
        f.Check(entry);
    // Makes sure the summary really runs to the last prize before its room is measured; a shorter
    // text would prove little.
    QVERIFY(f.Window.LabSummary->text().endsWith(QStringLiteral("５等 1）")));
    f.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    f.Window.resize(f.Window.minimumWidth(), f.Window.height());
    QTRY_COMPARE(f.Window.width(), f.Window.minimumWidth());

    const QLabel& summary = *f.Window.LabSummary;
    const QRect room = summary.contentsRect();
    // Measures the text in the label's own font, wrapped at the width the label has. If the lines
    // need more height than the label was given, the last ones would be cut off.
    const QRect needed = summary.fontMetrics().boundingRect(room, Qt::TextWordWrap, summary.text());
    QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height())));
}

void TRecordWindowTest::ShowingBringsItBackFromMinimised()
{
    TRecordFixture f;
    f.Main.show();
    f.Window.ShowBeside(f.Main);
    f.Window.showMinimized();
    QTRY_VERIFY(f.Window.isMinimized());
    f.Window.ShowBeside(f.Main);
    QTRY_VERIFY(!f.Window.isMinimized());
    QVERIFY(f.Window.isVisible());
}

void TRecordWindowTest::PasteNamesTheFirstSkippedPartsAsPlainText()
{
    TRecordFixture f;
    // The marks 、・， separate parts just as spaces do. A part counts as a whole: digits inside
    // "12番455756" or "45-5756" are not picked out, as they might not be the number meant. That
    // leaves two numbers and four skipped parts.
    f.Paste(QStringLiteral("12番455756、45-5756・<b>x</b> 834131，abcdefghijklmnopqrstuvwxyz 43"));

    QCOMPARE(f.Checked, (std::vector<std::string>{"834131", "43"}));
    QCOMPARE(f.Window.LabPaste->text(), QStringLiteral("読み取り 2 件　読み飛ばし 4 件"));
    // Only the first three skipped parts are named; the fourth, the long run of letters, is just
    // counted.
    QCOMPARE(f.Window.LabSkipped->text(),
             QStringLiteral("読み飛ばし: 「12番455756」「45-5756」「<b>x</b>」 ほか 1 件"));
    // A QLabel left to itself guesses the format and would show "<b>x</b>" as a bold x. Pasted
    // text must appear exactly as it was.
    QCOMPARE(f.Window.LabSkipped->textFormat(), Qt::PlainText);
    QVERIFY(!f.Window.LabSkipped->isHidden());
    // The next paste without skips says nothing of the last one's.
    f.Paste(QStringLiteral("7"));
    QCOMPARE(f.Window.LabSkipped->text(), QString());
    QVERIFY(f.Window.LabSkipped->isHidden());
    QCOMPARE(f.Window.LabPaste->textFormat(), Qt::PlainText);
}

void TRecordWindowTest::NamesAndNotesFromAFileShowAsPlainText()
{
    TRecordFixture f;
    // Checks read Table at the time they are made, so replacing it here is enough. The table keeps
    // its names and notes in CP932, hence the conversions. The second and third prize share the
    // number 5037, so that one card can win both.
    f.Table = {{{ToCp932Lossy(u"<h1>BIG</h1>"), 6, {"455756"}, ""},
               {ToCp932Lossy(u"２等"), 4, {"5037"}, ""},
               {ToCp932Lossy(u"特別賞"), 4, {"5037"}, ToCp932Lossy(u"寄附金付のみ")}}};
    f.Check("455756");
    f.Check("105037");

    QCOMPARE(WithoutTimes(f.Lines()), QStringList({QStringLiteral("455756　<h1>BIG</h1> 当せん"),
                                                   QStringLiteral("105037　２等・特別賞※（寄附金付のみ） 当せん")}));
    // 105037 ends in 5037 and wins two prizes, so the counts in brackets add up to three although
    // only two cards won.
    QCOMPARE(f.Window.LabSummary->text(),
             QStringLiteral("確認 2 枚　当せん 2 枚（<h1>BIG</h1> 1・２等 1・特別賞 1）"));
    QCOMPARE(f.Window.LabSummary->textFormat(), Qt::PlainText);
}

void TRecordWindowTest::XlsxIsWrittenThroughItsOwnDialog()
{
    TRecordFixture f;
    QVERIFY(f.Window.BtnSaveXlsx->isEnabled());
    QCOMPARE(f.Window.BtnSaveXlsx->text(), QStringLiteral("Excel 形式で保存(&X)..."));
    // Entries with leading zeros, which a spreadsheet cell would lose if the number were stored as
    // a number.
    f.Check("012345");
    f.Check("000043");
    QTemporaryDir folder;
    f.Desktop.FileAnswers.push_back(folder.filePath(QStringLiteral("record")));

    f.Window.BtnSaveXlsx->click();

    QVERIFY(f.Desktop.Messages.isEmpty());
    QCOMPARE(QFileInfo(f.Desktop.FileDialogStartNames.value(0)).fileName(), QStringLiteral("確認の記録.xlsx"));
    const QString cells = XlsxCells(folder.filePath(QStringLiteral("record.xlsx")));
    // Numbers and results must be text cells, and the time a real date cell that a spreadsheet can
    // sort and calculate with.
    static const QRegularExpression book(QStringLiteral(
        "^s:番号\\|s:結果\\|s:時刻\n"
        "s:012345\\|s:はずれ\\|d:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n"
        "s:000043\\|s:５等 当せん\\|d:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n$"));
    QVERIFY2(book.match(cells).hasMatch(), qPrintable(cells));

    // Each format remembers its own file.
    f.Window.BtnSaveXlsx->click();
    QCOMPARE(f.Desktop.FileDialogStartNames.value(1), folder.filePath(QStringLiteral("record.xlsx")));
    f.Window.BtnSave->click();
    // The CSV dialog still offers its default name, untouched by the two Excel dialogs before it.
    QCOMPARE(QFileInfo(f.Desktop.FileDialogStartNames.value(2)).fileName(), QStringLiteral("確認の記録.csv"));
}

void TRecordWindowTest::EnterOnTheClearQuestionKeepsTheRecord()
{
    // The real box: Enter gives its default answer.
    TSystemDesktop desktop;
    TCheckRecord record;
    TPrizeTable table = TableOf2004(Default2004Numbers());
    record.Check({"43"}, table, CurrentRecordTime());
    TRecordWindow window(desktop, record, [](std::span<const TCardNumber>, bool) {}, [] {}, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString asked;
    // Has to be arranged before the click, because the click does not return until the box has
    // been answered. The text noted in asked shows afterwards that the box really came up.
    AnswerWhenUp<QMessageBox>(window, [&](QMessageBox& box) {
        asked = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });

    window.BtnClear->click();

    QCOMPARE(asked, QStringLiteral("確認の記録をすべて消去しますか？"));
    QCOMPARE(record.Checks().size(), std::size_t{1});
}

void TRecordWindowTest::IsAWindowToAccessibility()
{
    TRecordFixture f;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.Window);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("確認の記録"));
    // Its list and summary keep their own names and roles.
    QCOMPARE(AccessibleText(*f.Window.LabSummary, QAccessible::Name), QStringLiteral("集計"));
}

void TRecordWindowTest::AStoppedPasteKeepsTheCardsCheckedSoFar()
{
    TRecordFixture f;
    QString text;
    // The numbers 0 to 49999 in order, each one once, so the position of a number in the paste is
    // also its value.
    for (int i = 0; i < 50000; ++i)
        text += QString::number(i % 1000000) + u'\n';
    StopTheNextLongCommand(f.Window);

    f.Paste(text);

    // Checked part by part; the parts done stay in the record.
    const std::size_t checked = f.Checked.size();
    QVERIFY(checked > 0 && checked < 50000);
    QCOMPARE(f.Record.Checks().size(), checked);
    // After n checks the last number must be n - 1: the cards were checked in order and none was
    // left out before the stop.
    QCOMPARE(f.Checked.back(), std::to_string(checked - 1));
    QCOMPARE(f.Rows(), static_cast<int>(checked));
    // The first line counts everything read from the text, the second divides the same 50000 into
    // checked and unchecked cards.
    QCOMPARE(f.Window.LabPaste->text(),
             QStringLiteral("読み取り 50000 件　読み飛ばし 0 件\n貼り付けの確認を中止しました。%1 件を確認し、残りの %2 件は確認していません。")
                 .arg(checked)
                 .arg(50000 - checked));
    // Not stopped, the whole paste is checked; 43 was among the first part's, so it is a repeat.
    f.Paste(QStringLiteral("834131 43"));
    // The repeated 43 is reported but still gets a line of its own, so both numbers are added.
    QCOMPARE(f.Record.Checks().size(), checked + 2);
    QCOMPARE(f.Window.LabPaste->text(), QStringLiteral("読み取り 2 件　読み飛ばし 0 件\n二重 1 件: 43"));
}

void TRecordWindowTest::AStoppedExportWritesNothing()
{
    TRecordFixture f;
    for (int i = 0; i < 30000; ++i)
        f.Record.Check({std::to_string(i)}, f.Table, CurrentRecordTime());
    // One refresh for all 30000 lines, as refreshing after each check would only make the test
    // slower.
    f.Window.ShowNewChecks();
    QTemporaryDir folder;
    for (QPushButton* button : {f.Window.BtnSave, f.Window.BtnSaveXlsx}) {
        const QString file = folder.filePath(button == f.Window.BtnSave ? QStringLiteral("r.csv") : QStringLiteral("r.xlsx"));
        f.Desktop.FileAnswers.push_back(file);
        StopTheNextLongCommand(f.Window);
        button->click();
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    }
    // A stop is the user's own wish and not a failure, so no warning may follow it.
    QVERIFY(f.Desktop.Messages.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

void TRecordWindowTest::CopyOfEveryLineOfALongRecord()
{
    TRecordFixture f;
    for (int i = 0; i < 20000; ++i)
        f.Record.Check({std::to_string(i)}, f.Table, CurrentRecordTime());
    f.Window.ShowNewChecks();
    f.Window.RecordList->selectAll();
    // A second range over the first: each line is copied once.
    f.Window.RecordList->selectionModel()->select(QItemSelection(f.Line(5), f.Line(10)),
                                                  QItemSelectionModel::Select);
    QGuiApplication::clipboard()->clear();

    // Called directly, so the window needs neither to be shown nor to have the keyboard, unlike in
    // the test of Ctrl+C.
    f.Window.CopySelectedLines();

    QCOMPARE(QGuiApplication::clipboard()->text(), f.Lines().join(u'\n').replace(u'\u3000', u'\t') + u'\n');
}

// The images command is off until the window is given a reader; then the
// button asks for files, and dropped local files go to it as they are.
void TRecordWindowTest::ImagesButtonAndDroppedImagesGoToTheReader()
{
    TRecordFixture f;
    QVERIFY(!f.Window.BtnImages->isEnabled());
    QCOMPARE(f.Window.BtnImages->text(), QStringLiteral("画像から読み取り(&I)..."));
    QList<QStringList> asked;
    // Notes the list of files from each call, in order, so the button and the drop can be told
    // apart at the end.
    f.Window.SetReadImages([&](const QStringList& files) { asked << files; });
    QVERIFY(f.Window.BtnImages->isEnabled());
    QTest::mouseClick(f.Window.BtnImages, Qt::LeftButton);
    QMimeData data;
    // One local file, with a space and Japanese letters in its name, and one web address. Only the
    // first is a file the reader can open.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/カード 1.jpg")), QUrl(QStringLiteral("https://example.jp/b.jpg"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.Window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.Window, &drop);
    // The button passes an empty list, which leaves the choice of files to the reader. The drop
    // passes the local path, decoded, and leaves the web address out.
    QCOMPARE(asked, (QList<QStringList>{{}, {QStringLiteral("/tmp/カード 1.jpg")}}));
}

// Creates the QApplication that the widgets and the clipboard need and runs the slots. The include
// after it is required because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TRecordWindowTest)
#include "RecordWindowTest.moc"
