// The main window driven through its real widgets: the start-up from a
// program folder, the check, the keypad and the key filter.

#include "FormFixture.h"

#include "Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

namespace {

// One character a slot: W white (unchecked), . miss, H hit, P possible.
QString Marks(const TForm1& form)
{
    // The letters follow the order of SlotFields, so a letter's position tells the slot:
    // "H........" is a hit in Edit1_1 alone.
    QString marks;
    for (const QLineEdit* field : form.SlotFields) {
        // A mark without a case here adds no letter. The string then has fewer than nine and
        // matches no expected value.
        switch (FieldMark(*field)) {
        case smUnchecked: marks += u'W'; break;
        case smMiss: marks += u'.'; break;
        case smHit: marks += u'H'; break;
        case smPossible: marks += u'P'; break;
        }
    }
    return marks;
}

// The background each field really shows, in the same letters.
QString Colours(const TForm1& form)
{
    QString colours;
    for (const QLineEdit* field : form.SlotFields) {
        const QColor base = field->palette().color(QPalette::Active, QPalette::Base);
        // The field must look the same whether its window is active or not. A difference gives
        // '?', which no test expects, so the comparison fails.
        if (base != field->palette().color(QPalette::Inactive, QPalette::Base))
            colours += u'?';
        else if (base == QColor(255, 255, 255))
            colours += u'W';
        else if (base == field->palette().color(QPalette::Button))
            colours += u'.';
        else if (base == QColor(0xAA, 0xFF, 0xFF))  // light blue, $00FFFFAA
            colours += u'H';
        else if (base == QColor(0xFF, 0xFF, 0xAA))  // yellow, $00AAFFFF
            colours += u'P';
        else
            colours += u'?';
    }
    return colours;
}

// One letter a sound in the order played, so a comparison also checks how many there were. An
// empty string means silence.
QString Sounds(const TRecordingDesktop& desktop)
{
    QString sounds;
    for (const TSound sound : desktop.Sounds)
        sounds += sound == TSound::Match ? u'M' : u'N';
    return sounds;
}

// Puts the section line in front and encodes the whole as CP932. The caller supplies the line
// breaks, and text that is CP932 already has to be appended to the result, not passed in.
QByteArray Settings(const QString& lines)
{
    return Cp932Bytes(QStringLiteral("[Data]\r\n") + lines);
}

// Tells a file written again with the same bytes from one left alone, which comparing the contents
// cannot. It throws if the file does not exist.
std::filesystem::file_time_type ModifiedAt(const TProgramFolder& folder, const QString& name)
{
    return std::filesystem::last_write_time(QFile::encodeName(folder.Host(name)).toStdString());
}

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void FirstStartMakesBothFiles();
    void SecondStartShowsNoNoticeAndWritesNothing();
    void UnwritableFolderWarnsInsteadOfTheNotice();
    void NonNumericAutoShowsTheErrorAndLeavesTheWindowEmpty();

    // Qt Test calls the _data slot first and then runs the slot of the same name once for each
    // row.
    void CheckColoursAndSounds_data();
    void CheckColoursAndSounds();
    void LongTextFromAFileStaysWholeUntilACheck();
    void ColoursResetByEdit1_1Only();

    void KeypadReplacesTheSelection();
    void KeypadOnAFullEntryChangesNothing();
    void KeypadAfterACheckStartsANewNumber();
    void KeypadDigitCanCompleteAnAutoCheck();

    void FilterSwallowsWhatIsNoDigit();
    void EditingKeysStillWork();
    void PasteIsUnfilteredButKeptToTheLimit();

private:
    static void Type(QWidget& field, const QString& keys);
};

// setFocus without a reason does not select the text as tabbing into a field does, so the keys go
// in at the caret or over a selection that is already there.
void TMainWindowTest::Type(QWidget& field, const QString& keys)
{
    field.setFocus();
    QTest::keyClicks(&field, keys);
}

