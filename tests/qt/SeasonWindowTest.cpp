// The season's record through the real main window and its record window:
// kept across a kill, deleted lines brought back with Ctrl+Z, 記録を消去
// undone, and the notes of a record that another instance holds.

#include "FormFixture.h"
#include "qt/RecordWindow.h"
#include "store/SeasonStore.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <cstdlib>

namespace {

// Set only in the child's environment. main looks for it to choose between the child's part and
// the tests, so one executable serves as both.
constexpr const char* ProbeFolder = "TAVINKO_KILL_PROBE_FOLDER";

// Opens the window through the menu action, as a user would. A missing window ends the run with
// qFatal because QVERIFY returns without a value, and this function has to return a reference.
TRecordWindow& OpenRecord(TForm1& form)
{
    form.mmmRecord->trigger();
    if (!form.RecordWindow)
        qFatal("the record window did not come up");
    return *form.RecordWindow;
}

// Reads the rows through the list's model, so a filter or sort order shows in the result. Each row
// is cut at its first ideographic space, which drops the time that would differ between runs. The
// ordinary space inside "１等 当せん" is no separator and stays.
QStringList Lines(const TRecordWindow& window)
{
    QStringList lines;
    const QAbstractItemModel& model = *window.RecordList->model();
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.index(row, 0).data().toString().section(QChar(0x3000), 1);  // without the time
    return lines;
}

// Return enters the number; the digits alone only fill the field.
void Type(TForm1& form, const QString& number)
{
    QTest::keyClicks(form.Edit, number);
    QTest::keyClick(form.Edit, Qt::Key_Return);
}

// The child's part of the kill test: the window on the folder, one check
// typed, then killed as a power cut or a task manager would.
[[noreturn]] void RunKilledProgram(const QString& folder)
{
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, {folder, folder + QStringLiteral("/user-data")});
    Type(*form, QStringLiteral("834131"));
    // SIGKILL cannot be caught and runs no destructors, so nothing can be saved on the way out.
    // What the parent finds later was written while Type ran.
    std::raise(SIGKILL);
    // raise is declared as a function that returns, so abort keeps the [[noreturn]] promise on
    // every path.
    std::abort();
}

}  // namespace

// Each test makes its own TProgramFolder, so no record passes from one test to the next. The form
// is declared after the folder and the desktop and is therefore destroyed before them.
class TSeasonWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ALineCheckedBeforeAKillIsThereAfterARestart();
    void DeletedLinesComeBackWithCtrlZAndClearingToo();
    void ARecordHeldElsewhereSaysTheLinesAreNotKept();
    void TheListShowsTheWinnersByPrizeAndCopiesThemAsText();
    void APasteNamesTheNumbersTheSeasonHadAlready();
    void TheSeasonControlsChooseTheSeasonAndPileAndMarkTheSelectedLines();
    void ASavedRecordReadsBackWithItsRepeatsNamed();
};

void TSeasonWindowTest::ALineCheckedBeforeAKillIsThereAfterARestart()
{
    TProgramFolder folder;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ProbeFolder), folder.Folders().Program);
    child.setProcessEnvironment(environment);
    // Runs this same executable without arguments. The variable set above sends it into
    // RunKilledProgram instead of the tests, so the child does not start a child of its own.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    // A process ended by a signal reports CrashExit. A normal exit would mean the kill never
    // happened, and the restart below would prove nothing.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    TRecordWindow& window = OpenRecord(*form);
    QCOMPARE(Lines(window), QStringList{QStringLiteral("834131　１等 当せん")});
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 1 枚　当せん 1 枚（１等 1）"));
}

void TSeasonWindowTest::DeletedLinesComeBackWithCtrlZAndClearingToo()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    // A first prize, a third prize and a miss: 3 checked, 2 winning. Deleting the middle one must
    // leave 2 checked and 1 winning.
    for (const char* number : {"834131", "854332", "999999"})
        Type(*form, QString::fromLatin1(number));
    TRecordWindow& window = OpenRecord(*form);
    const QStringList all = Lines(window);
    QCOMPARE(all.size(), 3);

    // The middle line selected, the Delete key on the list.
    window.activateWindow();  // as a click into it does
    // Keyboard focus and shortcuts need an active window, and activation arrives asynchronously,
    // so the keys have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.RecordList->setFocus();
    window.RecordList->setCurrentIndex(window.RecordList->model()->index(1, 0));
    QTest::keyClick(window.RecordList, Qt::Key_Delete);
    QCOMPARE(Lines(window), (QStringList{all[0], all[2]}));
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 2 枚　当せん 1 枚（１等 1）"));
    QVERIFY(window.RecordList->actions().contains(window.ActDelete));  // the list's own menu has it too
    QTest::keyClick(window.RecordList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lines(window), all);

    // 記録を消去 keeps its question, and Ctrl+Z after it brings the record back.
    desktop.Answers = {QMessageBox::Yes};
    window.BtnClear->click();
    QCOMPARE(Lines(window), QStringList());
    QTest::keyClick(window.RecordList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lines(window), all);
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 3 枚　当せん 2 枚（１等 1・３等 1）"));

    // A clear that stays: after a restart the record is empty.
    desktop.Answers = {QMessageBox::Yes};
    window.BtnClear->click();
    QCOMPARE(Lines(window), QStringList());
    // The first form must be gone before the second opens the same folder, or the record would
    // still be held. The window reference is not used after this.
    form.reset();
    auto again = CreateForm(desktop, folder.Folders());
    QCOMPARE(Lines(OpenRecord(*again)), QStringList());
}

