// The menu commands of the main window: Open and Save with their dialogs,
// the auto-check choice, Exit, the usage box, the readme and the version.

#include "FormFixture.h"

#include "qt/Desktop.h"
#include "store/FileBytes.h"
#include "qt/Cp932Text.h"
#include "store/Settings.h"
#include "store/StoreFault.h"
#include "qt/UnitVersion.h"
#include "store/WinningNumberFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <functional>

namespace {

// A field counts as white while its mark is smUnchecked. The loop stops at the first other mark,
// so one coloured field is enough for false.
bool AllWhite(const TForm1& form)
{
    for (const QLineEdit* field : form.SlotFields())
        if (FieldMark(*field) != smUnchecked)
            return false;
    return true;
}

// The dialog's name field, once it has the focus: a fresh dialog fills it
// in only as it comes up.
QLineEdit* FileNameField(QFileDialog& dialog)
{
    // The field is looked up by the object name that Qt's own widget dialog gives it. A dialog
    // without such a child yields null, which callers have to test.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A missed focus is only logged and the field is still returned, so the test goes on and fails
    // at its own comparison, with this warning above it as the clue.
    if (field && !QTest::qWaitFor([field] { return field->hasFocus(); }))
        qWarning("the file name field did not get the focus");
    return field;
}

// What the user types into the dialog's name field.
void TypeFileName(QFileDialog& dialog, const QString& name)
{
    QLineEdit* field = FileNameField(dialog);
    // QVERIFY leaves only this helper when it fails. The calling test is marked as failed but
    // carries on with its next line.
    QVERIFY(field);
    field->setText(name);
}

// Runs a check the way a user does, with the entry typed and then the button clicked. Its callers
// here leave the auto-check choice at its starting value, so it is the click that colours the
// fields.
void Check(TForm1& form, const QString& entry)
{
    form.Edit->setText(entry);
    form.BtnOk->click();
}

} // namespace

// Qt Test runs the private slots one after another in the order of declaration. The class has no
// fields: a test makes its own folder, desktop and window as locals, so nothing carries over from
// one to the next. Tests with a TRecordingDesktop queue their answers beforehand and read the
// recorded dialogs, boxes and sounds afterwards; those with a TSystemDesktop drive real dialogs.
class TMenuCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void OpenLoadsACapitalDatFile();
    void OpenRefusesAFileWithoutDat();
    void OpenRefusesAFileTooLargeToRead();
    void OpenOfAFileLackingAKeyEmptiesItsField();
    void OpenAfterACheckLeavesAllWhite();
    void CancelledDialogsChangeNothing();
    void NameWithoutCp932FormIsRefused();
    void AWaveDashNameOpensAndSavesAsItself();

    void SaveAddsTheExtensionAndMovesEverything();
    void SaveWritesTheFieldsAsTheyAre();
    void SaveThenOpenShowsTheSavedPath();
    void FailingSaveSaysSoAndMovesNothing();
    void SaveRefusesAFieldAFileCannotHold();

    void AutoCheckChoiceIsStoredAndActsFromTheNextChange();
    void ChoosingTheTickedItemWritesAgain();

    void ExitClosesTheWindow();
    void ClosingWithChangesAsksFirst();
    void OverwriteWritesTheFileInUseWithoutADialog();
    void OverwriteAsksAboutAnotherProgramsChange();
    void UsageBoxComesWithF1AnywhereInTheWindow();
    // A slot ending in _data is not a test itself. Qt Test calls it to fill the table for the slot
    // of the same name, which then runs once per row.
    void ReadmeOpensOrWarns_data();
    void ReadmeOpensOrWarns();
    void ReadmeOpenerFailureNamesTheFile_data();
    void ReadmeOpenerFailureNamesTheFile();
    void ReadmeOpenerFailureAfterTheWindowIsGoneShowsNothing();
    void VersionDialogRunsOnceAndIsGone();

    void RealOpenDialogAndWarningBox();
    void TheDialogsRefuseANameTheyWouldDropOrMangle_data();
    void TheDialogsRefuseANameTheyWouldDropOrMangle();
    void RealSaveQuestionTakesEscapeAndEnter();
    void RealSaveQuestionTakesItsAccessKeys();
    void FileDialogsAreBuiltOnFirstShowingAndKept();
    void UneditedFieldsKeepTheirBytes_data();
    void UneditedFieldsKeepTheirBytes();
    void EditedFieldsStoreTheirTextsForm_data();
    void EditedFieldsStoreTheirTextsForm();
    void NoPopupStaysAfterEnterInTheCompletionList();
};

void TMenuCommandsTest::OpenLoadsACapitalDatFile()
{
    // The order of these locals matters. They are destroyed in reverse, so the window goes first,
    // while the desktop it calls and the folder it works in still exist.
    TStartedFolder started;
    started.Folder.Write("OWN.DAT", NumberFile("First1=111111\r\nFifth1=222\r\nFourth1=33\r\n"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Answers are taken from the front of this list, one per file dialog shown. A dialog that
    // finds none left is cancelled, which other tests use on purpose.
    desktop.FileAnswers.push_back(started.Folder.Host("OWN.DAT"));

    form->mmmOpen->trigger();

    // The texts come in the file's key order: First1, First2, Second, Third1, Third2, Fifth1,
    // Fourth1, Fourth2, Fourth3. So Fifth1=222 stands at index 5, before Fourth1=33 at index 6,
    // although the file written above has them in that order too and leaves the other keys out.
    QCOMPARE(Texts(*form), QStringList({"111111", "", "", "", "", "222", "33", "", ""}));
    QCOMPARE(form->windowTitle(), QStringLiteral("OWN.DAT - タビンコ"));
    // The setting is compared while the window is still open, so the new file name has to be
    // stored by the opening itself and not at exit.
    QCOMPARE(started.Settings(), started.Folder.FileSetting("OWN.DAT"));
    QCOMPARE(form->Document.OpenDialogName(), started.Folder.Cp932("OWN.DAT"));
    QCOMPARE(form->Document.Path(), started.Folder.Cp932("OWN.DAT"));
    QVERIFY(desktop.Messages.isEmpty());
    // The dialog came up with the file in use.
    QCOMPARE(desktop.FileDialogStartNames, QStringList{started.Folder.Host(File2004)});
}

void TMenuCommandsTest::OpenRefusesAFileTooLargeToRead()
{
    // Sparse: far larger than the limit, and than memory, on no disk space.
    TStartedFolder started;
    started.Folder.Write("huge.dat", NumberFile("First1=111111\r\n"));
    QFile huge(started.Folder.Host("huge.dat"));
    // 100 << 30 is 107374182400 bytes, 100 GiB. The shift is done in qint64 because the result
    // does not fit a 32-bit int.
    QVERIFY(huge.resize(qint64{100} << 30));
    // Taken before the window exists, so the comparison at the end also covers what starting up
    // might write.
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QString title = form->windowTitle();
    desktop.FileAnswers.push_back(started.Folder.Host("huge.dat"));

    form->mmmOpen->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    // The reason is fetched from StoreFaultText instead of being spelled out, so the test pins
    // which fault is reported and leaves its wording to the store.
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("ファイル '%1' は開けません。\r\n").arg(started.Folder.Host("huge.dat"))
                 + FromCp932(StoreFaultText(TStoreFault::FileTooLarge)));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[0].Owner, form.get());
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(started.Settings(), settings);
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));
    // The refusal must leave the file as it was, neither cut short nor rewritten.
    QCOMPARE(huge.size(), qint64{100} << 30);
}