void TMainWindowTest::FirstStartMakesBothFiles()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);

    // The order of the keys is compared too: Fifth1 stands before Fourth1, and First2 is written
    // although it is empty.
    QCOMPARE(folder.Read(File2004),
             Cp932Bytes(QStringLiteral("[構成要素]\r\nFirst1=834131\r\nFirst2=\r\nSecond=24826\r\n"
                                       "Third1=4332\r\nThird2=7237\r\nFifth1=411\r\nFourth1=10\r\n"
                                       "Fourth2=43\r\nFourth3=83\r\n")));
    // The first start stores the file's name only, in CP932. There is no Auto line, and the window
    // below still comes up with the automatic check off.
    QCOMPARE(folder.Read("tavinko.ini"),
             QByteArray("[Data]\r\nFile=") + QByteArray::fromStdString(folder.Cp932(File2004)) + "\r\n");

    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& notice = desktop.Messages.front();
    QCOMPARE(notice.Text, QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を作成しました。\r\n"
                                         "（この構成ファイルはオリジナルのものも作れます）"));
    QCOMPARE(notice.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(notice.Icon, QMessageBox::Information);
    QCOMPARE(notice.Owner, static_cast<QWidget*>(form.get()));
    QCOMPARE(notice.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QVERIFY(form->mmmAuto0->isChecked());
    QCOMPARE(form->AutoGroup->checkedAction(), form->mmmAuto0);
    QCOMPARE(AutoCheckDigits, 0);
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(Marks(*form), QStringLiteral("WWWWWWWWW"));
    QCOMPARE(Colours(*form), QStringLiteral("WWWWWWWWW"));
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
    QCOMPARE(form->Open1FileName, folder.Cp932(File2004));
    QCOMPARE(form->Save1FileName, folder.Cp932(File2004));
}

void TMainWindowTest::SecondStartShowsNoNoticeAndWritesNothing()
{
    TProgramFolder folder;
    {
        // The inner block ends the first window before the files are read, so whatever it writes
        // up to its end belongs to the state the second start is compared with.
        TRecordingDesktop desktop;
        auto first = CreateForm(desktop, folder);
    }
    const QByteArray numbers = folder.Read(File2004);
    const QByteArray settings = folder.Read("tavinko.ini");
    const auto numbersTime = ModifiedAt(folder, File2004);
    const auto settingsTime = ModifiedAt(folder, "tavinko.ini");
    // Hidden files are listed as well, so a work file left under a dotted name would show up in
    // the comparison at the end.
    const QStringList files = QDir(folder.Host("")).entryList(QDir::Files | QDir::Hidden);

    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QVERIFY(desktop.Messages.isEmpty());
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
    QCOMPARE(folder.Read(File2004), numbers);
    QCOMPARE(folder.Read("tavinko.ini"), settings);
    QVERIFY(ModifiedAt(folder, File2004) == numbersTime);
    QVERIFY(ModifiedAt(folder, "tavinko.ini") == settingsTime);
    QCOMPARE(QDir(folder.Host("")).entryList(QDir::Files | QDir::Hidden), files);
}

void TMainWindowTest::UnwritableFolderWarnsInsteadOfTheNotice()
{
    // The 2004 file's name leads into a folder that does not exist, so it
    // cannot be written (a read-only folder would not stop root).
    TProgramFolder folder;
    QVERIFY(QFile::link(folder.Host("missing/2004.dat"), folder.Host(File2004)));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);

    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& warning = desktop.Messages.front();
    QCOMPARE(warning.Text, QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を"
                                          "プログラムのフォルダに作成できませんでした。"));
    QCOMPARE(warning.Icon, QMessageBox::Warning);
    QCOMPARE(warning.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(warning.Owner, static_cast<QWidget*>(form.get()));
    // Then as the first start always goes: empty fields, the 2004 name in the caption.
    QCOMPARE(Texts(*form), QStringList(9, QString()));
    QVERIFY(form->mmmAuto0->isChecked());
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
}

