// The record of checks on the real main window: every check adds a line,
// pasted numbers are checked one by one, the menu item and its shortcut, and
// the result that the entry tells a screen reader.

#include "FormFixture.h"
#include "app/Placement.h"
#include "qt/PrizeTableEditor.h"
#include "qt/RecordWindow.h"
#include "qt/SpokenResult.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace {

std::unique_ptr<TForm1> ShowFormWithAutoCheck(TRecordingDesktop& desktop, TProgramFolder& folder, int digits)
{
    folder.Write("tavinko.ini", SettingsFile(QStringLiteral("Auto=%1\r\n").arg(digits)));
    auto form = ShowForm(desktop, folder);
    desktop.Messages.clear();  // the notice of the 2004 file
    desktop.Sounds.clear();
    return form;
}

TRecordWindow& OpenRecord(TForm1& form)
{
    form.mmmRecord->trigger();
    if (!form.RecordWindow)
        qFatal("the record window did not come up");
    return *form.RecordWindow;
}

// The text into the clipboard, and "貼り付けて確認" in the record window.
TRecordWindow& PasteIntoRecord(TForm1& form, const QString& text)
{
    TRecordWindow& window = OpenRecord(form);
    QGuiApplication::clipboard()->setText(text);
    window.BtnPaste->click();
    return window;
}

QStringList LinesWithoutTimes(const TRecordWindow& window)
{
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\u3000"));
    QStringList lines;
    const QAbstractItemModel& model = *window.RecordList->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        QString line = model.index(row, 0).data().toString();
        lines << (time.match(line).hasMatch() ? line.mid(9) : QStringLiteral("(no time) ") + line);
    }
    return lines;
}

// The entry's accessible description as an accessibility client reads it.
QString EntryDescription(TForm1& form)
{
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(form.Edit);
    return entry ? entry->text(QAccessible::Description) : QStringLiteral("(no interface)");
}

} // namespace

class TRecordCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void MenuItemAndShortcutShowTheWindowBeside();
    void AutoCheckOverATypedSequenceAddsOneLinePerCheck();
    void AnEmptyEntryAddsNothing();
    void PasteChecksEachNumberAndShowsTheLast();
    void PasteIsNotCheckedTwiceByAutoCheck();
    void EntryTellsTheResultOfEachCheck();
    void EntryKeepsTheKeyboardAfterCtrlLAndAfterAPaste();
    void AGrownMainWindowPutsTheRecordBesideItAgain();
    void SeveralNumbersPastedIntoTheEntryAreOfferedToTheRecord();
    void EachResultIsShownAsANotification();
};

void TRecordCommandsTest::MenuItemAndShortcutShowTheWindowBeside()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 0);
    QVERIFY(!form->RecordWindow);  // built at its first showing

    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier);

    QVERIFY(form->RecordWindow);
    QVERIFY(form->RecordWindow->isVisible());
    QVERIFY(!form->RecordWindow->isModal());
    // Beside it, frame and all, top edges level, inside the work area, over
    // none of it: narrowed if it must be.
    QVERIFY(QTest::qWaitForWindowExposed(form->RecordWindow));
    const QRect main = form->frameGeometry();
    const QRect record = form->RecordWindow->frameGeometry();
    const QRect area = form->screen()->availableGeometry();
    QCOMPARE(record.top(), main.top());
    QVERIFY2(!record.intersects(main), qPrintable(QStringLiteral("main %1,%2 %3x%4, record %5,%6 %7x%8")
                                                      .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())
                                                      .arg(record.x()).arg(record.y()).arg(record.width()).arg(record.height())));
    QVERIFY(area.contains(record));
    QVERIFY(form->RecordWindow->width() >= form->RecordWindow->minimumWidth());
    // Closing hides it; the next showing is the same window with the same record.
    TRecordWindow* shown = form->RecordWindow;
    form->Edit->setText(QStringLiteral("43"));
    form->BtnOk->click();
    shown->close();
    QVERIFY(!shown->isVisible());
    form->mmmRecord->trigger();
    QCOMPARE(form->RecordWindow, shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(LinesWithoutTimes(*shown), QStringList{QStringLiteral("43　５等 当せん")});
}

void TRecordCommandsTest::AutoCheckOverATypedSequenceAddsOneLinePerCheck()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 2);
    TRecordWindow& window = OpenRecord(*form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit->setFocus();

    // Each second digit checks; the checked entry is selected, so the next digit starts anew.
    QTest::keyClicks(form->Edit, QStringLiteral("4310993"));

    QCOMPARE(LinesWithoutTimes(window), QStringList({QStringLiteral("43　５等 当せん"),
                                                     QStringLiteral("10　５等 当せん"),
                                                     QStringLiteral("99　はずれ")}));
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 3 枚　当せん 2 枚（５等 2）"));
    QCOMPARE(form->Edit->text(), QStringLiteral("3"));  // not yet checked
    QTest::keyClick(form->Edit, Qt::Key_Return);
    QCOMPARE(LinesWithoutTimes(window).last(), QStringLiteral("3　５等 当せんの可能性あり"));
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 4 枚　当せん 2 枚（５等 2）"));
}