void TSeasonWindowTest::ARecordHeldElsewhereSaysTheLinesAreNotKept()
{
    TProgramFolder folder;
    // Opened before the form and kept alive to the end of the test, so the form finds the record
    // already taken.
    TSeasonStore other(QFile::encodeName(folder.Host(QString::fromLatin1(SeasonFileName.data()))).toStdString());
    QCOMPARE(other.Open().Fault, TSeasonFault::None);
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    Type(*form, QStringLiteral("834131"));
    // The check itself still works and its line is listed below; only the keeping fails, which the
    // note has to say.
    QCOMPARE(form->Edit->accessibleDescription(), QStringLiteral("834131 １等 当せん"));
    TRecordWindow& window = OpenRecord(*form);
    QCOMPARE(Lines(window), QStringList{QStringLiteral("834131　１等 当せん")});
    // isVisibleTo asks whether the label would show along with its window, so the result does not
    // depend on the window being on screen.
    QVERIFY(window.LabNotes->isVisibleTo(&window));
    QCOMPARE(window.LabNotes->text(), QStringLiteral("別のタビンコが確認の記録を使っています。この確認は記録に残りません。"));
}

void TSeasonWindowTest::TheListShowsTheWinnersByPrizeAndCopiesThemAsText()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    // Fifth prize, miss, first prize, third prize: typed in an order that differs from the prize
    // order, so filtering and sorting give different lists.
    for (const char* number : {"000043", "999999", "834131", "554332"})
        Type(*form, QString::fromLatin1(number));
    TRecordWindow& window = OpenRecord(*form);
    QVERIFY(window.RecordList->actions().contains(window.ActWinnersOnly));
    window.ActWinnersOnly->trigger();
    QCOMPARE(Lines(window), (QStringList{QStringLiteral("000043　５等 当せん"), QStringLiteral("834131　１等 当せん"),
                                         QStringLiteral("554332　３等 当せん")}));
    window.ActByPrize->trigger();
    QCOMPARE(Lines(window), (QStringList{QStringLiteral("834131　１等 当せん"), QStringLiteral("554332　３等 当せん"),
                                         QStringLiteral("000043　５等 当せん")}));
    // A line deleted in the chosen order is the line shown there.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.RecordList->setFocus();
    window.RecordList->setCurrentIndex(window.RecordList->model()->index(0, 0));
    QTest::keyClick(window.RecordList, Qt::Key_Delete);
    QCOMPARE(Lines(window), (QStringList{QStringLiteral("554332　３等 当せん"), QStringLiteral("000043　５等 当せん")}));
    // Both actions are toggles, and a second trigger switches them off. Four lines less the
    // deleted one leaves 3, with the miss 999999 in view again.
    window.ActWinnersOnly->trigger();
    window.ActByPrize->trigger();
    QCOMPARE(Lines(window).size(), 3);

    window.ActCopyWinners->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    // The text starts at the third prize because the only first-prize line was deleted above. The
    // miss stays out although the list now shows it.
    QVERIFY(copied.startsWith(QStringLiteral("当せんしたはがき\r\n３等 1 枚\r\n")));
    QVERIFY(copied.contains(QStringLiteral("【５等】\r\n000043\r\n")));
    QVERIFY(!copied.contains(QStringLiteral("999999")));
    QVERIFY(copied.contains(QStringLiteral("番号を切り取らないでください")));
}

void TSeasonWindowTest::APasteNamesTheNumbersTheSeasonHadAlready()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    Type(*form, QStringLiteral("834131"));
    TRecordWindow& window = OpenRecord(*form);
    // One number the season already has, and one that repeats within the paste itself. Both are
    // named as doubles: 3 read, 0 skipped, 2 doubles.
    QGuiApplication::clipboard()->setText(QStringLiteral("834131\n999999\n999999\n"));
    window.BtnPaste->click();
    QCOMPARE(window.LabPaste->text(), QStringLiteral("読み取り 3 件　読み飛ばし 0 件\n二重 2 件: 834131、999999"));
    // The summary counts different numbers, not lines: the 4 lines hold only 834131 and 999999,
    // which makes 2.
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 2 枚　当せん 1 枚（１等 1）"));
    QCOMPARE(Lines(window).size(), 4);
}