void TMainWindowTest::NonNumericAutoShowsTheErrorAndLeavesTheWindowEmpty()
{
    TProgramFolder folder;
    const QByteArray settings = Settings("Auto=abc\r\n");
    folder.Write("tavinko.ini", settings);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);

    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& error = desktop.Messages.front();
    QCOMPARE(error.Text, QStringLiteral("'abc' は整数ではありません."));
    QCOMPARE(error.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(error.Icon, QMessageBox::Critical);
    QVERIFY(error.Owner == nullptr);  // the application's box
    QCOMPARE(error.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The error ends the start-up before an Auto item is ticked, a file is named or the caption is
    // set, so all of them are still empty.
    QVERIFY(form->AutoGroup->checkedAction() == nullptr);
    QCOMPARE(AutoCheckDigits, 0);
    QCOMPARE(Texts(*form), QStringList(9, QString()));
    QVERIFY(form->Open1FileName.empty());
    QVERIFY(form->Save1FileName.empty());
    QCOMPARE(form->windowTitle(), QString());
    // The 2004 file is not made either: the setting is converted before the numbers file is dealt
    // with.
    QVERIFY(!QFile::exists(folder.Host(File2004)));
    QCOMPARE(folder.Read("tavinko.ini"), settings);
    // The window works all the same.
    Type(*form->Edit, "43");
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // 43 would win against the 2004 set. Here all nine fields are empty, so the check runs and
    // finds nothing.
    QCOMPARE(Sounds(desktop), QStringLiteral("N"));
}

void TMainWindowTest::CheckColoursAndSounds_data()
{
    QTest::addColumn<int>("autoDigits");
    QTest::addColumn<QString>("keys");   // typed into the entry
    QTest::addColumn<bool>("enter");     // then Enter
    QTest::addColumn<QString>("entry");  // the entry afterwards
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("sounds");

    // Marks are in slot order: 834131, an empty field, 24826, 4332, 7237, 411, 10, 43, 83.
    QTest::newRow("first prize") << 0 << "834131" << true << "834131" << "H........" << "M";
    // Only the end of the entry counts: 924826 ends in 24826, the third slot.
    QTest::newRow("second prize by the last five") << 0 << "924826" << true << "924826" << "..H......" << "M";
    QTest::newRow("fourth prize") << 0 << "411" << true << "411" << ".....H..." << "M";
    QTest::newRow("fifth prize from five digits") << 0 << "12343" << true << "12343" << ".......H." << "M";
    // An entry shorter than a prize number is compared with that number's end. 3 ends both 43 and
    // 83, so both are possible, and a possible win already plays the match sound.
    QTest::newRow("one digit, possible wins") << 0 << "3" << true << "3" << ".......PP" << "M";
    // 1 ends 834131 and 411, but none of the other numbers.
    QTest::newRow("first and fourth possible") << 0 << "1" << true << "1" << "P....P..." << "M";
    QTest::newRow("no match") << 0 << "999999" << true << "999999" << "........." << "N";
    // An empty entry could end in anything, yet it counts as a miss in each slot and not as a
    // possible win.
    QTest::newRow("empty entry") << 0 << "" << true << "" << "........." << "N";
    QTest::newRow("auto off: no check") << 0 << "43" << false << "43" << "WWWWWWWWW" << "";
    QTest::newRow("auto 2 checks by itself") << 2 << "43" << false << "43" << ".......H." << "M";
    // One digit is fewer than the two asked for, so no check runs and the fields stay white.
    QTest::newRow("auto 2, one digit") << 2 << "8" << false << "8" << "WWWWWWWWW" << "";
    QTest::newRow("auto 2, no match") << 2 << "99" << false << "99" << "........." << "N";
    // The check selects the entry: the next digit starts a new number.
    QTest::newRow("auto 2, third digit") << 2 << "835" << false << "5" << "WWWWWWWWW" << "M";
}

void TMainWindowTest::CheckColoursAndSounds()
{
    QFETCH(int, autoDigits);
    QFETCH(QString, keys);
    QFETCH(bool, enter);
    QFETCH(QString, entry);
    QFETCH(QString, marks);
    QFETCH(QString, sounds);

    TProgramFolder folder;
    // The settings have to be on the disk before the window is made, as they are read at start-up.
    folder.Write("tavinko.ini", Settings(QStringLiteral("Auto=%1\r\n").arg(autoDigits)));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QCOMPARE(AutoCheckDigits, autoDigits);
    // The items are indexed by their number of digits, and item 0 turns the automatic check off.
    QVERIFY(form->AutoItems[static_cast<std::size_t>(autoDigits)]->isChecked());

    // With no keys this only puts the focus on the entry.
    Type(*form->Edit, keys);
    if (enter)
        QTest::keyClick(form->Edit, Qt::Key_Return);

    QCOMPARE(form->Edit->text(), entry);
    QCOMPARE(Marks(*form), marks);
    // Both helpers use the same letters, so one expected string proves the stored mark and the
    // colour on the screen.
    QCOMPARE(Colours(*form), marks);
    QCOMPARE(Sounds(desktop), sounds);
    QCOMPARE(Texts(*form), Texts2004);
    // After a check the entry has the focus and is wholly selected. White marks mean that no check
    // ran or that a later digit wiped its result: of 835, 83 is checked with a match sound, then 5
    // replaces it and whitens the fields.
    if (marks != "WWWWWWWWW") {
        QVERIFY(form->Edit->hasFocus());
        QCOMPARE(form->Edit->selectedText(), entry);
    }
}

void TMainWindowTest::LongTextFromAFileStaysWholeUntilACheck()
{
    TProgramFolder folder;
    // One number is longer than its field's three digits and one is shorter than its field's two,
    // so both corrections made by a check can be seen.
    folder.Write("set.dat", Cp932Bytes(QStringLiteral("[構成要素]\r\nFifth1=90411\r\nFourth1=7\r\n")));
    // The file name is in CP932 already, so it is joined on as bytes after Settings has encoded
    // the rest.
    folder.Write("tavinko.ini", Settings("File=") + QByteArray::fromStdString(folder.Cp932("set.dat")) + "\r\n");
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QCOMPARE(form->Edit4_1->text(), QStringLiteral("90411"));

    // Typing cannot make it longer still.
    form->Edit4_1->setFocus();
    // Moves the caret to the end without selecting. Over a selection the 5 would replace text and
    // the limit would not be tested.
    form->Edit4_1->end(false);
    QTest::keyClick(form->Edit4_1, Qt::Key_5);
    QCOMPARE(form->Edit4_1->text(), QStringLiteral("90411"));

    Type(*form->Edit, "411");
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // The check keeps the last three digits, 90411 becoming 411, and compares with that, so the
    // entry 411 is a hit.
    QCOMPARE(form->Edit4_1->text(), QStringLiteral("411"));
    // A number that is too short is filled up with zeros at the left: 7 becomes 07.
    QCOMPARE(form->Edit5_1->text(), QStringLiteral("07"));
    QCOMPARE(Marks(*form), QStringLiteral(".....H..."));
    QCOMPARE(Sounds(desktop), QStringLiteral("M"));
}

void TMainWindowTest::ColoursResetByEdit1_1Only()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    const auto check = [&] {
        // The entry holds six digits at most. When this is called again it still contains the 5
        // typed below, and without clearing the result would be 583413.
        form->Edit->clear();
        Type(*form->Edit, "834131");
        QTest::keyClick(form->Edit, Qt::Key_Return);
    };

    check();
    QCOMPARE(Marks(*form), QStringLiteral("H........"));
    // Editing Edit1_1 whitens it alone; the entry's next change then asks
    // only Edit1_1, finds it white and leaves the others as they are.
    form->Edit1_1->setFocus();
    QTest::keyClick(form->Edit1_1, Qt::Key_Backspace);
    QCOMPARE(Marks(*form), QStringLiteral("W........"));
    Type(*form->Edit, "5");
    // The check left the entry selected, and that selection outlasts the visit to Edit1_1: the 5
    // replaces 834131 instead of being refused by a full field.
    QCOMPARE(form->Edit->text(), QStringLiteral("5"));
    QCOMPARE(Marks(*form), QStringLiteral("W........"));
    QCOMPARE(Colours(*form), QStringLiteral("W........"));

    // Puts back the digit that Backspace removed, so the second check can hit again.
    form->Edit1_1->setText("834131");
    check();
    QCOMPARE(Marks(*form), QStringLiteral("H........"));
    // Another field edited: Edit1_1 still coloured, so the entry clears all nine.
    form->Edit4_1->setFocus();
    QTest::keyClick(form->Edit4_1, Qt::Key_Backspace);
    // Editing a slot field whitens that field alone, as with Edit1_1 above. The difference shows
    // only at the entry's next change.
    QCOMPARE(Marks(*form), QStringLiteral("H....W..."));
    Type(*form->Edit, "5");
    QCOMPARE(Marks(*form), QStringLiteral("WWWWWWWWW"));
    QCOMPARE(Colours(*form), QStringLiteral("WWWWWWWWW"));
}

