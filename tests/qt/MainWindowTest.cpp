// The main window driven through its real widgets: the start-up from a
// program folder, the check, the keypad and the key filter.

#include "FormFixture.h"

#include "qt/Application.h"
#include "qt/Cp932Text.h"
#include "app/Placement.h"
#include "store/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace {

// One character a slot: W white (unchecked), . miss, H hit, P possible.
QString Marks(const TForm1& form)
{
    // The letters follow SlotFields(), so a position names a slot: 0 and 1 are Edit1_1 and
    // Edit1_2, 2 is Edit2_1, 3 and 4 are Edit3_1 and Edit3_2, 5 is Edit4_1, 6 to 8 are Edit5_1 to
    // Edit5_3. A mark with no case adds no letter, so the string comes out short and the
    // comparison fails.
    QString marks;
    for (const QLineEdit* field : form.SlotFields()) {
        switch (FieldMark(*field)) {
        case smUnchecked: marks += u'W'; break;
        case smMiss: marks += u'.'; break;
        case smHit: marks += u'H'; break;
        case smPossible: marks += u'P'; break;
        case smNearMiss: marks += u'N'; break;
        }
    }
    return marks;
}

// The background each field really shows, in the same letters.
QString Colours(const TForm1& form)
{
    // Uses the letters of Marks, so one expected string can be compared with both the stored marks
    // and the palette. White is tested before the button colour. A question mark stands for any
    // other colour and appears in no expected string, so such a field fails its test.
    QString colours;
    for (const QLineEdit* field : form.SlotFields()) {
        const QColor base = field->palette().color(QPalette::Active, QPalette::Base);
        // Both colour groups must agree, or a field would change its colour when the window loses
        // activation.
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

QString Sounds(const TRecordingDesktop& desktop)
{
    // One letter a sound, in the order played, so a comparison also proves that no further sound
    // was made. Whatever is neither Match nor NoMatch reads as R.
    QString sounds;
    for (const TSound sound : desktop.Sounds)
        sounds += sound == TSound::Match ? u'M' : sound == TSound::NoMatch ? u'N' : u'R';
    return sounds;
}

// Key presses with these characters and no key code of their own, as an
// input method or xdotool sends full-width characters.
void TypeText(QWidget& widget, const QString& text)
{
    // sendEvent handles each key before it returns, so the caller can compare the text at once.
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &key);
    }
}

std::filesystem::file_time_type ModifiedAt(const TProgramFolder& folder, const QString& name)
{
    // This overload of last_write_time throws when the file does not exist, so the file must be
    // there before the call.
    return std::filesystem::last_write_time(QFile::encodeName(folder.Host(name)).toStdString());
}

} // namespace

// Qt Test runs initTestCase once before the other slots, so the faces are in place before a form
// is made. A slot ending in _data fills the table for the slot of the same name, which then runs
// once a row. Each test builds its own folder, desktop and form, so none depends on what another
// left behind.
class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The program's faces, as the application installs them.
    void initTestCase() { InstallFontSubstitutions(); }
    void ControlsStandWhereTheLayoutPutsThem();
    void MenuTreeWithShortcutsImagesAndTags();
    void FirstShowingWhitensSwitchesTheFaceAndCentres();
    void PrizeLabelsStopBeforeTheirFields();

    void FirstStartMakesBothFiles();
    void FirstStartNoticeIsCentredInTheWorkArea();
    void SecondStartShowsNoNoticeAndWritesNothing();
    void UnwritableFolderWarnsInsteadOfTheNotice();
    void FolderThatFailsAWriteGivesWayToTheUserFolder();
    void NonNumericAutoShowsTheErrorAndLeavesTheWindowEmpty();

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
    void PasteKeepsTheDigitsThatFit_data();
    void PasteKeepsTheDigitsThatFit();
    void TypingKeepsToTheLimitAndTakesFullWidthDigits();
    void TextsFromFilesKeepTheirBytes();
    void KeysOnTheButtonsGoToTheEntry();
    void DigitCountCaptionReadsAsOneText();
    void TabOutLeavesASelectionInTheEntryOnly_data();
    void TabOutLeavesASelectionInTheEntryOnly();

private:
    static void Type(QWidget& field, const QString& keys);
};

// setFocus without a reason leaves the selection alone, unlike a focus by Tab. After a check,
// which selects the whole entry, the first key typed here therefore replaces the old number
// instead of adding to it.
void TMainWindowTest::Type(QWidget& field, const QString& keys)
{
    field.setFocus();
    QTest::keyClicks(&field, keys);
}