void TRecordCommandsTest::AnEmptyEntryAddsNothing()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 0);
    form->BtnOk->click();
    QVERIFY(form->Record.Checks().empty());
    QCOMPARE(desktop.Sounds, QList<TSound>{TSound::NoMatch});
}

void TRecordCommandsTest::PasteChecksEachNumberAndShowsTheLast()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 0);
    TRecordWindow& window = PasteIntoRecord(*form, QStringLiteral("834131\r\n43, 番号 1234567\t３\n"));

    QCOMPARE(window.LabPaste->text(), QStringLiteral("読み取り 3 件　読み飛ばし 2 件"));
    QCOMPARE(LinesWithoutTimes(window), QStringList({QStringLiteral("834131　１等 当せん"),
                                                     QStringLiteral("43　５等 当せん"),
                                                     QStringLiteral("3　５等 当せんの可能性あり")}));
    QCOMPARE(window.LabSummary->text(), QStringLiteral("確認 3 枚　当せん 2 枚（１等 1・５等 1）"));
    // The main window shows the last one, checked as typed: once, with one sound.
    QCOMPARE(form->Edit->text(), QStringLiteral("3"));
    QCOMPARE(FieldMark(*form->Edit5_2()), smPossible);
    QCOMPARE(FieldMark(*form->Edit5_3()), smPossible);
    QCOMPARE(FieldMark(*form->Edit1_1()), smMiss);
    QCOMPARE(desktop.Sounds, QList<TSound>{TSound::Match});
    QCOMPARE(EntryDescription(*form), QStringLiteral("3 ５等 当せんの可能性あり"));
}

void TRecordCommandsTest::PasteIsNotCheckedTwiceByAutoCheck()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 1);
    TRecordWindow& window = PasteIntoRecord(*form, QStringLiteral("43 7"));

    QCOMPARE(form->Record.Checks().size(), std::size_t{2});
    QCOMPARE(window.RecordList->model()->rowCount(), 2);
    QCOMPARE(form->Checking.AutoCheckDigits(), 1);
    // Auto-check still acts on what is typed next.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClicks(form->Edit, QStringLiteral("9"));
    QCOMPARE(window.RecordList->model()->rowCount(), 3);
}

void TRecordCommandsTest::EntryTellsTheResultOfEachCheck()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 6);
    form->Edit->setFocus();

    QTest::keyClicks(form->Edit, QStringLiteral("834131"));
    QCOMPARE(EntryDescription(*form), QStringLiteral("834131 １等 当せん"));
    QTest::keyClicks(form->Edit, QStringLiteral("43"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    QCOMPARE(EntryDescription(*form), QStringLiteral("43 ５等 当せん"));
    QTest::keyClicks(form->Edit, QStringLiteral("9"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    QCOMPARE(EntryDescription(*form), QStringLiteral("9 はずれ"));
    // The focus stayed on the entry, where a screen reader reads it.
    QVERIFY(form->Edit->hasFocus());
    // The next card's first digit: the last card's result is no longer this entry's.
    QTest::keyClicks(form->Edit, QStringLiteral("1"));
    QCOMPARE(form->Edit->text(), QStringLiteral("1"));
    QCOMPARE(EntryDescription(*form), QString());

    // A check of an empty entry records nothing: no result to read, not the last one.
    form->Edit->clear();
    form->BtnOk->click();
    QCOMPARE(EntryDescription(*form), QString());
    // Nor after the record is cleared.
    QTest::keyClicks(form->Edit, QStringLiteral("143"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    QCOMPARE(EntryDescription(*form), QStringLiteral("143 ５等 当せん"));
    desktop.Answers = {QMessageBox::Yes};
    OpenRecord(*form).BtnClear->click();
    QVERIFY(form->Record.Checks().empty());
    QCOMPARE(EntryDescription(*form), QString());

    // The entry keeps its name.
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(form->Edit);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("番号 下１桁～６桁"));
}

void TRecordCommandsTest::EntryKeepsTheKeyboardAfterCtrlLAndAfterAPaste()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 2);
    form->Edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), form->Edit);

    // Ctrl+L shows the record beside the window; the digits typed next are the card's.
    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowExposed(form->RecordWindow));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(QApplication::focusWidget(), form->Edit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("43"));
    QCOMPARE(LinesWithoutTimes(*form->RecordWindow), QStringList{QStringLiteral("43　５等 当せん")});
    QVERIFY(form->RecordWindow->RecordList->selectionModel()->selectedIndexes().isEmpty());

    // A click on 貼り付けて確認 activates the record window; after the check the
    // keyboard is back on the entry.
    TRecordWindow& window = *form->RecordWindow;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QGuiApplication::clipboard()->setText(QStringLiteral("834131 10"));
    QTest::mouseClick(window.BtnPaste, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Edit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
    QCOMPARE(LinesWithoutTimes(window).last(), QStringLiteral("99　はずれ"));
    QCOMPARE(form->Record.Checks().size(), std::size_t{4});
}