void TMainWindowTest::KeypadReplacesTheSelection()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    Type(*form->Edit, "12345");
    form->Edit->setSelection(2, 2);  // the digits 3 and 4

    QList<bool> suppressed;  // the flag at every change of the entry
    // Samples the flag at the moment of each change. One click over a selection makes two changes,
    // removing the selected digits and inserting the new one.
    connect(form->Edit, &QLineEdit::textChanged, form.get(), [&] { suppressed << SuppressEntryChange; });
    QTest::mouseClick(form->BtnN6, Qt::LeftButton);

    QCOMPARE(form->Edit->text(), QStringLiteral("1265"));
    // 12345 without 34 is 125 with the caret at 2; the 6 goes in there and leaves the caret at 3.
    QCOMPARE(form->Edit->cursorPosition(), 3);
    // The flag is set while the selection is removed and is off again for the digit, so only the
    // finished text counts as a change of the entry.
    QCOMPARE(suppressed, QList<bool>({true, false}));
    // The label follows the number of digits, here the four of 1265.
    QCOMPARE(form->Lab2->text(), QStringLiteral("（下４"));
    QVERIFY(form->BtnN6->hasFocus());

    // The caret stays where the digit went.
    QTest::mouseClick(form->BtnN4, Qt::LeftButton);
    QCOMPARE(form->Edit->text(), QStringLiteral("12645"));
}

