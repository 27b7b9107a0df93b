// ファイル → 当せん番号を貼り付けて作成 on the real window: the announcement's
// text on the clipboard, the preview asked about, the new 無題 set shown with
// its grid title, saved under its year's name as the command would write it.

#include "FormFixture.h"

#include "app/CommandLine.h"
#include "qt/DigitEdit.h"
#include "qt/PrizeGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QClipboard>
#include <QInputDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

#include <cstdio>

namespace {

// One line for each case the reader must tell apart: a year heading, three prizes for every 組, one
// limited to C組, a period whose second date says 同年 instead of a year, and a telephone number that
// must not become a prize.
const QString Announcement2025 = QStringLiteral(
    "2025年（令和7年）用 お年玉付郵便はがき等 当せん番号\n"
    "1等（下6けた）176357番\n"
    "2等（下4けた）2832番\n"
    "3等（下2けた）86番、65番、32番\n"
    "特別賞（下5けた）71632番、56540番、20161番 ※C組のみ\n"
    "引換期間は、2025年1月21日（火）から同年7月22日（火）まで\n"
    "お問い合わせ 0120-23-2886\n");

} // namespace

// Each test builds its own folder, desktop and form, so no test depends on what another left
// behind.
class TAnnouncementWindowTest : public QObject {
    Q_OBJECT

private slots:
    void PastedAnnouncementBecomesANewSetSavedAsTheCommandWrites();
    void SetsWithoutKumiConditionsSayEveryKumi();
    void NoNumbersInThePasteChangeNothing();
    void APreviewSaidNoToChangesNothing();
    void AKumiFieldStandsForASetWithAKumiCondition();
    void TheDeadlineLineAndTheCalendarFile();
    void DigitsNoOneToldAreAskedFor();
};

void TAnnouncementWindowTest::PastedAnnouncementBecomesANewSetSavedAsTheCommandWrites()
{
    // The folder and the desktop are declared before the form, so they are destroyed after it.
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // The title before the paste, so that the change checked further down is known to come from
    // the announcement.
    QCOMPARE(form->Grp->title(), QStringLiteral("当せん番号 （Ａ組Ｂ組共通）"));
    QGuiApplication::clipboard()->setText(Announcement2025);
    // The answer is queued before the trigger, because the preview is asked and answered before
    // trigger() returns.
    desktop.Answers.push_back(QMessageBox::Yes);

    form->mmmFromAnnouncement->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    const QString preview = desktop.Messages[0].Text;
    QVERIFY2(preview.contains(QStringLiteral("特別賞(下５桁) 71632, 56540, 20161　C組のみ")), qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("引換期間 2025年1月21日～7月22日")), qPrintable(preview));
    // A line that could not be read as a prize or a period is still shown to the user in the
    // preview.
    QVERIFY2(preview.contains(QStringLiteral("　お問い合わせ 0120-23-2886")), qPrintable(preview));
    // With one prize limited to C組, the title may no longer claim that the numbers hold for
    // several 組.
    QCOMPARE(form->Grp->title(), QStringLiteral("当せん番号"));
    QVERIFY2(form->windowTitle().startsWith(QStringLiteral("無題")), qPrintable(form->windowTitle()));
    // One first prize, one second, three third and three special numbers, in the order of the
    // text.
    QCOMPARE(Texts(*form), (QStringList{"176357", "2832", "86", "65", "32", "71632", "56540", "20161"}));

    const QString saved = started.Folder.Host(QStringLiteral("2025年の当せん番号.dat"));
    desktop.FileAnswers.push_back(saved);
    form->mmmSave->trigger();
    // The name offered takes its year from the announcement's heading, although the window still
    // says 無題.
    QVERIFY2(desktop.FileDialogStartNames.last().endsWith(QStringLiteral("/2025年の当せん番号.dat")),
             qPrintable(desktop.FileDialogStartNames.last()));

    // The command, on the same text, writes the very same file.
    started.Folder.Write("announcement.txt", Announcement2025.toUtf8());
    const QString written = started.Folder.Host(QStringLiteral("command.dat"));
    // One temporary stream serves as both of the command's outputs, so nothing it prints mixes
    // with the test's own report.
    std::FILE* out = std::tmpfile();
    const auto status = RunCommandLine({"--from-announcement",
                                        std::filesystem::path(started.Folder.Host("announcement.txt").toStdString()),
                                        "-o", std::filesystem::path(written.toStdString())},
                                       out, out, {2025, 2, 1});
    std::fclose(out);
    QCOMPARE(status, std::optional<int>(1));  // the telephone line is left over
    // Whole files are compared, so the window and the command must agree on every byte and not
    // only on the numbers.
    QCOMPARE(started.Folder.Read("command.dat"), started.Folder.Read("2025年の当せん番号.dat"));
}