void TMainWindowTest::ControlsStandWhereTheLayoutPutsThem()
{
    // Folder and desktop are declared before the form in these tests, so they are destroyed after
    // it and outlast everything the form does while it closes.
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QCOMPARE(form->centralWidget()->size(), QSize(341, 177));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->font().pixelSize(), 12);

    struct TPlaced {
        QWidget* Control;
        const char* Name;
        QRect Geometry;
        const char* Caption;  // nullptr: none to compare
        int PixelSize;        // of the control's own font; 0: the window's
    };
    // Positions are relative to the parent, which for the nine slot fields is Grp. The keypad
    // steps by 40 across and 28 down, and its right edge, 88 + 37 = 125, is also that of Edit (8 +
    // 117) and BtnOk (48 + 77). Grp ends at 132 + 201 = 333, which leaves 8 of the 341 pixels
    // free.
    const TPlaced controls[] = {
        {form->Bev1, "Bev1", {0, 0, 341, 9}, nullptr, 0},
        {form->Edit, "Edit", {8, 28, 117, 24}, nullptr, 16},
        {form->BtnN7, "BtnN7", {8, 60, 37, 25}, "７", 15},
        {form->BtnN8, "BtnN8", {48, 60, 37, 25}, "８", 15},
        {form->BtnN9, "BtnN9", {88, 60, 37, 25}, "９", 15},
        {form->BtnN4, "BtnN4", {8, 88, 37, 25}, "４", 15},
        {form->BtnN5, "BtnN5", {48, 88, 37, 25}, "５", 15},
        {form->BtnN6, "BtnN6", {88, 88, 37, 25}, "６", 15},
        {form->BtnN1, "BtnN1", {8, 116, 37, 25}, "１", 15},
        {form->BtnN2, "BtnN2", {48, 116, 37, 25}, "２", 15},
        {form->BtnN3, "BtnN3", {88, 116, 37, 25}, "３", 15},
        {form->BtnN0, "BtnN0", {8, 144, 37, 25}, "０", 15},
        {form->BtnOk, "BtnOk", {48, 144, 77, 25}, "確認", 0},
        {form->Grp, "Grp", {132, 8, 201, 161}, nullptr, 0},
        {form->Edit1_1(), "Edit1_1", {72, 19, 57, 23}, nullptr, 15},
        {form->Edit1_2(), "Edit1_2", {136, 19, 57, 23}, nullptr, 15},
        {form->Edit2_1(), "Edit2_1", {72, 47, 57, 23}, nullptr, 15},
        {form->Edit3_1(), "Edit3_1", {72, 75, 57, 23}, nullptr, 15},
        {form->Edit3_2(), "Edit3_2", {136, 75, 57, 23}, nullptr, 15},
        {form->Edit4_1(), "Edit4_1", {72, 103, 57, 23}, nullptr, 15},
        {form->Edit5_1(), "Edit5_1", {72, 131, 37, 23}, nullptr, 15},
        {form->Edit5_2(), "Edit5_2", {114, 131, 37, 23}, nullptr, 15},
        {form->Edit5_3(), "Edit5_3", {156, 131, 37, 23}, nullptr, 15},
    };
    // A failed comparison returns from the whole test, so the first wrong control ends the run;
    // the name passed to QVERIFY2 tells which one is missing.
    for (const TPlaced& placed : controls) {
        QVERIFY2(placed.Control, placed.Name);
        QCOMPARE(placed.Control->objectName(), QString::fromLatin1(placed.Name));
        QCOMPARE(placed.Control->geometry(), placed.Geometry);
        // Only push buttons may carry a caption in the table, as the cast gives null for anything
        // else.
        if (placed.Caption)
            QCOMPARE(qobject_cast<QPushButton*>(placed.Control)->text(), QString::fromUtf8(placed.Caption));
        QCOMPARE(placed.Control->font().pixelSize(), placed.PixelSize ? placed.PixelSize : 12);
    }
    QVERIFY(form->Edit->font().bold());
    QCOMPARE(form->Grp->title(), QStringLiteral("当せん番号 （Ａ組Ｂ組共通）"));
    // Name and Tag run in step: BtnN7 must carry 7.
    for (int digit = 0; digit < 10; ++digit) {
        const auto* key = form->findChild<QPushButton*>(QStringLiteral("BtnN%1").arg(digit));
        QCOMPARE(key->property("Tag").toInt(), digit);
    }
    QVERIFY(form->BtnOk->isDefault());
    for (const QLineEdit* field : form->SlotFields())
        QCOMPARE(field->parentWidget(), form->Grp);

    // Labels size themselves to their caption; where they stand is fixed.
    struct TLabelled {
        QLabel* Label;
        const char* Name;
        QPoint Position;
        const char* Caption;
    };
    // No size stands in this table, since it depends on the font. Each label is instead compared
    // with its own size hint, which fails if a caption or font is changed without resizing the
    // label.
    const TLabelled labels[] = {
        {form->Lab1, "Lab1", {8, 12}, "下１桁～６桁:"},
        {form->Lab2, "Lab2", {80, 12}, "（"},
        {form->Lab3, "Lab3", {108, 12}, "桁）"},
        {form->LabT1(), "LabT1", {8, 22}, "１等(\u3000 ６桁):"},
        {form->LabT2(), "LabT2", {8, 50}, "２等(下５桁):"},
        {form->LabT3(), "LabT3", {8, 78}, "３等(下４桁):"},
        {form->LabT4(), "LabT4", {8, 106}, "４等(下３桁):"},
        {form->LabT5(), "LabT5", {8, 134}, "５等(下２桁):"},
    };
    for (const TLabelled& labelled : labels) {
        QVERIFY2(labelled.Label, labelled.Name);
        QCOMPARE(labelled.Label->objectName(), QString::fromLatin1(labelled.Name));
        QCOMPARE(labelled.Label->pos(), labelled.Position);
        QCOMPARE(labelled.Label->text(), QString::fromUtf8(labelled.Caption));
        QCOMPARE(labelled.Label->size(), labelled.Label->sizeHint());
    }
    for (const QLabel* label : {form->LabT1(), form->LabT5()})
        QCOMPARE(label->parentWidget(), form->Grp);

    // Tab order: the entry, the keypad row by row, the check button, the slots.
    const QList<QWidget*> tabOrder{form->Edit,    form->BtnN7,   form->BtnN8,   form->BtnN9,
                                   form->BtnN4,   form->BtnN5,   form->BtnN6,   form->BtnN1,
                                   form->BtnN2,   form->BtnN3,   form->BtnN0,   form->BtnOk,
                                   form->Edit1_1(), form->Edit1_2(), form->Edit2_1(), form->Edit3_1(),
                                   form->Edit3_2(), form->Edit4_1(), form->Edit5_1(), form->Edit5_2(),
                                   form->Edit5_3()};
    // The focus chain is a ring through the widgets, including those that take no focus. The walk
    // starts at the entry, ends when it comes round to it, and keeps only enabled widgets of this
    // window that Tab can reach.
    QList<QWidget*> chain{form->Edit};
    for (QWidget* next = form->Edit->nextInFocusChain(); next != form->Edit; next = next->nextInFocusChain())
        if (next->window() == form.get() && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled())
            chain << next;
    QCOMPARE(chain, tabOrder);
}