void TMainWindowTest::KeypadOnAFullEntryChangesNothing()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    Type(*form->Edit, "123456");
    // Set up after the typing, so it counts only what the click does.
    QSignalSpy changes(form->Edit, &QLineEdit::textChanged);

    QTest::mouseClick(form->BtnN7, Qt::LeftButton);
    QCOMPARE(form->Edit->text(), QStringLiteral("123456"));
    QCOMPARE(changes.count(), 0);
    // At six digits the label no longer says 下; a full-width space stands in its place.
    QCOMPARE(form->Lab2->text(), QStringLiteral("（\u3000 ６"));
}

void TMainWindowTest::KeypadAfterACheckStartsANewNumber()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    Type(*form->Edit, "834131");
    QTest::keyClick(form->Edit, Qt::Key_Return);
    QCOMPARE(Marks(*form), QStringLiteral("H........"));

    // The click takes the focus from the entry; its whole selection is still replaced.
    QTest::mouseClick(form->BtnN7, Qt::LeftButton);
    QCOMPARE(form->Edit->text(), QStringLiteral("7"));
    QCOMPARE(form->Lab2->text(), QStringLiteral("（下１"));
    // The new digit is a change of the entry while Edit1_1 is still coloured, so all nine fields
    // go white.
    QCOMPARE(Marks(*form), QStringLiteral("WWWWWWWWW"));
    QVERIFY(form->BtnN7->hasFocus());

    // Enter on the focused button presses it again; typed digits do not reach the entry.
    QTest::keyClick(form->BtnN7, Qt::Key_Return);
    // The caret stayed behind the first 7, so the second is appended. Nothing is selected any more
    // that it could replace.
    QCOMPARE(form->Edit->text(), QStringLiteral("77"));
    QTest::keyClick(form->BtnN7, Qt::Key_1);
    QCOMPARE(form->Edit->text(), QStringLiteral("77"));
    // Still the one sound of the first check: Enter on a keypad button does not run another.
    QCOMPARE(Sounds(desktop), QStringLiteral("M"));
}