void TMenuCommandsTest::OpenRefusesAFileWithoutDat()
{
    TStartedFolder started;
    started.Folder.Write("notes.txt", NumberFile("First1=111111\r\n"));
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Gives the window some colours to lose: 43 marks Edit5_2 as a hit. A successful open clears
    // such marks, so finding it still there shows that the refused file was turned down before the
    // fields were touched.
    Check(*form, "43");
    const QString title = form->windowTitle();
    desktop.FileAnswers.push_back(started.Folder.Host("notes.txt"));

    form->mmmOpen->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, QStringLiteral("指定したファイルは開けません。"));
    QCOMPARE(desktop.Messages[0].Caption, QStringLiteral("タビンコ"));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[0].Owner, form.get());
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(FieldMark(*form->Edit5_2()), smHit);  // the check's colours stay
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(started.Settings(), settings);
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));

    desktop.FileAnswers.push_back(QString());  // cancel the next one
    form->mmmOpen->trigger();
    // The refused name is where the next Open starts, while Document.Path() stays at the file in
    // use. The two are separate: a refusal for the extension moves the first and not the second.
    QCOMPARE(desktop.FileDialogStartNames.last(), started.Folder.Host("notes.txt"));
}

void TMenuCommandsTest::OpenOfAFileLackingAKeyEmptiesItsField()
{
    TStartedFolder started;
    started.Folder.Write("partial.dat", NumberFile("First1=834131\r\nThird1=4332\r\n"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // The starting file does have a value for this slot, 24826 under Second. Without that the
    // empty text below would prove nothing; with it, a field that kept the former file's number is
    // caught.
    QCOMPARE(form->Edit2_1()->text(), QStringLiteral("24826"));
    desktop.FileAnswers.push_back(started.Folder.Host("partial.dat"));

    form->mmmOpen->trigger();

    QCOMPARE(form->Edit2_1()->text(), QString());
    QCOMPARE(form->Edit3_1()->text(), QStringLiteral("4332"));
    QCOMPARE(form->windowTitle(), QStringLiteral("partial.dat - タビンコ"));
}

void TMenuCommandsTest::OpenAfterACheckLeavesAllWhite()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    Check(*form, "43");
    // Makes sure there is a colour to remove, since the last check would pass trivially on a
    // window that had none.
    QVERIFY(!AllWhite(*form));
    // The same file again: no text changes, yet every colour goes.
    desktop.FileAnswers.push_back(started.Folder.Host(File2004));

    // QLineEdit emits textChanged only when the text differs, and here the new texts equal the old
    // ones. The colours therefore have to be reset by the open itself; a reset that hung on that
    // signal would leave the hit from 43 standing.
    form->mmmOpen->trigger();

    QCOMPARE(Texts(*form), Texts2004);
    QVERIFY(AllWhite(*form));
}

void TMenuCommandsTest::CancelledDialogsChangeNothing()
{
    TStartedFolder started;
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QString title = form->windowTitle();

    form->mmmOpen->trigger();
    form->mmmSave->trigger();

    // Both dialogs really came up and were cancelled, so the unchanged state below is not due to a
    // command that did nothing.
    QCOMPARE(desktop.FileDialogStartNames.size(), 2);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(started.Settings(), settings);
    QCOMPARE(form->Document.OpenDialogName(), started.Folder.Cp932(File2004));
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));
    // The folder starts with the winning-number file and tavinko.ini. A third file would mean that
    // the cancelled Save wrote something.
    QCOMPARE(QDir(started.Folder.Host(".")).entryList(QDir::Files).size(), 2);
}

void TMenuCommandsTest::NameWithoutCp932FormIsRefused()
{
    TStartedFolder started;
    // U+1F600 has no CP932 code: the message names it.
    const QString name = QStringLiteral("a\U0001F600b.dat");
    started.Folder.Write(name, NumberFile("First1=111111\r\n"));
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);

    // The same name goes through Open and then Save, each with its own answer in the queue. Two
    // messages in the end mean that both commands refuse it, and that the first refusal does not
    // block the second command.
    for (QAction* command : {form->mmmOpen, form->mmmSave}) {
        desktop.FileAnswers.push_back(started.Folder.Host(name));
        command->trigger();
    }

    QCOMPARE(desktop.Messages.size(), 2);
    for (const TRecordedMessage& message : desktop.Messages) {
        QVERIFY(message.Text.contains(started.Folder.Host(name)));
        QVERIFY2(message.Text.contains(QStringLiteral("扱えない文字「\U0001F600」")), qPrintable(message.Text));
        QCOMPARE(message.Icon, QMessageBox::Warning);
        QCOMPARE(message.Owner, form.get());
    }
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(started.Settings(), settings);
    // Unlike a file refused for its extension, a name with no CP932 form does not become the next
    // start name: the document holds its names as CP932 bytes and has none to hold here.
    QCOMPARE(form->Document.OpenDialogName(), started.Folder.Cp932(File2004));
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));
}