void TMainWindowTest::MenuTreeWithShortcutsImagesAndTags()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QCOMPARE(form->Menu1, form->menuBar());
    // A native bar would be drawn by the system outside the window, as on macOS; this one has to
    // stay inside it.
    QVERIFY(!form->Menu1->isNativeMenuBar());

    struct TItem {
        const char* Name;
        const char* Caption;  // "-": a separator
        QKeySequence Shortcut;
        bool Image;
        // Zero is a real tag, that of mmmAuto0, so an item without one needs a negative value.
        int Tag;  // -1: none
    };
    struct TMenu {
        QMenu* Menu;
        const char* Name;
        const char* Caption;
        QList<TItem> Items;
    };
    // Menus and items are compared by position, so a new item has to be entered here at the place
    // where it stands in the menu.
    const QList<TMenu> menus{
        {form->mmmFile, "mmmFile", "ファイル(&F)",
         {{"mmmOpen", "構成をファイルから開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), true, -1},
          {"mmmSave", "この構成をファイルに保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S), true, -1},
          {"mmmOverwrite", "上書き保存(&W)", {}, false, -1},
          {"mmmNew", "新しい構成(&N)", {}, false, -1},
          {"mmmFromAnnouncement", "当せん番号を貼り付けて作成(&P)", {}, false, -1},
          {"mmmCalendar", "カレンダーに追加(&C)...", {}, false, -1},
          {"mmmEdit", "等級の編集(&E)...", {}, false, -1},
          {"mmmRecord", "確認の記録(&L)...", QKeySequence(Qt::CTRL | Qt::Key_L), false, -1},
          {"mmmImages", "画像から読み取り(&I)...", {}, false, -1},
          {"mmm100", "-", {}, false, -1},
          {"mmmExit", "アプリケーションの終了(&X)", {}, true, -1}}},
        {form->mmmAutoMenu, "mmmAutoMenu", "自動確認(&A)",
         {{"mmmAuto1", "下１桁目で自動確認(&1)", {}, false, 1},
          {"mmmAuto2", "下２桁目で自動確認(&2)", {}, false, 2},
          {"mmmAuto3", "下３桁目で自動確認(&3)", {}, false, 3},
          {"mmmAuto4", "下４桁目で自動確認(&4)", {}, false, 4},
          {"mmmAuto5", "下５桁目で自動確認(&5)", {}, false, 5},
          {"mmmAuto6", "６桁目で自動確認(&6)", {}, false, 6},
          {"mmmAuto0", "自動確認は行わない(&N)", {}, false, 0}}},
        {form->mmmHelp, "mmmHelp", "ヘルプ(&H)",
         {{"mmmUse", "使い方(&H)...", QKeySequence(Qt::Key_F1), false, -1},
          {"mmmReadme", "説明ファイル(&R)...", {}, false, -1},
          {"mmm301", "-", {}, false, -1},
          {"mmmVersion", "バージョン情報(&V)...", {}, false, -1}}},
    };
    // Comparing the whole list proves the order of the three menus and that the bar holds nothing
    // else.
    QList<QAction*> bar;
    for (const TMenu& menu : menus)
        bar << menu.Menu->menuAction();
    QCOMPARE(form->Menu1->actions(), bar);
    for (const TMenu& menu : menus) {
        QCOMPARE(menu.Menu->objectName(), QString::fromLatin1(menu.Name));
        QCOMPARE(menu.Menu->title(), QString::fromUtf8(menu.Caption));
        const QList<QAction*> items = menu.Menu->actions();
        // With the counts equal, the index below is valid in both lists; on a difference the test
        // returns here.
        QCOMPARE(items.size(), menu.Items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const TItem& expected = menu.Items[i];
            const QAction& item = *items[i];
            QCOMPARE(item.objectName(), QString::fromLatin1(expected.Name));
            // The string_view compares the characters; comparing the two char pointers would
            // compare addresses.
            QCOMPARE(item.isSeparator(), std::string_view(expected.Caption) == "-");
            if (!item.isSeparator())
                QCOMPARE(item.text(), QString::fromUtf8(expected.Caption));
            QCOMPARE(item.shortcut(), expected.Shortcut);
            // True when exactly one of the two holds: the icon is null, or an image is expected.
            // An image that is missing and one that is not expected both fail.
            QVERIFY2(item.icon().isNull() != expected.Image, expected.Name);
            QCOMPARE(item.isCheckable(), expected.Tag >= 0);
            if (expected.Tag >= 0) {
                QCOMPARE(item.property("Tag").toInt(), expected.Tag);
                QCOMPARE(item.actionGroup(), form->AutoGroup);
                // AutoItems is indexed by tag and not by place in the menu: mmmAuto0 is the last
                // item shown but the first in the array. Code that picks an item by its digit
                // count relies on this.
                QCOMPARE(form->AutoItems[static_cast<std::size_t>(expected.Tag)], &item);
            }
        }
    }
    // Being exclusive, the group has at most one checked item. The seven are the digit counts 1 to
    // 6 and the 0 that turns the automatic check off.
    QVERIFY(form->AutoGroup->isExclusive());
    QCOMPARE(form->AutoGroup->actions().size(), 7);
}

void TMainWindowTest::FirstShowingWhitensSwitchesTheFaceAndCentres()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    // One field is coloured before the showing, so that white fields afterwards prove the handler
    // whitened them and were not simply white from the start.
    SetFieldMark(*form->Edit3_1(), smHit);
    form->show();
    // The frame and its final place are known only once the window system has put the window up.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QCOMPARE(Marks(*form), QStringLiteral("WWWWWWWWW"));
    QCOMPARE(Colours(*form), QStringLiteral("WWWWWWWWW"));
    // The window's face changes; the fields and the keypad keep their own.
    for (const QWidget* control : std::initializer_list<const QWidget*>{form.get(), form->Lab1, form->Lab2,
                                                                        form->LabT3(), form->Grp, form->BtnOk})
        QVERIFY2(control->font().family() == QStringLiteral("MS UI Gothic"), qPrintable(control->objectName()));
    for (const QWidget* control : std::initializer_list<const QWidget*>{form->Edit, form->Edit1_1(), form->BtnN5})
        QVERIFY2(control->font().family() != QStringLiteral("MS UI Gothic"), qPrintable(control->objectName()));
    // The new face changes the width of the text, so the label must have been sized again after
    // the switch.
    QCOMPARE(form->Lab1->size(), form->Lab1->sizeHint());

    // Centred in the work area, the halves taken apart.
    const QRect area = form->screen()->availableGeometry();
    // The frame counts the title bar and borders too. Halving each width on its own matters when
    // one is odd: with an area 1000 wide and a window 341 wide, 500 - 170 gives 330, whereas (1000
    // - 341) / 2 gives 329.
    const QRect placed = form->frameGeometry();
    QCOMPARE(placed.left(), area.left() + area.width() / 2 - placed.width() / 2);
    QCOMPARE(placed.top(), area.top() + area.height() / 2 - placed.height() / 2);

    // Shown again (as after a restore from minimised): the show handler does not run again.
    SetFieldMark(*form->Edit3_1(), smHit);
    // The window is moved into the corner so that a second centring would show, just as the new
    // mark would show a second whitening.
    form->move(area.topLeft());
    QShowEvent again;
    QApplication::sendEvent(form.get(), &again);
    QCOMPARE(Marks(*form), QStringLiteral("WWWHWWWWW"));
    QCOMPARE(form->frameGeometry().topLeft(), area.topLeft());
}