void TMainWindowTest::KeypadDigitCanCompleteAnAutoCheck()
{
    TProgramFolder folder;
    // One digit is enough for the automatic check, so a single click both enters the number and
    // checks it.
    folder.Write("tavinko.ini", Settings("Auto=1\r\n"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);

    QTest::mouseClick(form->BtnN3, Qt::LeftButton);
    QCOMPARE(form->Edit->text(), QStringLiteral("3"));
    QCOMPARE(Marks(*form), QStringLiteral(".......PP"));
    QCOMPARE(Sounds(desktop), QStringLiteral("M"));
    // The check puts the focus on the entry with all of it selected.
    QVERIFY(form->Edit->hasFocus());
    QCOMPARE(form->Edit->selectedText(), QStringLiteral("3"));
}

void TMainWindowTest::FilterSwallowsWhatIsNoDigit()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QList<QLineEdit*> fields{form->Edit};
    for (QLineEdit* field : form->SlotFields)
        fields << field;

    for (QLineEdit* field : fields) {
        // One digit leaves room even in the fields that hold two, so whatever is refused below is
        // refused by the filter and not by the limit.
        field->setText("1");
        field->setFocus();
        // Created after setText, so the change made by the test itself is not counted.
        QSignalSpy changes(field, &QLineEdit::textChanged);
        QTest::keyClicks(field, "a Z-.+");
        // QLineEdit would select everything on this key by itself; the filter has to stop it
        // first.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);  // code 1
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);  // code 25
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(field, Qt::Key_5, Qt::AltModifier);  // goes to the menu on Windows
        // A full-width digit and a half-width katakana: codes from 128 up are negative.
        for (const QString& text : {QStringLiteral("０"), QStringLiteral("ｱ")}) {
            // The event is built by hand to carry any text without a matching key. sendEvent
            // delivers it before returning, so a local object will do.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(field, &key);
        }
        QCOMPARE(field->text(), QStringLiteral("1"));
        QVERIFY2(!field->hasSelectedText(), qPrintable(field->objectName()));  // Ctrl+A selected nothing
        QCOMPARE(changes.count(), 0);
        // The counter-check: the same field still takes a digit, so the refusals above were not
        // due to a field that accepts no input.
        QTest::keyClick(field, Qt::Key_2);
        QCOMPARE(field->text(), QStringLiteral("12"));
    }
    // Neither the refused keys nor the accepted digits set off a check.
    QCOMPARE(Sounds(desktop), QString());
}