// 〜 as Linux input methods type it (U+301C): its file opens, is saved as
// itself and is the file of the next start; a file named with Windows' ～
// (U+FF5E, as one copied from Windows) opens as itself too.
void TMenuCommandsTest::AWaveDashNameOpensAndSavesAsItself()
{
    TStartedFolder started;
    const QString name = QStringLiteral("a\u301Cb.dat");
    started.Folder.Write(name, NumberFile("First1=111111\r\n"));
    const QString windowsName = QStringLiteral("c\uFF5Ed.dat");
    started.Folder.Write(windowsName, NumberFile("First1=222222\r\n"));
    {
        // This block ends the first window before the second one starts below, so the restart can
        // learn the file name only from the stored settings.
        TRecordingDesktop desktop;
        auto form = ShowForm(desktop, started.Folder);
        desktop.FileAnswers.push_back(started.Folder.Host(name));
        form->mmmOpen->trigger();
        QVERIFY2(desktop.Messages.isEmpty(), qPrintable(desktop.Messages.value(0).Text));
        QCOMPARE(Texts(*form).value(0), QStringLiteral("111111"));
        // The title shows U+FF5E although the file on disk has U+301C. The name passes through its
        // CP932 form, where both dashes are 81 60, and those bytes are read back as U+FF5E. The
        // replace turns the expected text into that form.
        QCOMPARE(form->windowTitle(), QStringLiteral("a\u301Cb.dat - タビンコ").replace(u'\u301C', u'\uFF5E'));

        // With the whole text selected, the typed digits replace 111111; without it they would be
        // added to it.
        form->SlotFields()[0]->selectAll();
        QTest::keyClicks(form->SlotFields()[0], QStringLiteral("333333"));
        desktop.FileAnswers.push_back(started.Folder.Host(name));
        form->mmmSave->trigger();
        QVERIFY2(desktop.Messages.isEmpty(), qPrintable(desktop.Messages.value(0).Text));
        QVERIFY(started.Folder.Read(name).contains("First1=333333"));
        // The pattern a*b.dat matches either dash. Exactly one hit, with the original name, shows
        // that the save went into the existing file and did not leave a second one spelled with
        // U+FF5E beside it.
        QCOMPARE(QDir(started.Folder.Host(".")).entryList({QStringLiteral("a*b.dat")}), QStringList{name});

        desktop.FileAnswers.push_back(started.Folder.Host(windowsName));
        form->mmmOpen->trigger();
        QVERIFY2(desktop.Messages.isEmpty(), qPrintable(desktop.Messages.value(0).Text));
        QCOMPARE(Texts(*form).value(0), QStringLiteral("222222"));
        // The file opened last is the one the settings keep. Returning to the U+301C name makes
        // the restart below resolve it from the settings, and 333333 there, not 222222, tells the
        // two files apart.
        desktop.FileAnswers.push_back(started.Folder.Host(name));
        form->mmmOpen->trigger();
    }
    // The settings name the file: the next start opens it.
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QCOMPARE(Texts(*form).value(0), QStringLiteral("333333"));
}

void TMenuCommandsTest::SaveAddsTheExtensionAndMovesEverything()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    desktop.FileAnswers.push_back(started.Folder.Host("mine"));

    form->mmmSave->trigger();

    // The fields were not edited, so the new file has to equal the loaded one byte for byte, not
    // just in its numbers.
    QCOMPARE(started.Folder.Read("mine.dat"), started.Folder.Read(File2004));
    // The extension is added to the name before writing, so nothing may appear under the bare name
    // that was typed.
    QVERIFY(!QFile::exists(started.Folder.Host("mine")));
    QCOMPARE(form->windowTitle(), QStringLiteral("mine.dat - タビンコ"));
    QCOMPARE(started.Settings(), started.Folder.FileSetting("mine.dat"));
    QCOMPARE(form->Document.OpenDialogName(), started.Folder.Cp932("mine.dat"));
    QCOMPARE(form->Document.Path(), started.Folder.Cp932("mine.dat"));
    QVERIFY(desktop.Messages.isEmpty());
}

void TMenuCommandsTest::SaveWritesTheFieldsAsTheyAre()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    for (QLineEdit* field : form->SlotFields())
        field->clear();
    // Field names and file keys cross over: Edit5_1 is stored under Fourth1 and Edit4_1 under
    // Fifth1. That is why the 5 set here is expected after Fourth1= below. The emptied fields keep
    // their keys, written with nothing after the equals sign.
    form->Edit5_1()->setText("5");
    form->Edit1_1()->setText("7");
    desktop.FileAnswers.push_back(started.Folder.Host("five.dat"));

    form->mmmSave->trigger();

    // Not normalised: no check ran since the texts were edited.
    QCOMPARE(started.Folder.Read("five.dat"),
             NumberFile("First1=7\r\nFirst2=\r\nSecond=\r\nThird1=\r\nThird2=\r\nFifth1=\r\n"
                        "Fourth1=5\r\nFourth2=\r\nFourth3=\r\n"));
    QCOMPARE(form->Edit1_1()->text(), QStringLiteral("7"));
}

void TMenuCommandsTest::SaveThenOpenShowsTheSavedPath()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    desktop.FileAnswers.push_back(started.Folder.Host("saved.dat"));
    form->mmmSave->trigger();

    form->mmmOpen->trigger();  // cancelled

    // Save and Open take their start name from the same place in the document. The Save dialog
    // began at the file in use, and its success moved the name to saved.dat for the Open that
    // follows.
    QCOMPARE(desktop.FileDialogStartNames,
             QStringList({started.Folder.Host(File2004), started.Folder.Host("saved.dat")}));
}

void TMenuCommandsTest::FailingSaveSaysSoAndMovesNothing()
{
    TStartedFolder started;
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QString title = form->windowTitle();
    // The folder gone does not exist. Save has to report that and must not create it, which is
    // checked further down.
    const QString target = started.Folder.Host("gone/lost.dat");
    desktop.FileAnswers.push_back(target);

    form->mmmSave->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    // The name and why it could not be written.
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("構成をファイル '%1' に保存できませんでした。\r\n").arg(target)
                 + FromCp932(StoreFaultText(TStoreFault::FolderMissing)));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[0].Owner, form.get());
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(started.Settings(), settings);
    // A failed save must not leave the new name behind in part. Title, settings, start name and
    // path move together on success or stay together, as here.
    QCOMPARE(form->Document.OpenDialogName(), started.Folder.Cp932(File2004));
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));
    QVERIFY(!QFile::exists(started.Folder.Host("gone")));
    // The next Save starts from the file in use.
    form->mmmSave->trigger();  // cancelled
    QCOMPARE(desktop.FileDialogStartNames.last(), started.Folder.Host(File2004));
}