void TMainWindowTest::PrizeLabelsStopBeforeTheirFields()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    // The form has to be shown first, because the first showing changes the labels' face and with
    // it the width of their text.
    auto form = ShowForm(desktop, folder);
    // Each label is paired with the leftmost field of its row, the only one it could run into.
    const std::pair<const QLabel*, const QLineEdit*> rows[] = {
        {form->LabT1(), form->Edit1_1()}, {form->LabT2(), form->Edit2_1()}, {form->LabT3(), form->Edit3_1()},
        {form->LabT4(), form->Edit4_1()}, {form->LabT5(), form->Edit5_1()},
    };
    for (const auto& [label, field] : rows) {
        // The text's last pixel, then at least one free pixel before the field.
        const int textEnd = label->x() + label->contentsRect().left()
                          + static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
        QVERIFY2(textEnd < field->x(), qPrintable(QStringLiteral("%1 ends at %2, %3 starts at %4")
                                                      .arg(label->objectName()).arg(textEnd)
                                                      .arg(field->objectName()).arg(field->x())));
    }
}

void TMainWindowTest::FirstStartMakesBothFiles()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);

    QCOMPARE(folder.Read(File2004), File2004Bytes());
    // The settings hold the file's entry and no Auto line yet;
    // FolderThatFailsAWriteGivesWayToTheUserFolder shows that choosing an item of the auto menu
    // adds one.
    QCOMPARE(folder.Read("tavinko.ini"), folder.FileSetting(File2004));

    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& notice = desktop.Messages.front();
    QCOMPARE(notice.Text, QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を作成しました。\r\n"
                                         "（この構成ファイルはオリジナルのものも作れます）"));
    QCOMPARE(notice.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(notice.Icon, QMessageBox::Information);
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(notice.Owner, static_cast<QWidget*>(form.get()));
    QCOMPARE(notice.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // With no Auto setting to read, the start falls back to 0, and the menu and the checking must
    // agree on it.
    QVERIFY(form->mmmAuto0->isChecked());
    QCOMPARE(form->AutoGroup->checkedAction(), form->mmmAuto0);
    QCOMPARE(form->Checking.AutoCheckDigits(), 0);
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(Marks(*form), QStringLiteral("WWWWWWWWW"));
    QCOMPARE(Colours(*form), QStringLiteral("WWWWWWWWW"));
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
    // The document keeps its names as code page 932 bytes, so the expected path is converted
    // before it is compared.
    QCOMPARE(form->Document.OpenDialogName(), folder.Cp932(File2004));
    QCOMPARE(form->Document.Path(), folder.Cp932(File2004));
}

void TMainWindowTest::FirstStartNoticeIsCentredInTheWorkArea()
{
    TProgramFolder folder;
    // This test puts up a real message box instead of recording it, so the answer has to be
    // arranged before the form is created.
    TSystemDesktop system;
    QString text;
    QRect placed;
    QRect expected;
    // Starts as true so that the test fails if the box never came up and the function below never
    // ran.
    bool ownerShown = true;
    AnswerWhenUp<QMessageBox>(*QCoreApplication::instance(), [&](QMessageBox& box) {
        text = box.text();
        ownerShown = box.parentWidget() && box.parentWidget()->isVisible();
        const QRect area = box.screen()->availableGeometry();
        // Each try measures the box anew and stores both rectangles outside, so the comparison at
        // the end sees the last state even when the wait ran out. The window system may place the
        // box some time after it is up.
        const auto centred = [&] {
            placed = box.frameGeometry();
            // QRect::right() and bottom() name the last pixel inside, while the work area is given
            // by its outer edges: an area from 0 that is 1920 wide has right() 1919 and needs
            // 1920.
            const TPoint place = CentreInWorkArea(placed.width(), placed.height(),
                                                  {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
            expected = QRect(QPoint(place.X, place.Y), placed.size());
            return placed == expected;
        };
        // Only a warning here, because the box must still be answered below or the start would go
        // on waiting for it. The comparison at the end reports the failure.
        if (!QTest::qWaitFor(centred))
            qWarning("the notice was not centred");
        box.button(QMessageBox::Ok)->click();
    });

    // Returns only after the notice has been answered, so what the function above stored can be
    // read from here on.
    auto form = CreateForm(system, folder);

    QVERIFY(text.startsWith(QStringLiteral("2004 年の当せん番号構成ファイル")));
    // The notice comes up while the form is being created, before it is shown, which is why it is
    // centred in the work area and not over its owner.
    QVERIFY(!ownerShown);
    // Two empty rectangles would be equal as well; the width proves that a real box was measured.
    QVERIFY(placed.width() > 100);
    QCOMPARE(placed, expected);
}

void TMainWindowTest::SecondStartShowsNoNoticeAndWritesNothing()
{
    TProgramFolder folder;
    {
        // The inner block ends the first run completely, form and desktop destroyed, before the
        // second one begins.
        TRecordingDesktop desktop;
        auto first = CreateForm(desktop, folder);
    }
    const QByteArray numbers = folder.Read(File2004);
    const QByteArray settings = folder.Read("tavinko.ini");
    // The times are kept besides the bytes, since writing the same content again would leave the
    // bytes equal.
    const auto numbersTime = ModifiedAt(folder, File2004);
    const auto settingsTime = ModifiedAt(folder, "tavinko.ini");
    // Hidden files are listed too, so a temporary or backup file left by the second start would be
    // noticed.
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
    // No user data folder can be made under a file either.
    TProgramFolder folder;
    QVERIFY(QFile::link(folder.Host("missing/2004.dat"), folder.Host(File2004)));
    folder.Write("file", "x");
    TRecordingDesktop desktop;
    // The braces name the program folder and the user data folder. The second is put under a
    // regular file, so both places for the 2004 file are closed and only the warning remains.
    auto form = ShowForm(desktop, {folder.Host(QString()), folder.Host("file/user")});

    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& warning = desktop.Messages.front();
    // The message joins a fixed text with the store's own reason, which is kept in code page 932
    // and has to be converted first.
    QCOMPARE(warning.Text, QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を"
                                          "プログラムのフォルダに作成できませんでした。\r\n")
                               + FromCp932(StoreFaultText(TStoreFault::FolderMissing)));
    QCOMPARE(warning.Icon, QMessageBox::Warning);
    QCOMPARE(warning.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(warning.Owner, static_cast<QWidget*>(form.get()));
    // The numbers are built in: the fields get them though no file holds them.
    QCOMPARE(Texts(*form), Texts2004);
    QVERIFY(form->mmmAuto0->isChecked());
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
}

void TMainWindowTest::FolderThatFailsAWriteGivesWayToTheUserFolder()
{
    // The folder's rights allow files, but the 2004 file cannot be written.
    TProgramFolder folder;
    QVERIFY(QFile::link(folder.Host("missing/2004.dat"), folder.Host(File2004)));
    TRecordingDesktop desktop;
    // Passed alone, the folder brings user-data as its user data folder, which can be made here.
    // The failed write is therefore no warning: the notice only adds where the file went.
    auto form = ShowForm(desktop, folder);

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Information);
    QVERIFY(desktop.Messages[0].Text.endsWith(
        QStringLiteral("\r\n作成した場所: ユーザーのデータ フォルダ「%1/」").arg(folder.Host("user-data"))));
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(form->Document.Path(), folder.Cp932("user-data/" + File2004));
    QCOMPARE(folder.Read("user-data/" + File2004), File2004Bytes());
    // Choosing an item saves it at once, and the settings go to the user folder together with the
    // number file, not back to the program folder.
    form->mmmAuto3->trigger();
    QCOMPARE(folder.Read("user-data/tavinko.ini"), folder.FileSetting("user-data/" + File2004) + "Auto=3\r\n");
}

void TMainWindowTest::NonNumericAutoShowsTheErrorAndLeavesTheWindowEmpty()
{
    TProgramFolder folder;
    // The value is present but no integer. The settings name no number file, so a start that went
    // on would make the 2004 file, which the test can then look for.
    const QByteArray settings = SettingsFile("Auto=abc\r\n");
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

    // No item is checked at all, which is different from mmmAuto0 being checked; the digit count
    // is still 0, so typing starts no check.
    QVERIFY(form->AutoGroup->checkedAction() == nullptr);
    QCOMPARE(form->Checking.AutoCheckDigits(), 0);
    QCOMPARE(Texts(*form), QStringList(9, QString()));
    QVERIFY(form->Document.OpenDialogName().empty());
    QVERIFY(form->Document.Path().empty());
    QCOMPARE(form->windowTitle(), QString());
    // The start stops at the bad value, before the steps that would make the number file and write
    // the settings.
    QVERIFY(!QFile::exists(folder.Host(File2004)));
    QCOMPARE(folder.Read("tavinko.ini"), settings);
    // The window works all the same.
    Type(*form->Edit, "43");
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // All nine fields are empty, so the number 43 can match nothing, but the check itself runs.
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

    // The entry is compared by its last digits. Here the whole number agrees with Edit1_1, the
    // first letter.
    QTest::newRow("first prize") << 0 << "834131" << true << "834131" << "H........" << "M";
    // Edit2_1 takes five digits, so only 24826 counts and the leading 9 is passed over.
    QTest::newRow("second prize by the last five") << 0 << "924826" << true << "924826" << "..H......" << "M";
    QTest::newRow("fourth prize") << 0 << "411" << true << "411" << ".....H..." << "M";
    // Of 12343 only the last two digits, 43, agree with a slot, that of Edit5_2.
    QTest::newRow("fifth prize from five digits") << 0 << "12343" << true << "12343" << ".......H." << "M";
    QTest::newRow("one digit, possible wins") << 0 << "3" << true << "3" << ".......PP" << "M";
    // With fewer digits than a slot needs, agreement so far counts as possible: 1 ends both 834131
    // in Edit1_1 and 411 in Edit4_1.
    QTest::newRow("first and fourth possible") << 0 << "1" << true << "1" << "P....P..." << "M";
    QTest::newRow("no match") << 0 << "999999" << true << "999999" << "........." << "N";
    // An empty entry is still checked: every slot is a miss and the sound is the one for no match.
    QTest::newRow("empty entry") << 0 << "" << true << "" << "........." << "N";
    QTest::newRow("auto off: no check") << 0 << "43" << false << "43" << "WWWWWWWWW" << "";
    QTest::newRow("auto 2 checks by itself") << 2 << "43" << false << "43" << ".......H." << "M";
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
    // The count reaches the form through the settings file, as in a real start; the two checks
    // after the form is shown make sure it arrived before any key is typed.
    folder.Write("tavinko.ini", SettingsFile(QStringLiteral("Auto=%1\r\n").arg(autoDigits)));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QCOMPARE(form->Checking.AutoCheckDigits(), autoDigits);
    QVERIFY(form->AutoItems[static_cast<std::size_t>(autoDigits)]->isChecked());

    Type(*form->Edit, keys);
    if (enter)
        QTest::keyClick(form->Edit, Qt::Key_Return);

    // In the row of the third digit, 8 and 3 bring the check by themselves, which sounds and
    // selects 83. The 5 then replaces that selection and whitens the fields, so the entry is 5 and
    // only one sound was made.
    QCOMPARE(form->Edit->text(), entry);
    QCOMPARE(Marks(*form), marks);
    QCOMPARE(Colours(*form), marks);
    QCOMPARE(Sounds(desktop), sounds);
    QCOMPARE(Texts(*form), Texts2004);
    // Marks that are not all white mean the check came last, and it leaves the focus on the entry
    // with all of it selected. For the empty entry both texts are empty.
    if (marks != "WWWWWWWWW") {
        QVERIFY(form->Edit->hasFocus());
        QCOMPARE(form->Edit->selectedText(), entry);
    }
}

void TMainWindowTest::LongTextFromAFileStaysWholeUntilACheck()
{
    TProgramFolder folder;
    // The keys in the file are not numbered like the fields: Fifth1 fills Edit4_1 and Fourth1
    // fills Edit5_1.
    folder.Write("set.dat", NumberFile("Fifth1=90411\r\nFourth1=7\r\n"));
    folder.Write("tavinko.ini", folder.FileSetting("set.dat"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QCOMPARE(form->Edit4_1()->text(), QStringLiteral("90411"));

    // Typing cannot make it longer still.
    form->Edit4_1()->setFocus();
    // Moves the caret to the end without selecting, so the digit would be added and not replace
    // anything.
    form->Edit4_1()->end(false);
    QTest::keyClick(form->Edit4_1(), Qt::Key_5);
    QCOMPARE(form->Edit4_1()->text(), QStringLiteral("90411"));

    Type(*form->Edit, "411");
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // The check first brings each number to its slot's length: 90411 loses its leading digits and
    // becomes 411, which the entry then hits, and 7 gets a leading zero and becomes 07.
    QCOMPARE(form->Edit4_1()->text(), QStringLiteral("411"));
    QCOMPARE(form->Edit5_1()->text(), QStringLiteral("07"));
    QCOMPARE(Marks(*form), QStringLiteral(".....H..."));
    QCOMPARE(Sounds(desktop), QStringLiteral("M"));
}

void TMainWindowTest::ColoursResetByEdit1_1Only()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    // The entry is cleared first because the second call finds a 5 in it: typing on would give
    // 583413, as the sixth digit fills the entry.
    const auto check = [&] {
        form->Edit->clear();
        Type(*form->Edit, "834131");
        QTest::keyClick(form->Edit, Qt::Key_Return);
    };

    check();
    QCOMPARE(Marks(*form), QStringLiteral("H........"));
    // Editing Edit1_1 whitens it alone; the entry's next change then asks
    // only Edit1_1, finds it white and leaves the others as they are.
    form->Edit1_1()->setFocus();
    QTest::keyClick(form->Edit1_1(), Qt::Key_Backspace);
    QCOMPARE(Marks(*form), QStringLiteral("W........"));
    // The selection made by the check outlives the move of the focus to Edit1_1, so the 5 replaces
    // the whole number.
    Type(*form->Edit, "5");
    QCOMPARE(form->Edit->text(), QStringLiteral("5"));
    QCOMPARE(Marks(*form), QStringLiteral("W........"));
    QCOMPARE(Colours(*form), QStringLiteral("W........"));

    // Puts back the digit taken by Backspace; without it the next check could not hit Edit1_1.
    form->Edit1_1()->setText("834131");
    check();
    QCOMPARE(Marks(*form), QStringLiteral("H........"));
    // Another field edited: Edit1_1 still coloured, so the entry clears all nine.
    form->Edit4_1()->setFocus();
    QTest::keyClick(form->Edit4_1(), Qt::Key_Backspace);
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

    QStringList changes;  // every change of the entry that is reported as one
    // Connected after the typing and the selection, so the list holds only what the clicks change.
    connect(form->Edit, &QLineEdit::textChanged, form.get(), [&](const QString& text) { changes << text; });
    QTest::mouseClick(form->BtnN6, Qt::LeftButton);

    // The 6 takes the place of 34 in 12345: 12, 6 and 5 make 1265, with the caret behind the 6 at
    // 3.
    QCOMPARE(form->Edit->text(), QStringLiteral("1265"));
    QCOMPARE(form->Edit->cursorPosition(), 3);
    // The deletion of the selection is no change of its own; the insertion is exactly one.
    QCOMPARE(changes, QStringList({QStringLiteral("1265")}));
    // Lab2 tells how many digits are entered, counted from the end of the number; it has to follow
    // each change of the entry.
    QCOMPARE(form->Lab2->text(), QStringLiteral("（下４"));
    // The button keeps the focus, so the entry's selection and caret must be used while the entry
    // itself has none.
    QVERIFY(form->BtnN6->hasFocus());

    // The caret stays where the digit went.
    QTest::mouseClick(form->BtnN4, Qt::LeftButton);
    // From caret 3 the 4 goes between 6 and 5: 126, 4 and 5.
    QCOMPARE(form->Edit->text(), QStringLiteral("12645"));
}

void TMainWindowTest::KeypadOnAFullEntryChangesNothing()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    Type(*form->Edit, "123456");
    // The spy is made after the typing, so it counts only what the click does. Six digits with
    // nothing selected leave no room.
    QSignalSpy changes(form->Edit, &QLineEdit::textChanged);

    QTest::mouseClick(form->BtnN7, Qt::LeftButton);
    QCOMPARE(form->Edit->text(), QStringLiteral("123456"));
    QCOMPARE(changes.count(), 0);
    // Six digits are the whole number, so the first character gives way to a wide blank and a
    // space, and the digit keeps its column on the screen.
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
    // The new digit changes the entry while Edit1_1 is still coloured, and that change whitens all
    // nine fields.
    QCOMPARE(Marks(*form), QStringLiteral("WWWWWWWWW"));
    QVERIFY(form->BtnN7->hasFocus());

    // Enter on the focused button presses it again; a typed digit goes to the entry.
    QTest::keyClick(form->BtnN7, Qt::Key_Return);
    QCOMPARE(form->Edit->text(), QStringLiteral("77"));
    QTest::keyClick(form->BtnN7, Qt::Key_1);
    QCOMPARE(form->Edit->text(), QStringLiteral("771"));
    // Still the one sound of the first check: Enter on a keypad button presses that button and
    // does not run the check.
    QCOMPARE(Sounds(desktop), QStringLiteral("M"));
}

void TMainWindowTest::KeypadDigitCanCompleteAnAutoCheck()
{
    TProgramFolder folder;
    folder.Write("tavinko.ini", SettingsFile("Auto=1\r\n"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);

    // A clicked digit counts towards the automatic check like a typed one and gives the same marks
    // as the row for the single digit 3 in CheckColoursAndSounds.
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
    // The entry and the nine slots must behave alike, except for Ctrl+A.
    QList<QLineEdit*> fields{form->Edit};
    for (QLineEdit* field : form->SlotFields())
        fields << field;

    for (QLineEdit* field : fields) {
        // One digit leaves room for a second even in the two-digit slots, and gives Ctrl+A
        // something it could select.
        field->setText("1");
        field->setFocus();
        QSignalSpy changes(field, &QLineEdit::textChanged);
        QTest::keyClicks(field, "a Z-.+");
        if (field != form->Edit)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);  // code 1; the entry selects all with it
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);  // code 25
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(field, Qt::Key_5, Qt::AltModifier);  // goes to the menu on Windows
        // A half-width katakana: codes from 128 up are negative. (A full-width
        // digit is a digit: see TypingKeepsToTheLimitAndTakesFullWidthDigits.)
        TypeText(*field, QStringLiteral("ｱ"));
        QCOMPARE(field->text(), QStringLiteral("1"));
        QVERIFY2(!field->hasSelectedText(), qPrintable(field->objectName()));  // Ctrl+A selected nothing
        QCOMPARE(changes.count(), 0);
        // A last digit proves that the field still accepts input and that the swallowed keys did
        // not move the caret.
        QTest::keyClick(field, Qt::Key_2);
        QCOMPARE(field->text(), QStringLiteral("12"));
    }
    // A swallowed key is silent; the refusal sound belongs to pasting.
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
    // From behind the 3, two steps left put the caret after the 1, so the 9 makes 1923.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_9);
    QCOMPARE(edit.text(), QStringLiteral("1923"));
    QTest::keyClick(&edit, Qt::Key_Home);
    // X11 gives Delete the text "\x7f": it still deletes, as it delivers no character.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(&edit, &del);
    QCOMPARE(edit.text(), QStringLiteral("923"));
    // Right at the end of the text has nowhere to go and must not disturb the caret: the 1 is
    // still added last.
    QTest::keyClick(&edit, Qt::Key_End);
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
    // With no digit left, the caption shrinks to its opening bracket.
    QCOMPARE(form->Lab2->text(), QStringLiteral("（"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("9231"));

    // Tab and Shift+Tab still move the focus in tab order.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QVERIFY(form->BtnN7->hasFocus());
    form->Edit1_1()->setFocus();
    QTest::keyClick(form->Edit1_1(), Qt::Key_Backtab);
    QVERIFY(form->BtnOk->hasFocus());
    form->Edit1_1()->setFocus();
    QTest::keyClick(form->Edit1_1(), Qt::Key_Tab);
    QVERIFY(form->Edit1_2()->hasFocus());

    // Enter in a slot field runs the check.
    QTest::keyClick(form->Edit1_2(), Qt::Key_Enter, Qt::KeypadModifier);
    // The number 9231 matches nothing. The single letter also shows that none of the editing above
    // ran a check. Enter on the number pad has a key code of its own, so it is tried here besides
    // Return.
    QCOMPARE(Sounds(desktop), QStringLiteral("N"));
    QVERIFY(edit.hasFocus());
}

void TMainWindowTest::PasteKeepsTheDigitsThatFit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selStart");   // the caret when nothing is selected
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("sounds");  // R: the refusal sound
    // The sound tells whether anything but blanks at the ends was lost: dropped letters give R
    // although the digits are taken.
    QTest::newRow("entry, letters dropped") << "Edit" << "" << 0 << 0 << "12ab" << "12" << 2 << "R";
    // All six digits fit, but the hyphen between them is dropped, and that alone brings the sound;
    // the blanks at the ends do not.
    QTest::newRow("entry, blanks at the ends, a hyphen") << "Edit" << "" << 0 << 0 << " 45-5756 " << "455756" << 6 << "R";
    QTest::newRow("entry, eight digits") << "Edit" << "" << 0 << 0 << "12組455756" << "" << 0 << "R";
    QTest::newRow("entry, full-width digits") << "Edit" << "" << 0 << 0 << "４５５７５６" << "455756" << 6 << "";
    // The selection is 23, so 1, 77 and 456 remain, with the caret behind the pasted digits at 3.
    QTest::newRow("entry, over a selection") << "Edit" << "123456" << 1 << 2 << "77" << "177456" << 3 << "";
    // Four digits stay and three come, which makes seven in a field for six. Digits that do not
    // all fit are refused together, and the selection stays undeleted.
    QTest::newRow("entry, more than the selection") << "Edit" << "123456" << 1 << 2 << "777" << "123456" << 0 << "R";
    QTest::newRow("slot, a line from a list") << "Edit1_1" << "" << 0 << 0 << " 455756\r\n" << "455756" << 6 << "";
    QTest::newRow("slot, full-width digits") << "Edit3_1" << "" << 0 << 0 << "１２３" << "123" << 3 << "";
    QTest::newRow("slot, too many digits") << "Edit5_1" << "" << 0 << 0 << "1234567" << "" << 0 << "R";
    // The caret stands between 4 and 1, so the 9 gives 491; the next row would give four digits in
    // a field for three.
    QTest::newRow("slot, where the caret is") << "Edit4_1" << "41" << 1 << 0 << "9" << "491" << 2 << "";
    QTest::newRow("slot, more than the room") << "Edit4_1" << "41" << 1 << 0 << "99" << "41" << 1 << "R";
}

void TMainWindowTest::PasteKeepsTheDigitsThatFit()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, caret);
    QFETCH(QString, sounds);
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    auto* edit = form->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setText(before);
    edit->setFocus();
    // The caret or selection is set after the focus, so that taking the focus cannot change it
    // again.
    if (selLength > 0)
        edit->setSelection(selStart, selLength);
    else
        edit->setCursorPosition(selStart);
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), after);
    // The caret column counts only where the text changed.
    if (after != before)
        QCOMPARE(edit->cursorPosition(), caret);
    // Nothing taken: no change at all, and no change event either.
    QCOMPARE(changes.count(), after == before ? 0 : 1);
    // A paste that replaces a selection still reports one change, not a deletion and an insertion,
    // so an automatic check never sees the text in between.
    QCOMPARE(Sounds(desktop), sounds);
}