void TSeasonWindowTest::TheSeasonControlsChooseTheSeasonAndPileAndMarkTheSelectedLines()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    Type(*form, QStringLiteral("834131"));
    TRecordWindow& window = OpenRecord(*form);
    QCOMPARE(window.CmbSeason->count(), 1);
    QVERIFY(window.CmbSeason->currentText().startsWith(QStringLiteral("2004年の当せん番号.dat（")));
    QCOMPARE(window.CmbPile->currentText(), QStringLiteral("（束なし）"));

    // A pile typed into its chooser takes the next lines, and is offered from then on.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.CmbPile->setFocus();
    // insert replaces the selected text, so without selectAll the new name would be joined to the
    // （束なし） already there.
    window.CmbPile->lineEdit()->selectAll();
    window.CmbPile->lineEdit()->insert(QStringLiteral("家"));  // as an input method gives it
    QTest::keyClick(window.CmbPile->lineEdit(), Qt::Key_Return);
    QCOMPARE(window.CmbPile->count(), 2);
    form->activateWindow();
    Type(*form, QStringLiteral("999999"));
    // Only lines checked after the choice get the pile; the earlier 834131 has none in the list
    // compared further down.
    QCOMPARE(Lines(window).last(), QStringLiteral("999999　はずれ　束：家"));

    // The sender and 引換済み go to the line selected; nothing selected, nothing to edit.
    window.RecordList->clearSelection();
    QVERIFY(!window.EditSender->isEnabled());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.RecordList->setCurrentIndex(window.RecordList->model()->index(0, 0));
    QVERIFY(window.EditSender->isEnabled());
    window.EditSender->setFocus();
    window.EditSender->insert(QStringLiteral("母"));
    QTest::keyClick(window.EditSender, Qt::Key_Return);
    QTest::mouseClick(window.ChkExchanged, Qt::LeftButton);
    QCOMPARE(Lines(window), (QStringList{QStringLiteral("834131　１等 当せん　差出人：母　引換済み"),
                                         QStringLiteral("999999　はずれ　束：家")}));

    // Another set's season, and the first one chosen back.
    desktop.FileAnswers = {folder.Host(QStringLiteral("other.dat"))};
    form->mmmSave->trigger();
    form->activateWindow();
    Type(*form, QStringLiteral("111111"));
    QCOMPARE(window.CmbSeason->count(), 2);
    QCOMPARE(window.CmbSeason->currentIndex(), 1);
    QCOMPARE(Lines(window), QStringList{QStringLiteral("111111　はずれ　束：家")});
    window.CmbSeason->setFocus();
    // Up moves the box from index 1 to 0, and the list follows with the first season's 2 lines,
    // their marks intact.
    QTest::keyClick(window.CmbSeason, Qt::Key_Up);
    QCOMPARE(window.CmbSeason->currentIndex(), 0);
    QCOMPARE(Lines(window).size(), 2);
    QCOMPARE(Lines(window).first(), QStringLiteral("834131　１等 当せん　差出人：母　引換済み"));
}

void TSeasonWindowTest::ASavedRecordReadsBackWithItsRepeatsNamed()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder.Folders());
    Type(*form, QStringLiteral("834131"));
    Type(*form, QStringLiteral("999999"));
    TRecordWindow& window = OpenRecord(*form);
    const qsizetype atStart = desktop.Messages.size();  // the notice of the file made at start
    const QString csv = folder.Host(QStringLiteral("record.csv"));
    desktop.FileAnswers = {csv};
    window.BtnSave->click();
    QVERIFY(QFile::exists(csv));
    // Compared with the count at the start, so a box raised by the save would show up here.
    QCOMPARE(desktop.Messages.size(), atStart);
    QVERIFY(window.RecordList->actions().contains(window.ActImport));
    desktop.FileAnswers = {csv};
    window.ActImport->trigger();
    // Both saved numbers are already in the season, so both are named as doubles. They are still
    // added, giving 4 lines, while the summary stays at 2.
    QCOMPARE(window.LabPaste->text(), QStringLiteral("読み込み 2 件　読み飛ばし 0 件\n二重 2 件: 834131、999999"));
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 2 枚　当せん 1 枚（１等 1）"));
    QCOMPARE(Lines(window).size(), 4);

    // A file that is no record says so, in a box of the record window, and takes nothing.
    const QString other = folder.Host(QStringLiteral("list.csv"));
    QFile list(other);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Readable as comma-separated text but without a record's columns, so the refusal has to come
    // from the content.
    list.write("a,b\r\n1,2\r\n");
    list.close();
    desktop.FileAnswers = {other};
    const qsizetype before = desktop.Messages.size();
    window.ActImport->trigger();
    QCOMPARE(desktop.Messages.size(), before + 1);
    QCOMPARE(desktop.Messages.last().Owner, &window);
    QVERIFY(desktop.Messages.last().Text.contains(QStringLiteral("確認の記録として読み込めませんでした")));
    QCOMPARE(Lines(window).size(), 4);
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Checked after QApplication exists, because the child builds a real window, and before qExec,
    // so the child never reaches the tests.
    if (const char* folder = std::getenv(ProbeFolder))
        RunKilledProgram(QString::fromLocal8Bit(folder));
    TSeasonWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SeasonWindowTest.moc"