void TMenuCommandsTest::SaveRefusesAFieldAFileCannotHold()
{
    TStartedFolder started;
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Two texts that a line of the file cannot carry: U+1F600 has no CP932 code, and the line
    // break would end the Third2= line after the 1 and leave the 2 on a line of its own. The
    // message names the field by its label, so the user knows which one to mend.
    for (const QString& text : {QStringLiteral("12\U0001F600"), QStringLiteral("1\n2")}) {
        form->Edit3_2()->setText(text);
        desktop.FileAnswers.push_back(started.Folder.Host("bad.dat"));

        form->mmmSave->trigger();

        QVERIFY(desktop.Messages.last().Text.contains(QStringLiteral("３等 2")));
        QCOMPARE(desktop.Messages.last().Icon, QMessageBox::Warning);
    }
    // One message per attempt. The loop looks at the last message alone, so this count is what
    // rules out a silent pass or a doubled box.
    QCOMPARE(desktop.Messages.size(), 2);
    QVERIFY(!QFile::exists(started.Folder.Host("bad.dat")));
    QCOMPARE(started.Settings(), settings);
    // Still the file in use, with the unsaved mark of the field's new text.
    QCOMPARE(form->windowTitle(), QStringLiteral("*2004年の当せん番号.dat - タビンコ"));
    QCOMPARE(form->Document.OpenDialogName(), started.Folder.Cp932(File2004));
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));
}

void TMenuCommandsTest::AutoCheckChoiceIsStoredAndActsFromTheNextChange()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Three digits are entered before the choice is made. Choosing 3 digits must not check an
    // entry that is already that long; a check waits for the next change of the text.
    form->Edit->setText("123");

    form->mmmAuto3->trigger();

    QCOMPARE(form->Checking.AutoCheckDigits(), 3);
    QVERIFY(form->mmmAuto3->isChecked());
    QVERIFY(!form->mmmAuto0->isChecked());
    // The choice is added after the file line, which stays as it was. Going back to Auto0 below
    // has to replace this line, since the settings are then compared with a single Auto=0 line.
    QCOMPARE(started.Settings(), started.Folder.FileSetting(File2004).append("Auto=3\r\n"));
    QVERIFY(desktop.Sounds.isEmpty());  // the entry already holds 3 digits: no check
    QVERIFY(AllWhite(*form));

    form->Edit->setText("12");
    QVERIFY(desktop.Sounds.isEmpty());
    // The entry goes from two digits to three, the chosen length, and so is checked without the
    // button. 411 is the number in Edit4_1, which gives the match sound and the hit mark.
    form->Edit->setText("411");
    QCOMPARE(desktop.Sounds, QList<TSound>{TSound::Match});
    QCOMPARE(FieldMark(*form->Edit4_1()), smHit);

    form->mmmAuto0->trigger();
    QCOMPARE(started.Settings(), started.Folder.FileSetting(File2004).append("Auto=0\r\n"));
    // Again three digits, which would have been checked a moment ago. The count of sounds staying
    // at 1 shows that the choice of 0 has switched the automatic check off.
    form->Edit->setText("834");
    QCOMPARE(desktop.Sounds.size(), 1);
    form->BtnOk->click();  // the check button still works
    QCOMPARE(desktop.Sounds.size(), 2);
}

void TMenuCommandsTest::ChoosingTheTickedItemWritesAgain()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QVERIFY(form->mmmAuto0->isChecked());
    // With the settings file gone, anything found in it afterwards was written by the next
    // command.
    QFile::remove(started.Folder.Host("tavinko.ini"));

    // The item is ticked already, so its checked state does not change and no toggled signal
    // comes. The write has to follow from the item being chosen, not from the tick moving.
    form->mmmAuto0->trigger();

    QVERIFY(form->mmmAuto0->isChecked());
    // Only the choice is stored. The file line that was lost with the deleted settings does not
    // come back, so the command writes its own key and not the whole state.
    QCOMPARE(started.Settings(), QByteArray("[Data]\r\nAuto=0\r\n"));
}

void TMenuCommandsTest::ExitClosesTheWindow()
{
    TStartedFolder started;
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);

    form->mmmExit->trigger();

    QVERIFY(!form->isVisible());
    QVERIFY(desktop.Messages.isEmpty());
    // With nothing edited, closing the window leaves the settings exactly as they were before it
    // started.
    QCOMPARE(started.Settings(), settings);
}

void TMenuCommandsTest::ClosingWithChangesAsksFirst()
{
    TStartedFolder started;
    const QByteArray file = started.Folder.Read(File2004);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    form->Edit1_1()->setFocus();
    // End drops a selection and puts the cursor after the last digit, so Backspace removes just
    // one: 834131 becomes 83413, the value looked for in the file at the end.
    QTest::keyClick(form->Edit1_1(), Qt::Key_End);
    QTest::keyClick(form->Edit1_1(), Qt::Key_Backspace);
    QCOMPARE(form->windowTitle(), QStringLiteral("*2004年の当せん番号.dat - タビンコ"));

    // キャンセル: the window stays, nothing written.
    desktop.QuestionAnswers.push_back(QMessageBox::Cancel);
    form->mmmExit->trigger();
    QVERIFY(form->isVisible());
    QCOMPARE(started.Folder.Read(File2004), file);
    QCOMPARE(desktop.Questions.size(), 1);
    // A reference into the recorded list, valid until the list grows. It is read here in full
    // before the second close adds another question.
    const TRecordedQuestion& question = desktop.Questions[0];
    QCOMPARE(question.Text, QStringLiteral("2004年の当せん番号.dat の当せん番号は変更されています。保存しますか？"));
    QCOMPARE(question.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(question.Owner, form.get());
    QCOMPARE(question.Buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(question.Default, QMessageBox::Save);
    QCOMPARE(question.ButtonCaptions, QStringList({"保存(&S)", "保存しない(&N)", "キャンセル"}));

    // 保存: the file in use is written, then the window closes.
    desktop.QuestionAnswers.push_back(QMessageBox::Save);
    // Closing the window directly asks the same question as the Exit command did. The edit was
    // kept when that was cancelled, so there is still something to save.
    form->close();
    QVERIFY(!form->isVisible());
    // Saving on the way out goes to the file in use and must not bring up the Save dialog.
    QVERIFY(desktop.FileDialogStartNames.isEmpty());
    QCOMPARE(LoadWinningNumbers(started.Folder.Cp932(File2004))[0], std::string("83413"));
    QVERIFY(desktop.Messages.isEmpty());
}

void TMenuCommandsTest::OverwriteWritesTheFileInUseWithoutADialog()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // A text set by code counts as a change just like typing, hence the star in the title.
    form->Edit4_1()->setText(QStringLiteral("123"));
    QCOMPARE(form->windowTitle(), QStringLiteral("*2004年の当せん番号.dat - タビンコ"));

    form->mmmOverwrite->trigger();

    QVERIFY(desktop.FileDialogStartNames.isEmpty());
    // Index 5 is Fifth1, the key behind Edit4_1.
    QCOMPARE(LoadWinningNumbers(started.Folder.Cp932(File2004))[5], std::string("123"));
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
    // Closing now asks nothing.
    form->close();
    QVERIFY(!form->isVisible());
    QVERIFY(desktop.Questions.isEmpty());
}

// A second window saved the file in use: 上書き保存 asks with the layer's
// three buttons; キャンセル keeps the other's numbers, 読み込み直す shows them.
void TMenuCommandsTest::OverwriteAsksAboutAnotherProgramsChange()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QByteArray other = NumberFile(QStringLiteral("First1=111111\r\nFirst2=222222\r\n"));
    // Written after the window has loaded the file, so the disk now differs from what the window
    // read. The window itself has no edits: the question comes from the change on disk alone.
    started.Folder.Write(File2004, other);

    desktop.QuestionAnswers.push_back(QMessageBox::Cancel);
    form->mmmOverwrite->trigger();
    QCOMPARE(started.Folder.Read(File2004), other);
    QCOMPARE(desktop.Questions.size(), 1);
    QVERIFY(desktop.Questions[0].Text.contains(QStringLiteral("ほかのプログラムで書き換えられています")));
    QCOMPARE(desktop.Questions[0].ButtonCaptions, QStringList({"上書き保存", "読み込み直す", "キャンセル"}));
    // Cancel is the default here, unlike in the question at closing, so a hasty Enter does not
    // overwrite the other program's numbers.
    QCOMPARE(desktop.Questions[0].Default, QMessageBox::Cancel);
    // After a cancel both sides keep their own numbers: the file the other program's 111111, the
    // window its 834131.
    QCOMPARE(Texts(*form)[0], QStringLiteral("834131"));

    // Discard is the button captioned 読み込み直す in this question. The first answer settled nothing,
    // so the same command has to ask again.
    desktop.QuestionAnswers.push_back(QMessageBox::Discard);
    form->mmmOverwrite->trigger();
    QCOMPARE(started.Folder.Read(File2004), other);
    // Reloading replaces the window's numbers and leaves the file alone. The title carries no
    // star, as the window and the file agree again.
    QCOMPARE(Texts(*form).mid(0, 2), QStringList({"111111", "222222"}));
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
    QVERIFY(desktop.Messages.isEmpty());
}