void TMainWindowTest::TypingKeepsToTheLimitAndTakesFullWidthDigits()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    // A full-width digit typed (an input method's, or xdotool's) is its ASCII digit.
    form->Edit->setFocus();
    TypeText(*form->Edit, QStringLiteral("４５５"));
    QCOMPARE(form->Edit->text(), QStringLiteral("455"));
    QCOMPARE(form->Lab2->text(), QStringLiteral("（下３"));
    // Emptied first, because the numbers read at the start already fill the field; the slot then
    // has room for all four digits.
    form->Edit3_1()->setText("");
    TypeText(*form->Edit3_1(), QStringLiteral("５０３７"));
    QCOMPARE(form->Edit3_1()->text(), QStringLiteral("5037"));
    // A digit at the limit is refused without a sound, as a full field refuses it.
    form->Edit5_1()->setText("12");
    form->Edit5_1()->setCursorPosition(2);
    QSignalSpy changes(form->Edit5_1(), &QLineEdit::textChanged);
    QTest::keyClick(form->Edit5_1(), Qt::Key_4);
    TypeText(*form->Edit5_1(), QStringLiteral("４"));
    QCOMPARE(form->Edit5_1()->text(), QStringLiteral("12"));
    QCOMPARE(changes.count(), 0);
    // Typing past the limit is silent, while a paste that does not fit sounds a refusal.
    QCOMPARE(Sounds(desktop), QString());
}