// Also covers full-width text: the digits and the 、 between them are typed wide, yet the fields
// hold plain digits, as ４５５７５６ becomes 455756.
void TAnnouncementWindowTest::SetsWithoutKumiConditionsSayEveryKumi()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QGuiApplication::clipboard()->setText(QStringLiteral("１等　４５５７５６\n２等　５０３７\n３等　７３、４４、８４\n"));
    desktop.Answers.push_back(QMessageBox::Yes);

    form->mmmFromAnnouncement->trigger();

    QCOMPARE(form->Grp->title(), QStringLiteral("当せん番号 （各組共通）"));
    QCOMPARE(Texts(*form), (QStringList{"455756", "5037", "73", "44", "84"}));
}

// No answer is queued here: the only message is a warning, and no preview follows it.
void TAnnouncementWindowTest::NoNumbersInThePasteChangeNothing()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QStringList before = Texts(*form);
    // The window title is kept too, since a new set would show itself there as 無題 even if the
    // numbers stayed.
    const QString title = form->windowTitle();
    QGuiApplication::clipboard()->setText(QStringLiteral("今年の当せん番号はまだ発表されていません。"));

    form->mmmFromAnnouncement->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QVERIFY(desktop.Messages[0].Text.startsWith(QStringLiteral("貼り付けた文に当せん番号が見つかりませんでした。")));
    QCOMPARE(Texts(*form), before);
    QCOMPARE(form->windowTitle(), title);
}

// The set may be replaced only after the answer: No leaves both numbers and grid title as they
// were, and no second message comes.
void TAnnouncementWindowTest::APreviewSaidNoToChangesNothing()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QStringList before = Texts(*form);
    QGuiApplication::clipboard()->setText(Announcement2025);
    desktop.Answers.push_back(QMessageBox::No);

    form->mmmFromAnnouncement->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(Texts(*form), before);
    QCOMPARE(form->Grp->title(), QStringLiteral("当せん番号 （Ａ組Ｂ組共通）"));
}