void TMenuCommandsTest::UsageBoxComesWithF1AnywhereInTheWindow()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);

    // An entry field, a number field and a button, as each could handle a key in its own way
    // before the window sees it. The list type is spelled out because the pointers have different
    // types and need a common one.
    for (QWidget* focus : std::initializer_list<QWidget*>{form->Edit, form->Edit4_1(), form->BtnN5}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    }

    QCOMPARE(desktop.Messages.size(), 3);
    const TRecordedMessage& usage = desktop.Messages[0];
    QVERIFY(usage.Text.startsWith(QStringLiteral("タビンコの使い方\r\n\r\nお年玉付き年賀はがき右下にある番号の\r\n")));
    QVERIFY(usage.Text.contains(QStringLiteral("当せんの可能性がある場合は [黄色] で表示されます。\r\n\r\n")));
    // Then a line each on making this year's set (two ways), the 組, the deadline and the record.
    const QStringList added = usage.Text.section(QStringLiteral("\r\n\r\n"), -1).split(QStringLiteral("\r\n"));
    // The negative index in section takes the last paragraph, the part after the final blank line,
    // and its lines are then split apart.
    QCOMPARE(added.size(), 5);
    QVERIFY(added[0].contains(QStringLiteral("[新しい構成]")));
    QVERIFY(added[1].contains(QStringLiteral("[当せん番号を貼り付けて作成]")));
    QVERIFY(added[2].contains(QStringLiteral("[組]")));
    QVERIFY(added[3].contains(QStringLiteral("引換期限")));
    QVERIFY(added[4].contains(QStringLiteral("[確認の記録]")));
    // Guards the layout as a whole. Five closing lines have 4 line ends between them, so the other
    // 10 belong to the text above, where a blank line counts as two.
    QCOMPARE(usage.Text.count(QStringLiteral("\r\n")), 14);
    QCOMPARE(usage.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(usage.Icon, QMessageBox::Information);
    QCOMPARE(usage.Owner, form.get());
    QCOMPARE(form->Edit->text(), QString());  // F1 typed nothing
}

void TMenuCommandsTest::ReadmeOpensOrWarns_data()
{
    QTest::addColumn<int>("kind");  // 0 missing, 1 a file, 2 a folder of that name
    QTest::newRow("missing") << 0;
    QTest::newRow("present") << 1;
    QTest::newRow("folder") << 2;
}

void TMenuCommandsTest::ReadmeOpensOrWarns()
{
    QFETCH(int, kind);
    TStartedFolder started;
    if (kind == 1)
        started.Folder.Write("tavinko.txt", "guide");
    // A folder named like the readme has to be treated as a missing file. A test for mere
    // existence would hand the folder to the opener.
    if (kind == 2)
        QDir(started.Folder.Host(".")).mkdir("tavinko.txt");
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);

    form->mmmReadme->trigger();

    if (kind == 1) {
        // The full address is compared, so the readme must be taken from the started folder and
        // not from the current directory.
        QCOMPARE(desktop.OpenedUrls,
                 QList<QUrl>{QUrl::fromLocalFile(started.Folder.Host("tavinko.txt"))});
        QVERIFY(desktop.Messages.isEmpty());
        return;
    }
    QVERIFY(desktop.OpenedUrls.isEmpty());
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("説明ファイル tavinko.txt が実行ファイルのフォルダにありません。"));
    QCOMPARE(desktop.Messages[0].Owner, nullptr);  // the application's box
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[0].Caption, QStringLiteral("タビンコ"));
}

void TMenuCommandsTest::ReadmeOpenerFailureNamesTheFile_data()
{
    // The kind travels as a plain int, which a test table can hold without registering the type,
    // and is cast back when the failure is reported. The exit code shows up in the text only for
    // an error exit, as with 3 in the last row.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("cause");
    QTest::newRow("not started") << int(TOpenFailure::NotStarted) << 0
                                 << QStringLiteral("ファイルを開くプログラムを起動できませんでした。");
    QTest::newRow("crashed") << int(TOpenFailure::Crashed) << 0
                             << QStringLiteral("ファイルを開くプログラムが異常終了しました。");
    QTest::newRow("error exit") << int(TOpenFailure::ErrorExit) << 3
                                << QStringLiteral("ファイルを開くプログラムがエラーで終了しました（終了コード 3）。");
}