void TMainWindowTest::TextsFromFilesKeepTheirBytes()
{
    // Full-width digits from a file fold as typed ones do; the file keeps them
    // through a check and a save, since the number was not edited.
    TProgramFolder folder;
    // The first number folds to six digits and fits its slot; the second has eight for a slot of
    // five. The message at the start must therefore name only the second.
    const QByteArray file = NumberFile(QStringLiteral("First1=４５５７５６\r\nSecond=12345678\r\n"));
    folder.Write("set.dat", file);
    folder.Write("tavinko.ini", folder.FileSetting("set.dat"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    QCOMPARE(form->Edit1_1()->text(), QStringLiteral("455756"));
    QCOMPARE(form->Edit2_1()->text(), QStringLiteral("12345678"));
    QCOMPARE(desktop.Messages.size(), 1);
    QVERIFY(desktop.Messages[0].Text.contains(QStringLiteral("Second=12345678（5 桁の欄）")));
    QVERIFY(!desktop.Messages[0].Text.contains(QStringLiteral("First1")));

    TypeText(*form->Edit, QStringLiteral("455756"));
    QTest::keyClick(form->Edit, Qt::Key_Return);
    // The check keeps the last five digits in the field. That is not an edit, so the save below
    // still writes 12345678.
    QCOMPARE(form->Edit2_1()->text(), QStringLiteral("45678"));
    form->mmmOverwrite->trigger();
    // The keys the file lacked come after, empty, as every save writes the nine.
    QCOMPARE(folder.Read("set.dat"),
             file + "First2=\r\nThird1=\r\nThird2=\r\nFifth1=\r\nFourth1=\r\nFourth2=\r\nFourth3=\r\n");
}

void TMainWindowTest::TabOutLeavesASelectionInTheEntryOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keepsSelection");
    QTest::newRow("Edit") << QStringLiteral("Edit") << true;
    for (const TPrizeSlot& slot : PrizeSlots) {
        // The name is a view with a length, so the length is passed on instead of relying on a
        // closing zero.
        const QString name = QString::fromLatin1(slot.ControlName.data(), static_cast<qsizetype>(slot.ControlName.size()));
        QTest::newRow(qPrintable(name)) << name << false;
    }
}

void TMainWindowTest::TabOutLeavesASelectionInTheEntryOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, keepsSelection);
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    auto* field = form->findChild<QLineEdit*>(name);
    QVERIFY(field);
    // Two digits fit in each of the ten fields.
    field->setText(QStringLiteral("12"));
    // The focus is put elsewhere first, so the picture taken next shows the field without caret or
    // highlight.
    form->BtnOk->setFocus();
    const QImage before = field->grab().toImage();

    // Tab comes in and selects the whole text; Tab goes on to the next control.
    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->selectedText(), QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->hasFocus());

    if (keepsSelection) {
        // For the keypad: its digit replaces the selection.
        QCOMPARE(field->selectedText(), QStringLiteral("12"));
        // The entry still shows its selection, so its picture cannot equal the earlier one and is
        // not compared.
        return;
    }
    QVERIFY(!field->hasSelectedText());
    // Drawn as before it had the focus: no highlight and no caret.
    QCOMPARE(field->grab().toImage(), before);
}