void TAnnouncementWindowTest::AKumiFieldStandsForASetWithAKumiCondition()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // The pointer is null until a set first needs the field. Later sets hide the field instead, as
    // the end of this test shows, so code using it has to allow for both states.
    QVERIFY(!form->EditKumi);  // the 2004 window has none
    QGuiApplication::clipboard()->setText(Announcement2025);
    desktop.Answers.push_back(QMessageBox::Yes);
    form->mmmFromAnnouncement->trigger();

    // Under the entry, the keypad a row lower, the window as tall as it needs.
    QVERIFY(form->EditKumi && form->EditKumi->isVisible() && form->LabKumi->isVisible());
    QCOMPARE(form->EditKumi->geometry(), QRect(40, 56, 85, 24));
    QCOMPARE(form->LabKumi->text(), QStringLiteral("組:"));
    // The keypad moves down by 28 pixels: 7 from 60 to 88, OK from 144 to 172.
    QCOMPARE(form->BtnN7->geometry(), QRect(8, 88, 37, 25));
    QCOMPARE(form->BtnOk->geometry(), QRect(48, 172, 77, 25));
    // OK ends at 172 + 25 = 197, and 8 pixels of margin make 205, which is the 2004 height of 177
    // plus the same 28.
    QVERIFY(form->centralWidget()->height() >= 205);
    // Tab leads from the number straight to its 組.
    QCOMPARE(form->Edit->nextInFocusChain(), form->EditKumi);

    // A B組 card with the special prize's digits: a near miss, not a win.
    TDigitEdit* special = form->PrizeField(4, 2);  // 特別賞's 56540
    QVERIFY(special);
    form->EditKumi->setFocus();
    // Typed in lower case; the result below names it B12.
    QTest::keyClicks(form->EditKumi, QStringLiteral("b12"));
    form->Edit->setFocus();
    QTest::keyClicks(form->Edit, QStringLiteral("156540"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // 156540 ends in 56540, so the digits match, but B is not the C the prize asks for.
    QCOMPARE(FieldMark(*special), smNearMiss);
    QCOMPARE(form->Edit->accessibleDescription(), QStringLiteral("B12組 156540 特別賞は C組のみ（このはがきは B12組）"));
    // After a finished check the 組 is emptied and the focus is back on the number, so one card's 組
    // is not carried over to the next.
    QCOMPARE(form->EditKumi->text(), QString());
    QVERIFY(form->Edit->hasFocus());

    // No 組: asked for, the focus on its field; Enter there checks again.
    QTest::keyClicks(form->Edit, QStringLiteral("156540"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // The digits match and the 組 is unknown, so the mark is neither a hit nor a near miss until it
    // is given.
    QCOMPARE(FieldMark(*special), smPossible);
    QVERIFY(form->EditKumi->hasFocus());
    QTest::keyClicks(form->EditKumi, QStringLiteral("c08"));
    // The number is not typed again: Enter in this field checks the 156540 already entered, now
    // with C08.
    QTest::keyClick(form->EditKumi, Qt::Key_Return);
    QCOMPARE(FieldMark(*special), smHit);
    QCOMPARE(form->Edit->accessibleDescription(), QStringLiteral("C08組 156540 特別賞 当せん"));

    // A set without a condition: the 2004 layout again.
    form->NewItems.front()->trigger();
    QVERIFY(form->EditKumi->isHidden() && form->LabKumi->isHidden());
    QCOMPARE(form->BtnN7->geometry(), QRect(8, 60, 37, 25));
    QCOMPARE(form->BtnOk->geometry(), QRect(48, 144, 77, 25));
}

void TAnnouncementWindowTest::TheDeadlineLineAndTheCalendarFile()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // The 2004 set knows no period: no line, nothing to add.
    QVERIFY(!form->LabDeadline);
    QVERIFY(!form->mmmCalendar->isEnabled());
    QCOMPARE(form->centralWidget()->size(), QSize(341, 177));

    QGuiApplication::clipboard()->setText(Announcement2025);
    desktop.Answers.push_back(QMessageBox::Yes);
    form->mmmFromAnnouncement->trigger();

    // 2025's period is over: said at the foot, in the warning colour.
    QVERIFY(form->LabDeadline && form->LabDeadline->isVisible());
    // True on any day after 22 July 2025. The year of the last day comes from the 同年 in the text.
    QCOMPARE(form->LabDeadline->text(), QStringLiteral("引換期間は終わりました（2025年7月22日まで）"));
    QCOMPARE(form->LabDeadline->textFormat(), Qt::PlainText);
    QCOMPARE(form->LabDeadline->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The line must clear both the keypad and the grid, whichever reaches lower.
    QVERIFY(form->LabDeadline->y() >= form->BtnOk->geometry().bottom());
    QVERIFY(form->LabDeadline->y() >= form->Grp->geometry().bottom());
    // The line takes the last 20 pixels, and the window ends with it.
    QCOMPARE(form->centralWidget()->height(), form->LabDeadline->y() + 20);
    QVERIFY(form->mmmCalendar->isEnabled());

    // カレンダーに追加: through the save dialog, then to the desktop's calendar.
    const QString file = started.Folder.Host(QStringLiteral("期限.ics"));
    desktop.FileAnswers.push_back(file);
    form->mmmCalendar->trigger();
    QVERIFY2(desktop.FileDialogStartNames.last().endsWith(QStringLiteral("/2025年の引換期限.ics")),
             qPrintable(desktop.FileDialogStartNames.last()));
    const QByteArray written = started.Folder.Read(QStringLiteral("期限.ics"));
    // The event is an all-day one on the last day of the period, not on its first.
    QVERIFY2(written.contains("DTSTART;VALUE=DATE:20250722\r\n"), written.constData());
    QCOMPARE(desktop.OpenedUrls.last(), QUrl::fromLocalFile(file));

    // Back to a set without a period: the line goes, the window is the 2004 one.
    form->NewItems.front()->trigger();
    QVERIFY(form->LabDeadline->isHidden());
    QVERIFY(!form->mmmCalendar->isEnabled());
    QCOMPARE(form->centralWidget()->size(), QSize(341, 177));
}

// The special prize's line has no 下5けた, and its numbers are five and six digits long, so their
// length does not settle the question either.
void TAnnouncementWindowTest::DigitsNoOneToldAreAskedFor()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QGuiApplication::clipboard()->setText(QStringLiteral("1等 176357\n特別賞 71632 620161\n"));
    QString asked;
    // Runs while the dialog is open inside trigger(), and so has to be set before it. It stands in
    // for the user: reads the question, enters 5 and accepts.
    desktop.WhileModal = [&](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        QVERIFY(input);
        asked = input->labelText();
        QCOMPARE(input->intMinimum(), 1);
        QCOMPARE(input->intMaximum(), 6);
        input->setIntValue(5);
        input->accept();
    };
    // This Yes is for the preview, which comes after the question about the digits.
    desktop.Answers.push_back(QMessageBox::Yes);
    form->mmmFromAnnouncement->trigger();
    // The lambda refers to this test's locals and expects a QInputDialog, so it is taken away once
    // that dialog is done.
    desktop.WhileModal = nullptr;

    QVERIFY2(asked.contains(QStringLiteral("「特別賞」の桁数がわかりませんでした")), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("71632, 620161")), qPrintable(asked));
    // The answer made the row: 71632 of five digits; 620161 is too long for them and is listed.
    QCOMPARE(Texts(*form), (QStringList{"176357", "71632"}));
    QVERIFY(form->LabT2()->text().startsWith(QStringLiteral("特別賞(下５桁)")));
    // The first message is the preview, and it repeats the pasted line whole, so the user can see
    // where the number left out came from.
    QVERIFY2(desktop.Messages[0].Text.contains(QStringLiteral("特別賞 71632 620161")), qPrintable(desktop.Messages[0].Text));
}

QTEST_MAIN(TAnnouncementWindowTest)
#include "AnnouncementWindowTest.moc"