void TRecordCommandsTest::AGrownMainWindowPutsTheRecordBesideItAgain()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 0);
    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier);
    TRecordWindow& window = *form->RecordWindow;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = form->frameGeometry();

    // The largest table: the main window grows and centres itself again.
    desktop.WhileModal = [](QDialog& dialog) {
        auto& editor = static_cast<TPrizeTableEditor&>(dialog);
        while (editor.BtnAdd->isEnabled())
            QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        for (int line = 0; line < editor.Rows->rowCount(); ++line) {
            editor.Rows->item(line, TPrizeTableEditor::colDigits)->setText(QStringLiteral("6"));
            editor.Rows->item(line, TPrizeTableEditor::colCount)->setText(QStringLiteral("6"));
        }
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    };
    form->mmmEdit->trigger();
    desktop.WhileModal = nullptr;
    QTRY_VERIFY(form->frameGeometry().height() > before.height());

    // Beside it again, by the rule of its first showing.
    const QRect area = form->screen()->availableGeometry();
    const auto besideIt = [&] {
        const QRect main = form->frameGeometry();
        const QRect record = window.frameGeometry();
        // Top edges level unless that would leave the work area; over none of
        // it (the main window moves aside for it) unless the work area is
        // narrower than both, the record at its least width.
        const int top = std::max(area.top(), std::min(main.top(), area.bottom() + 1 - record.height()));
        const int frame = record.width() - window.width();
        const bool bothFit = main.width() + window.minimumWidth() + frame <= area.width();
        const bool narrowest = window.width() == window.minimumWidth();
        return record.top() == top && (!record.intersects(main) || (!bothFit && narrowest)) && area.contains(record)
               && area.contains(main);
    };
    QTRY_VERIFY2(besideIt(), qPrintable(QStringLiteral("main %1,%2 %3x%4, record %5,%6 %7x%8")
                                            .arg(form->frameGeometry().x()).arg(form->frameGeometry().y())
                                            .arg(form->frameGeometry().width()).arg(form->frameGeometry().height())
                                            .arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                                            .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
}

void TRecordCommandsTest::SeveralNumbersPastedIntoTheEntryAreOfferedToTheRecord()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 0);
    form->Edit->setFocus();
    const auto paste = [&form](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(form->Edit, Qt::Key_V, Qt::ControlModifier);
    };

    // いいえ: the entry takes nothing, nothing is checked, no sound.
    desktop.Answers.push_back(QMessageBox::No);
    paste(QStringLiteral("246801 834131"));
    QTRY_COMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("貼り付けた文字には番号が 2 件あります。\n確認の記録を開いて「貼り付けて確認」で、まとめて確認しますか？"));
    QCOMPARE(desktop.Messages[0].DefaultButton, QMessageBox::Yes);
    QCOMPARE(form->Edit->text(), QString());
    QVERIFY(form->Record.Checks().empty());
    QVERIFY(!form->RecordWindow || !form->RecordWindow->isVisible());
    QVERIFY(desktop.Sounds.isEmpty());

    // はい: the record comes up and checks them all, as its own paste does.
    desktop.Answers.push_back(QMessageBox::Yes);
    paste(QStringLiteral("246801\n834131\n"));
    QTRY_COMPARE(desktop.Messages.size(), 2);
    QTRY_VERIFY(form->RecordWindow && form->RecordWindow->isVisible());
    QCOMPARE(LinesWithoutTimes(*form->RecordWindow),
             QStringList({QStringLiteral("246801　はずれ"), QStringLiteral("834131　１等 当せん")}));
    QCOMPARE(form->RecordWindow->LabPaste->text(), QStringLiteral("読み取り 2 件　読み飛ばし 0 件"));
    QCOMPARE(form->Edit->text(), QStringLiteral("834131"));

    // One number stays the entry's own paste, without a question.
    form->Edit->clear();
    paste(QStringLiteral(" 455756\r\n"));
    QCOMPARE(form->Edit->text(), QStringLiteral("455756"));
    QTest::qWait(0);
    QCOMPARE(desktop.Messages.size(), 2);
}

// Each check's result is an accessible notification, shown from the first
// result on: what Orca speaks at its showing (the AT-SPI events themselves
// are read in screen-reader-hears-results, as offscreen Qt makes none).
void TRecordCommandsTest::EachResultIsShownAsANotification()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowFormWithAutoCheck(desktop, folder, 6);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(form->Spoken);
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::Notification);
    // A window coming up says nothing.
    QVERIFY(form->Spoken->isHidden());
    form->Edit->setFocus();
    QTest::keyClicks(form->Edit, QStringLiteral("834131"));
    QVERIFY(form->Spoken->isVisible());
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("834131 １等 当せん"));
    QTest::keyClicks(form->Edit, QStringLiteral("43"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("43 ５等 当せん"));
    QTest::keyClicks(form->Edit, QStringLiteral("1"));  // the next card: the last result is gone
    QCOMPARE(spoken->text(QAccessible::Name), QString());
    // It takes no room and never the keyboard.
    QCOMPARE(form->Spoken->size(), QSize(0, 0));
    QCOMPARE(form->Spoken->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(TRecordCommandsTest)
#include "RecordCommandsTest.moc"