void TMainWindowTest::KeysOnTheButtonsGoToTheEntry()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    // One keypad button and the check button stand for all, as both have to pass keys on.
    for (QPushButton* button : {form->BtnN5, form->BtnOk}) {
        form->Edit->setText("12");
        form->Edit->setCursorPosition(2);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_3);
        QCOMPARE(form->Edit->text(), QStringLiteral("123"));
        QVERIFY(form->Edit->hasFocus());
        // The focus goes back to the button each time, because a digit passed on moves it to the
        // entry. The keys are sent to the button itself, so they take the path through it: the
        // full-width 4 makes 1234 and two Backspaces leave 12.
        button->setFocus();
        TypeText(*button, QStringLiteral("４"));
        QTest::keyClick(button, Qt::Key_Backspace);
        QTest::keyClick(button, Qt::Key_Backspace);
        QCOMPARE(form->Edit->text(), QStringLiteral("12"));
        form->Edit->setCursorPosition(0);
        button->setFocus();
        // Delete works from the entry's caret, here at the start: the 1 goes and the 2 stays.
        QTest::keyClick(button, Qt::Key_Delete);
        QCOMPARE(form->Edit->text(), QStringLiteral("2"));
        // What is no digit stays with the button: a letter does nothing, Space clicks it.
        button->setFocus();
        QTest::keyClicks(button, "a");
        QCOMPARE(form->Edit->text(), QStringLiteral("2"));
        QVERIFY(button->hasFocus());
    }
    // After a check the whole entry is selected: a digit on a button starts a new number.
    form->Edit->setText("834131");
    form->BtnOk->click();
    // One sound only, from this click: none of the keys sent to BtnOk in the loop ran a check.
    QCOMPARE(Sounds(desktop), QStringLiteral("M"));
    form->BtnN0->setFocus();
    QTest::keyClick(form->BtnN0, Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(form->Edit->text(), QStringLiteral("7"));

    // Ctrl+A in the entry selects all of it.
    form->Edit->setText("4557");
    form->Edit->setFocus();
    // The slot fields swallow this key, as FilterSwallowsWhatIsNoDigit shows; only the entry
    // answers it.
    QTest::keyClick(form->Edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->Edit->selectedText(), QStringLiteral("4557"));
    QTest::keyClick(form->Edit, Qt::Key_9);
    QCOMPARE(form->Edit->text(), QStringLiteral("9"));
}