void TMenuCommandsTest::ReadmeOpenerFailureNamesTheFile()
{
    QFETCH(int, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, cause);
    TStartedFolder started;
    started.Folder.Write("tavinko.txt", "guide");
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    form->mmmReadme->trigger();
    QVERIFY(desktop.Messages.isEmpty());
    // Opening reports no failure at once. The window hands over a handler along with the file, and
    // the desktop keeps it. The test makes sure it is there before calling it.
    QVERIFY(desktop.LastOpenFailed);

    // Plays the opener failing later, after the command has returned. The box must come from this
    // call, since the message list was still empty before it.
    desktop.LastOpenFailed({static_cast<TOpenFailure::TKind>(kind), exitCode});

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, QStringLiteral("説明ファイル '%1' を開けませんでした。\r\n")
                                               .arg(started.Folder.Host("tavinko.txt"))
                                           + cause + QStringLiteral("\r\nテキスト エディターなどで直接開いてください。"));
    QCOMPARE(desktop.Messages[0].Owner, nullptr);  // the application's box, as for a missing readme
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[0].Caption, QStringLiteral("タビンコ"));
}

void TMenuCommandsTest::ReadmeOpenerFailureAfterTheWindowIsGoneShowsNothing()
{
    TStartedFolder started;
    started.Folder.Write("tavinko.txt", "guide");
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    form->mmmReadme->trigger();
    // Destroys the window while the desktop still holds its failure handler. The handler therefore
    // outlives the window it was made for, and a late call must neither use that window nor show a
    // box.
    form.reset();

    desktop.LastOpenFailed({TOpenFailure::ErrorExit, 4});

    QVERIFY(desktop.Messages.isEmpty());
}

void TMenuCommandsTest::VersionDialogRunsOnceAndIsGone()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QString caption;
    // Runs while the dialog is up, the one time when FormVersion may point to it. The caption is
    // copied out because the dialog no longer exists once the command returns. A failing
    // comparison in here leaves only the lambda.
    desktop.WhileModal = [&](QDialog& dialog) {
        QCOMPARE(FormVersion, &dialog);
        caption = dialog.windowTitle();
    };

    form->mmmVersion->trigger();

    QCOMPARE(desktop.ModalRuns, 1);
    QCOMPARE(caption, QStringLiteral("バージョン情報"));
    QCOMPARE(FormVersion, nullptr);
    // The dialog must be deleted and not just hidden; otherwise one more child would stay with the
    // window after each showing.
    QVERIFY(form->findChildren<TFormVersion*>().isEmpty());
}

void TMenuCommandsTest::RealOpenDialogAndWarningBox()
{
    TStartedFolder started;
    started.Folder.Write("real.dat", NumberFile("First1=654321\r\n"));
    started.Folder.Write("real.txt", "text");
    TSystemDesktop system;
    auto form = ShowForm(system, started.Folder);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    // The dialog comes up with the file in use; choose another one in it.
    QString shown;
    // The answer has to be set up before the command is triggered, because trigger does not return
    // until the dialog is closed. The action runs from inside the dialog's own event loop.
    AnswerWhenUp<QFileDialog>(*form, [&](QFileDialog& dialog) {
        shown = dialog.selectedFiles().value(0);
        TypeFileName(dialog, started.Folder.Host("real.dat"));
        // QFileDialog makes accept protected while QDialog has it public. The cast gets past that,
        // and as the method is virtual the file dialog's version still runs, with its handling of
        // the typed name.
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    });
    form->mmmOpen->trigger();
    QCOMPARE(shown, started.Folder.Host(File2004));
    QCOMPARE(form->Edit1_1()->text(), QStringLiteral("654321"));

    // The warning is a real box owned by the window; its OK button closes it.
    AnswerWhenUp<QFileDialog>(*form, [&](QFileDialog& dialog) {
        TypeFileName(dialog, started.Folder.Host("real.txt"));
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    });
    QString text;
    QWidget* owner = nullptr;
    // Set up next to the file dialog's answer and before the single trigger, since the warning
    // appears during that same command, after the file dialog has closed.
    AnswerWhenUp<QMessageBox>(*form, [&](QMessageBox& box) {
        text = box.text();
        owner = box.parentWidget();
        box.button(QMessageBox::Ok)->click();
    });
    form->mmmOpen->trigger();  // returns once the warning is closed
    QCOMPARE(text, QStringLiteral("指定したファイルは開けません。"));
    QCOMPARE(owner, form.get());
    // The number from real.dat, opened just before, is still there: the refused text file has not
    // emptied the fields.
    QCOMPARE(form->Edit1_1()->text(), QStringLiteral("654321"));
}

void TMenuCommandsTest::TheDialogsRefuseANameTheyWouldDropOrMangle_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The typed name is quoted in 「 and 」. The rows supply the opening bracket and the name, and
    // this shared tail begins with the closing one.
    const QString notAFile = QStringLiteral("」: その名前のものはファイルではありません（フォルダなど）。");
    const QString quoted = QStringLiteral("」: 引用符 (\") や改行のある名前は使えません。");
    QTest::newRow("open a FIFO") << true << QStringLiteral("fifo.dat") << QStringLiteral("「fifo.dat") + notAFile;
    QTest::newRow("open a device") << true << QStringLiteral("/dev/null") << QStringLiteral("「/dev/null") + notAFile;
    QTest::newRow("open a link to nothing") << true << QStringLiteral("gone.dat")
                                            << QStringLiteral("「gone.dat」: リンクの指す先がありません。");
    QTest::newRow("save over a FIFO") << false << QStringLiteral("fifo.dat") << QStringLiteral("「fifo.dat") + notAFile;
    QTest::newRow("save a quoted name") << false << QStringLiteral("q\"uote.dat") << QStringLiteral("「q\"uote.dat") + quoted;
    QTest::newRow("save a name with a line end") << false << QStringLiteral("line\nend.dat")
                                                 << QStringLiteral("「line\nend.dat") + quoted;
}