void TMainWindowTest::EditingKeysStillWork()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QLineEdit& edit = *form->Edit;
    Type(edit, "1234");

    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Left);
    // Two steps left from the end of 123 put the caret behind the 1, so the 9 makes 1923.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_9);
    QCOMPARE(edit.text(), QStringLiteral("1923"));
    QTest::keyClick(&edit, Qt::Key_Home);
    // X11 gives Delete the text "\x7f": it still deletes, as it delivers no character.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(&edit, &del);
    QCOMPARE(edit.text(), QStringLiteral("923"));
    QTest::keyClick(&edit, Qt::Key_End);
    // At the end of the text this moves nothing, and the key must not be taken for a character
    // either.
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::keyClick(&edit, Qt::Key_1);
    QCOMPARE(edit.text(), QStringLiteral("9231"));
    QCOMPARE(form->Lab2->text(), QStringLiteral("（下４"));

    // Copy and cut by their control characters, undo too.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("9231"));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString());
    // With an empty entry only the opening bracket is left of the label.
    QCOMPARE(form->Lab2->text(), QStringLiteral("（"));
    // The cut is undone in one step and all four digits come back.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("9231"));

    // Tab and Shift+Tab still move the focus in tab order.
    QTest::keyClick(&edit, Qt::Key_Tab);
    // The first keypad button follows the entry in the tab order.
    QVERIFY(form->BtnN7->hasFocus());
    form->Edit1_1->setFocus();
    QTest::keyClick(form->Edit1_1, Qt::Key_Backtab);
    // Going backwards from the first slot field leads to the OK button.
    QVERIFY(form->BtnOk->hasFocus());
    form->Edit1_1->setFocus();
    QTest::keyClick(form->Edit1_1, Qt::Key_Tab);
    QVERIFY(form->Edit1_2->hasFocus());

    // Enter in a slot field runs the check.
    QTest::keyClick(form->Edit1_2, Qt::Key_Enter, Qt::KeypadModifier);
    // 9231 matches none of the nine numbers. 834131 shares only its last two digits, and a
    // possible win needs all the digits typed to agree.
    QCOMPARE(Sounds(desktop), QStringLiteral("N"));
    QVERIFY(edit.hasFocus());
}

void TMainWindowTest::PasteIsUnfilteredButKeptToTheLimit()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    // Pastes with the real key, so Ctrl+V has to get through the key filter as well. The caret or
    // selection set beforehand decides where the text goes.
    const auto paste = [](QLineEdit& field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    };

    // The filter judges single key presses. Letters arriving in a paste stay, and the label counts
    // them like digits.
    paste(*form->Edit, "12ab");
    QCOMPARE(form->Edit->text(), QStringLiteral("12ab"));
    QCOMPARE(form->Lab2->text(), QStringLiteral("（下４"));

    // An over-long paste is cut to fit, where the caret is.
    form->Edit5_1->setText("");
    // This field holds two digits, so only the first two of the seven go in.
    paste(*form->Edit5_1, "1234567");
    QCOMPARE(form->Edit5_1->text(), QStringLiteral("12"));
    form->Edit4_1->setText("41");
    form->Edit4_1->setCursorPosition(1);
    paste(*form->Edit4_1, "999");
    // 41 leaves room for one more character in a field of three. One 9 goes in at the caret,
    // behind the 4.
    QCOMPARE(form->Edit4_1->text(), QStringLiteral("491"));
    // Over a selection: what is selected goes, the paste fills the room.
    form->Edit->setSelection(1, 2);
    paste(*form->Edit, "7777777");
    // 12ab without the selected 2a is 1b, which leaves room for four of the six: four 7s go in
    // between.
    QCOMPARE(form->Edit->text(), QStringLiteral("17777b"));
    QCOMPARE(form->Edit->cursorPosition(), 5);
    // The limit counts CP932 bytes: a full-width digit takes two.
    form->Edit3_1->setText("");
    paste(*form->Edit3_1, "１２３");
    // Each of these digits takes two bytes, so the field of four bytes is full after two of them.
    QCOMPARE(form->Edit3_1->text(), QStringLiteral("１２"));

    // Nothing fits: no change at all, and no change event either.
    QSignalSpy changes(form->Edit5_1, &QLineEdit::textChanged);
    paste(*form->Edit5_1, "3");
    // A typed digit meets the same limit as a paste and must cause no change event either.
    QTest::keyClick(form->Edit5_1, Qt::Key_4);
    QCOMPARE(form->Edit5_1->text(), QStringLiteral("12"));
    QCOMPARE(changes.count(), 0);
}

QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