void TMainWindowTest::DigitCountCaptionReadsAsOneText()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    // Only direct children of the central widget are read, so the labels inside Grp do not appear
    // among the texts.
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form->centralWidget());
    QVERIFY(client);
    // What a screen reader finds of the three labels: one text, the others hidden.
    const auto readTexts = [&] {
        QStringList texts;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* child = client->child(i);
            // A label hidden from screen readers can still be visible on the screen; it is the
            // accessible state that counts here.
            if (child->role() == QAccessible::StaticText && !child->state().invisible)
                texts << child->text(QAccessible::Name);
        }
        return texts;
    };
    form->Edit->setFocus();
    QTest::keyClicks(form->Edit, "834131");
    // The text spoken joins the three captions and leaves out the blanks that only align the digit
    // on the screen.
    QVERIFY(readTexts().contains(QStringLiteral("下１桁～６桁:（６桁）")));
    QVERIFY2(!readTexts().contains(QStringLiteral("桁）")), qPrintable(readTexts().join(u'|')));
    QCOMPARE(form->Lab2->text(), QStringLiteral("（\u3000 ６"));  // the screen keeps its alignment
    QTest::keyClick(form->Edit, Qt::Key_Backspace);
    // The texts are read again after the change, so the joined text must follow the entry and not
    // be set just once.
    QVERIFY(readTexts().contains(QStringLiteral("下１桁～６桁:（下５桁）")));
    QCOMPARE(form->Edit->accessibleName(), QStringLiteral("番号 下１桁～６桁"));
}

// Makes a main with a QApplication, which widgets need. As the class with Q_OBJECT stands in a
// source file and not in a header, its generated code has to be included after it.
QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