// Qt's dialog parts a typed name at its quotes, lists no FIFO and drops
// such names without a word: the window's dialogs say why and stay up.
void TMenuCommandsTest::TheDialogsRefuseANameTheyWouldDropOrMangle()
{
    QFETCH(bool, open);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TStartedFolder started;
    // Opening a FIFO for reading waits until something writes to it, and nothing does here. The
    // name must therefore be refused by its kind, before an attempt to open it.
    QVERIFY(mkfifo(QFile::encodeName(started.Folder.Host("fifo.dat")).constData(), 0600) == 0);
    // The first argument is the target and the second the link, so gone.dat points to nowhere.dat,
    // which is not created.
    QVERIFY(QFile::link(started.Folder.Host("nowhere.dat"), started.Folder.Host("gone.dat")));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    (open ? form->mmmOpen : form->mmmSave)->trigger();  // builds the dialog; the desktop cancels it
    QFileDialog* dialog = open ? form->Open1 : form->Save1;
    QVERIFY(dialog);
    // Names such as fifo.dat are typed without a folder, so the dialog has to stand in the test's
    // own folder to find them. The device row has a full path and does not depend on this.
    dialog->setDirectory(started.Folder.Host(QString()));
    // Shown without blocking, so the test can type and look at the dialog line by line instead of
    // answering from a callback.
    dialog->show();
    TypeFileName(*dialog, typed);
    QTest::keyClick(FileNameField(*dialog), Qt::Key_Return);
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, message);
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    // The refusal keeps the dialog open, so the user can correct the name instead of starting the
    // command again.
    QVERIFY(dialog->isVisible());
    // A name it can take goes through.
    TypeFileName(*dialog, open ? File2004 : QStringLiteral("new.dat"));
    // The dialog must still work after a refusal. Opening takes a file that exists; saving takes a
    // new name, which raises no question about replacing a file.
    QTest::keyClick(FileNameField(*dialog), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(desktop.Messages.size(), 1);
}

void TMenuCommandsTest::RealSaveQuestionTakesEscapeAndEnter()
{
    TStartedFolder started;
    TSystemDesktop system;
    auto form = ShowForm(system, started.Folder);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit4_1()->setText(QStringLiteral("123"));

    // Escape is キャンセル: the window stays.
    QStringList captions;
    QString defaultCaption;
    AnswerWhenUp<QMessageBox>(*form, [&](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            captions << button->text();
        // Without a default button the caption stays empty and the comparison below fails, where a
        // null pointer would have crashed the test.
        defaultCaption = box.defaultButton() ? box.defaultButton()->text() : QString();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    form->close();
    QVERIFY(form->isVisible());
    // The order of buttons in a message box depends on the platform's style, so the captions are
    // sorted before they are compared.
    captions.sort();
    QCOMPARE(captions, QStringList({"キャンセル", "保存(&S)", "保存しない(&N)"}));
    QCOMPARE(defaultCaption, QStringLiteral("保存(&S)"));

    // Enter is 保存: the file in use is written, the window closes.
    AnswerWhenUp<QMessageBox>(*form, [&](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    form->close();
    QVERIFY(!form->isVisible());
    QCOMPARE(LoadWinningNumbers(started.Folder.Cp932(File2004))[5], std::string("123"));
}

void TMenuCommandsTest::RealSaveQuestionTakesItsAccessKeys()
{
    // Alt+S saves, Alt+N closes without saving: the window goes either way.
    const struct {
        // Stored is what the file should hold afterwards. The field starts at 411 and is set to
        // 123, so 123 means that the key saved and 411 that it closed without saving.
        Qt::Key Key;
        const char* Stored;
    } cases[] = {{Qt::Key_S, "123"}, {Qt::Key_N, "411"}};
    for (const auto& c : cases) {
        // Each key gets a fresh folder: saving in the first case rewrites the file, and the second
        // has to start from 411 again.
        TStartedFolder started;
        TSystemDesktop system;
        auto form = ShowForm(system, started.Folder);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->Edit4_1()->setText(QStringLiteral("123"));
        AnswerWhenUp<QMessageBox>(*form, [&](QMessageBox& box) { QTest::keyClick(&box, c.Key, Qt::AltModifier); });
        form->close();
        QVERIFY2(!form->isVisible(), c.Stored);
        QCOMPARE(LoadWinningNumbers(started.Folder.Cp932(File2004))[5], std::string(c.Stored));
    }
}

void TMenuCommandsTest::FileDialogsAreBuiltOnFirstShowingAndKept()
{
    TStartedFolder started;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Starting the window builds neither dialog. Each is made when its command first needs it.
    QVERIFY(form->findChildren<QFileDialog*>().isEmpty());

    form->mmmOpen->trigger();
    const QList<QFileDialog*> afterOpen = form->findChildren<QFileDialog*>();
    form->mmmOpen->trigger();
    const QList<QFileDialog*> afterSecondOpen = form->findChildren<QFileDialog*>();
    form->mmmSave->trigger();
    const QList<QFileDialog*> afterSave = form->findChildren<QFileDialog*>();

    QCOMPARE(afterOpen.size(), 1);
    QCOMPARE(afterOpen[0]->objectName(), QStringLiteral("Open1"));
    QCOMPARE(afterOpen[0], form->Open1);
    // The lists hold pointers, so equality means the very same dialog object was used again, not
    // one that looks like it.
    QCOMPARE(afterSecondOpen, afterOpen);
    QCOMPARE(afterSave.size(), 2);
    QVERIFY(form->Save1 && form->Save1 != form->Open1);
    QCOMPARE(form->Save1->objectName(), QStringLiteral("Save1"));
    QVERIFY(afterSave.contains(form->Save1));
    // Each fresh dialog still came up with the file in use.
    QCOMPARE(desktop.FileDialogStartNames, QStringList(3, started.Folder.Host(File2004)));
}

void TMenuCommandsTest::NoPopupStaysAfterEnterInTheCompletionList()
{
    TStartedFolder started;
    started.Folder.Write("real.dat", NumberFile("First1=654321\r\n"));
    // A second file beginning with real, so that the list has more than one candidate while the
    // name is typed. Its number differs, so taking it by mistake would show 111111.
    started.Folder.Write("realm.dat", NumberFile("First1=111111\r\n"));
    TSystemDesktop system;
    auto form = ShowForm(system, started.Folder);

    bool listShown = false;
    AnswerWhenUp<QFileDialog>(*form, [&](QFileDialog& dialog) {
        QLineEdit* field = FileNameField(dialog);
        QVERIFY(field);
        // The field comes up holding the name of the file in use. Selecting it lets the typing
        // replace that name.
        field->selectAll();
        // Typed as a user types, through the window system: the list takes
        // the keys while it is up.
        for (const QChar typed : QStringLiteral("real.da"))
            QTest::keyClick(QApplication::focusWindow(), typed.toLatin1());
        // The last letter and Enter are sent after the list has been seen, so that Enter lands
        // while the list is up. The result is kept and tested outside, because a QVERIFY in here
        // would leave only the lambda.
        listShown = QTest::qWaitFor([field] { return field->completer()->popup()->isVisible(); });
        QTest::keyClick(QApplication::focusWindow(), 't');
        QTest::keyClick(QApplication::focusWindow(), Qt::Key_Return);
    });
    form->mmmOpen->trigger();

    QVERIFY(listShown);
    QCOMPARE(form->Edit1_1()->text(), QStringLiteral("654321"));
    // A list left open would go on taking the keys meant for the main window. This looks for an
    // active popup, and the loop below for other windows still visible.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    for (const QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible() || widget == form.get(), qPrintable(widget->objectName()));
    // The next key reaches the main window.
    form->Edit->setFocus();
    // Sent to the window and not to the field, so it takes the same way as a real key press and
    // arrives in the entry only if nothing else holds the keyboard.
    QTest::keyClick(form->windowHandle(), Qt::Key_5);
    QCOMPARE(form->Edit->text(), QStringLiteral("5"));
}

// A winning-number file whose first slot holds `first` and the others nothing.
QByteArray FileWithFirst(const QByteArray& first)
{
    // The value is joined in as raw bytes. Only the heading is converted from text, so byte pairs
    // that have no proper text form, or share one with another pair, reach the file unaltered.
    return Cp932Bytes(QStringLiteral("[構成要素]\r\nFirst1=")) + first
           + "\r\nFirst2=\r\nSecond=\r\nThird1=\r\nThird2=\r\nFifth1=\r\nFourth1=\r\n"
             "Fourth2=\r\nFourth3=\r\n";
}

void TMenuCommandsTest::UneditedFieldsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Control bytes inside the value: a line is trimmed of 1A at its ends.
    QTest::newRow("1A") << QByteArray("1\x1A" "2") << QStringLiteral("1\u001A2");
    // The literal is split in two because a hex escape takes in as many hex digits as follow:
    // "\x1C2" would be one escape and not the byte 1C with a 2 after it.
    QTest::newRow("1C") << QByteArray("1\x1C" "2") << QStringLiteral("1\u001C2");
    QTest::newRow("7F") << QByteArray("1\x7F" "2") << QStringLiteral("1\u007F2");
    QTest::newRow("5C") << QByteArray("1\\2") << QStringLiteral("1\\2");
    QTest::newRow("7E") << QByteArray("1~2") << QStringLiteral("1~2");
    QTest::newRow("81 60") << QByteArray("\x81\x60") << QStringLiteral("\uFF5E");
    QTest::newRow("87 40") << QByteArray("\x87\x40") << QStringLiteral("\u2460");
    QTest::newRow("87 90") << QByteArray("\x87\x90") << QStringLiteral("\u2252");
    // Same character as the row above, from other bytes. The text cannot tell 81 E0 from 87 90, so
    // an unedited field needs its original bytes kept beside the text. ED 40 and FA 5C below form
    // another such pair.
    QTest::newRow("81 E0") << QByteArray("\x81\xE0") << QStringLiteral("\u2252");
    QTest::newRow("ED 40") << QByteArray("\xED\x40") << QStringLiteral("\u7E8A");
    QTest::newRow("FA 5C") << QByteArray("\xFA\x5C") << QStringLiteral("\u7E8A");
    // 81 begins a two-byte character, but the value ends there. It is shown as U+FFFD and must not
    // swallow the line end that follows it in the file.
    QTest::newRow("trailing lead byte") << QByteArray("12\x81") << QStringLiteral("12\uFFFD");
}

void TMenuCommandsTest::UneditedFieldsKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    TStartedFolder started;
    started.Folder.Write("in.dat", FileWithFirst(bytes));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // The first name answers the Open dialog and the second the Save dialog.
    desktop.FileAnswers = {started.Folder.Host("in.dat"), started.Folder.Host("out.dat")};

    form->mmmOpen->trigger();
    QCOMPARE(form->Edit1_1()->text(), shown);
    form->mmmSave->trigger();

    // No number a check can take: named once, at the opening.
    QCOMPARE(desktop.Messages.size(), 1);
    QVERIFY(desktop.Messages[0].Text.contains(QStringLiteral("First1=")));
    // Byte for byte the same as what was read. Writing the shown text instead would turn 87 90
    // into 81 E0, and would have nothing to write for U+FFFD.
    QCOMPARE(started.Folder.Read("out.dat"), FileWithFirst(bytes));
}

void TMenuCommandsTest::EditedFieldsStoreTheirTextsForm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");  // empty: the save is refused
    // Once edited, the field is stored from its text. 87 90 is shown as U+2252, and the conversion
    // back picks 81 E0 for that character, so the bytes change although the text looks the same.
    QTest::newRow("87 90 goes to its other form") << QByteArray("1\x87\x90") << QByteArray("1\x81\xE0");
    // The half character is shown as U+FFFD, which has no CP932 code, so there is nothing to store
    // for it after an edit. The empty array marks the row as one whose save is refused.
    QTest::newRow("a half character has no form") << QByteArray("12\x81") << QByteArray();
}

void TMenuCommandsTest::EditedFieldsStoreTheirTextsForm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    TStartedFolder started;
    started.Folder.Write("in.dat", FileWithFirst(bytes));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    desktop.FileAnswers = {started.Folder.Host("in.dat"), started.Folder.Host("out.dat")};
    form->mmmOpen->trigger();
    const QString loaded = form->Edit1_1()->text();
    QCOMPARE(desktop.Messages.size(), 1);  // no number a check can take
    // Drops the message of the opening, so that what is counted later belongs to the save alone.
    desktop.Messages.clear();

    // Edited back to the text it showed.
    form->Edit1_1()->setFocus();
    // Types a 3 and removes it again. The text ends up equal to the loaded one, but the field has
    // been edited, and that is what decides between the kept bytes and the text's own form.
    QTest::keyClick(form->Edit1_1(), Qt::Key_End);
    QTest::keyClick(form->Edit1_1(), Qt::Key_3);
    QTest::keyClick(form->Edit1_1(), Qt::Key_Backspace);
    QCOMPARE(form->Edit1_1()->text(), loaded);
    form->mmmSave->trigger();

    if (saved.isEmpty()) {
        QCOMPARE(desktop.Messages.size(), 1);
        // A refused save names the field by its label in the window, while the message at opening
        // names the key First1= in the file.
        QVERIFY(desktop.Messages[0].Text.contains(QStringLiteral("１等 1")));
        QVERIFY(!QFile::exists(started.Folder.Host("out.dat")));
        return;
    }
    QVERIFY(desktop.Messages.isEmpty());
    QCOMPARE(started.Folder.Read("out.dat"), FileWithFirst(saved));
}

// Supplies a main that creates the QApplication these widgets need and runs the tests. The moc
// file is included after it because a class with Q_OBJECT defined in a .cpp file needs its
// generated code compiled in the same place.
QTEST_MAIN(TMenuCommandsTest)
#include "MenuCommandsTest.moc"
