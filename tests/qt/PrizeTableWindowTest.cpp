// The main window with prize tables of other years: the new sets of the
// draws' tables, their layout, the check on them, table files and the table
// editor.

#include "FormFixture.h"

#include "qt/Cp932Text.h"
#include "app/Document.h"
#include "qt/PrizeTableEditor.h"
#include "store/Settings.h"

#include <QAccessible>
#include <QClipboard>
#include <QToolTip>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QScreen>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include <cmath>

#include <functional>
#include <vector>

namespace {

// One field of the group as a test expects it. Name is compared with the object name and read as
// Latin-1, AccessibleName holds Japanese and is read as UTF-8. Digits is not looked at by
// CompareLayout; CompareTypingLimits tests it by typing.
struct TExpectedField {
    const char* Name;
    // Relative to the group box, since CompareLayout also requires the field's parent to be
    // form.Grp. A move of the group in the window leaves these numbers as they are.
    QRect Geometry;
    int Digits;
    const char* AccessibleName;
};

// A row's caption and object name. No position is stored because CompareLayout works it out from
// the row's index, so the order in the list matters.
struct TExpectedLabel {
    const char* Name;
    const char* Caption;
};

// Labels has one entry per row, while Fields runs flat across the rows without marking where a row
// ends. Entry i of Fields is matched with form.SlotFields()[i], so a field put out of order fails
// on its name, its place and its tab position.
struct TExpectedLayout {
    std::vector<TExpectedLabel> Labels;  // at Left 8, Top 22 + 28 r
    std::vector<TExpectedField> Fields;  // in tab order
};

// Fields of 57 pixels step by 64 and fields of 37 pixels by 42. Two wide ones end at 136 + 57 =
// 193 and three narrow ones at 156 + 37 = 193, so both kinds of row share a right edge, 8 pixels
// inside the group's 201.
const TExpectedLayout Layout2004{
    {{"LabT1", "１等(\u3000 ６桁):"},
     {"LabT2", "２等(下５桁):"},
     {"LabT3", "３等(下４桁):"},
     {"LabT4", "４等(下３桁):"},
     {"LabT5", "５等(下２桁):"}},
    {{"Edit1_1", {72, 19, 57, 23}, 6, "１等 1"},
     {"Edit1_2", {136, 19, 57, 23}, 6, "１等 2"},
     {"Edit2_1", {72, 47, 57, 23}, 5, "２等"},
     {"Edit3_1", {72, 75, 57, 23}, 4, "３等 1"},
     {"Edit3_2", {136, 75, 57, 23}, 4, "３等 2"},
     {"Edit4_1", {72, 103, 57, 23}, 3, "４等"},
     {"Edit5_1", {72, 131, 37, 23}, 2, "５等 1"},
     {"Edit5_2", {114, 131, 37, 23}, 2, "５等 2"},
     {"Edit5_3", {156, 131, 37, 23}, 2, "５等 3"}},
};

// The three rows of the later draws; the first prize's digits and the count
// of the third differ.
TExpectedLayout LaterLayout(bool sixDigits, int thirdCount)
{
    // The first prize's digits show twice, in the caption and in the typing limit, and both come
    // from sixDigits so that they can't disagree. The second prize is the same in the three later
    // tables.
    TExpectedLayout layout{
        {{"LabT1", sixDigits ? "１等(\u3000 ６桁):" : "１等(下５桁):"},
         {"LabT2", "２等(下４桁):"},
         {"LabT3", "３等(下２桁):"}},
        {{"Edit1_1", {72, 19, 57, 23}, sixDigits ? 6 : 5, "１等"},
         {"Edit2_1", {72, 47, 57, 23}, 4, "２等"},
         {"Edit3_1", {72, 75, 37, 23}, 2, "３等 1"},
         {"Edit3_2", {114, 75, 37, 23}, 2, "３等 2"}},
    };
    // A count other than 3 leaves the two fields already listed. The third field goes on at the
    // end, which is also its place in tab order.
    if (thirdCount == 3)
        layout.Fields.push_back({"Edit3_3", {156, 75, 37, 23}, 2, "３等 3"});
    return layout;
}

// The fields after BtnOk in the window's tab chain.
QList<QWidget*> FieldTabChain(const TForm1& form)
{
    // Qt's focus chain is a ring through the window's widgets, so the walk has to stop somewhere:
    // it ends at form.Edit, which is left out of the result. The chain also holds labels,
    // containers and disabled widgets, and the filter keeps what the Tab key would really stop at.
    QList<QWidget*> chain;
    for (QWidget* next = form.BtnOk->nextInFocusChain(); next != form.Edit; next = next->nextInFocusChain())
        if (next->window() == &form && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled())
            chain << next;
    return chain;
}

// Compares the group with an expected layout: labels, fields, outer sizes and tab order. A failed
// QCOMPARE returns from this helper alone; the test is marked failed, but the caller runs on with
// its next statement.
void CompareLayout(const TForm1& form, const TExpectedLayout& layout)
{
    QCOMPARE(form.Grp->RowCount(), static_cast<std::size_t>(layout.Labels.size()));
    for (std::size_t row = 0; row < layout.Labels.size(); ++row) {
        const QLabel* label = form.Grp->Label(row);
        QCOMPARE(label->objectName(), QString::fromLatin1(layout.Labels[row].Name));
        QCOMPARE(label->text(), QString::fromUtf8(layout.Labels[row].Caption));
        // Rows are 28 pixels apart from 22 down: row 0 is at y 22 and the fifth row of the 2004
        // table at 22 + 4 * 28 = 134.
        QCOMPARE(label->pos(), QPoint(8, 22 + 28 * static_cast<int>(row)));
        // The label must be just as large as its caption asks for. A caption changed without
        // resizing the label would show up here, either cut off or with the old width.
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->parentWidget(), form.Grp);
    }
    // A reference to the form's own list. It is read at once and not kept, because choosing
    // another table gives the form a new set of fields.
    const std::vector<TDigitEdit*>& fields = form.SlotFields();
    QCOMPARE(fields.size(), layout.Fields.size());
    QList<QWidget*> tabOrder;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TExpectedField& expected = layout.Fields[i];
        QLineEdit* field = fields[i];
        QCOMPARE(field->objectName(), QString::fromLatin1(expected.Name));
        QCOMPARE(field->geometry(), expected.Geometry);
        QCOMPARE(field->parentWidget(), form.Grp);
        QCOMPARE(field->accessibleName(), QString::fromUtf8(expected.AccessibleName));
        QCOMPARE(field->font().pixelSize(), 15);
        // These fields take digits, so the input method must be off for them; with it on, keys
        // could go into a Japanese composition instead of the field.
        QVERIFY(!field->testAttribute(Qt::WA_InputMethodEnabled));
        tabOrder << field;
    }
    // The group keeps this size for tables of three rows as well as five; a table with fewer rows
    // leaves room at the bottom. The central widget follows from it: 132 + 201 + 8 = 341 wide and
    // 8 + 161 + 8 = 177 high.
    QCOMPARE(form.Grp->geometry(), QRect(132, 8, 201, 161));
    QCOMPARE(form.centralWidget()->size(), QSize(341, 177));
    // Comparing the whole lists also catches a stale field of the former table left in the chain,
    // not just a wrong order.
    QCOMPARE(FieldTabChain(form), tabOrder);
}

// Typing seven digits into every field leaves as many as its row's digits.
void CompareTypingLimits(const TForm1& form, const TExpectedLayout& layout)
{
    // The leading letter must be dropped and must not use up a place: a four digit field given
    // "a1234567" ends as "1234". The fields stay filled afterwards, so a caller that needs an
    // empty table has to look before calling this.
    for (std::size_t i = 0; i < layout.Fields.size(); ++i) {
        QLineEdit* field = form.SlotFields()[i];
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("a1234567"));
        QCOMPARE(field->text(), QStringLiteral("1234567").first(layout.Fields[i].Digits));
    }
}

// The marks each field shows, row by row: W white, . miss, H hit, P possible, ? anything else.
QString ShownMarks(const TForm1& form)
{
    // Rows are parted by a bar, so the string shows the table's shape too: the 2019 table with a
    // hit on its second prize reads ".|H|...". A missing field or row changes the string as well
    // as a wrong colour does.
    QString marks;
    for (std::size_t row = 0; row < form.Grp->RowCount(); ++row) {
        if (row > 0)
            marks += u'|';
        for (std::size_t number = 0; number < form.Grp->NumberCount(row); ++number) {
            const QLineEdit& field = *form.Grp->Field(row, number);
            const QColor base = field.palette().color(QPalette::Base);
            // White is tried first, then the field's own Button colour, which depends on the
            // desktop's palette and so can't be a constant here. The hit and possible colours are
            // fixed values.
            const QChar shown = base == QColor(255, 255, 255)                     ? u'W'
                                : base == field.palette().color(QPalette::Button) ? u'.'
                                : base == QColor(0xAA, 0xFF, 0xFF)                ? u'H'
                                : base == QColor(0xFF, 0xFF, 0xAA)                ? u'P'
                                                                                  : u'?';
            // The mark is read a second time from what the field holds, apart from its colour.
            // Where the two disagree the result is '?', so one string comparison tests both the
            // colour and the mark behind it.
            const TSlotMark mark = FieldMark(field);
            const QChar held = mark == smUnchecked ? u'W' : mark == smMiss ? u'.' : mark == smHit ? u'H' : u'P';
            marks += shown == held ? shown : QChar(u'?');
        }
    }
    return marks;
}

// The texts in slot order, row after row, which is the order SetTexts takes them in.
QStringList FieldTexts(const TForm1& form)
{
    QStringList texts;
    for (const QLineEdit* field : form.SlotFields())
        texts << field->text();
    return texts;
}

// Fills by position in slot order. A shorter list leaves the remaining fields as they were; a
// longer one would index past the end of SlotFields(), so the list must fit the table now shown.
void SetTexts(TForm1& form, const QStringList& texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        form.SlotFields()[static_cast<std::size_t>(i)]->setText(texts[i]);
}

// A program folder started once, then a new set of the 2019 table with the
// 2026 numbers.
struct T2019Window {
    // The order of these members matters. Form's initialiser uses Desktop and Folder, so they must
    // be built before it, and members are destroyed in reverse order, so the form goes while both
    // still exist.
    TProgramFolder Folder;
    TRecordingDesktop Desktop;
    std::unique_ptr<TForm1> Form = CreateForm(Desktop, Folder);
    T2019Window()
    {
        // Item 3 is the 2019 table with rows of 1, 1 and 3 numbers, hence the five texts. Messages
        // recorded during start-up are cleared last, so a test can count its own from zero.
        Form->NewItems[3]->trigger();
        SetTexts(*Form, {"455756", "5037", "73", "44", "84"});
        Desktop.Messages.clear();
    }
};

// Runs the table editor from the menu with `change` done while it is up.
void RunEditor(TForm1& form, TRecordingDesktop& desktop, const std::function<void(TPrizeTableEditor&)>& change)
{
    // The dialog is modal, so trigger() does not come back until it has closed; the callback is
    // the one place where a test can work on it. Captured references stay valid for that time. Any
    // dialog other than the table editor fails the cast and `change` is not run.
    desktop.WhileModal = [&](QDialog& dialog) {
        auto* editor = qobject_cast<TPrizeTableEditor*>(&dialog);
        QVERIFY(editor);
        change(*editor);
    };
    form.mmmEdit->trigger();
    // The callback holds a reference to `change`, which is gone once this function returns.
    // Leaving it set would let the next modal dialog call into it.
    desktop.WhileModal = nullptr;
}

// Writes to the item directly, past the cell's line editor and its limits on typing. That is how
// tests get values into the table that the keyboard would be refused. The line must already exist.
void SetCell(TPrizeTableEditor& editor, int line, TPrizeTableEditor::TColumn column, const QString& text)
{
    editor.Rows->item(line, column)->setText(text);
}

// A table file of the 2019 shape with the 2026 numbers, as a program of the
// nine keys would find its wins in it too.
QByteArray File2026Bytes(const QString& prize1Digits = QStringLiteral("6"))
{
    // The same numbers stand twice: in the nine keys and in the Prize sections. The 2019 second
    // prize has four digits and goes to Third1, the two digit numbers go to Fourth1 to Fourth3.
    // SaveAndOpenOfATable compares a saved file with these bytes, so key order and line ends
    // count. Passing "7" or "x" for the digits makes the first row invalid.
    return Cp932Bytes(QStringLiteral(
        "[構成要素]\r\nFirst1=455756\r\nFirst2=\r\nSecond=\r\nThird1=5037\r\nThird2=\r\nFifth1=\r\n"
        "Fourth1=73\r\nFourth2=44\r\nFourth3=84\r\n"
        "[Prize1]\r\nName=１等\r\nDigits=%1\r\nCount=1\r\nNumber1=455756\r\n"
        "[Prize2]\r\nName=２等\r\nDigits=4\r\nCount=1\r\nNumber1=5037\r\n"
        "[Prize3]\r\nName=３等\r\nDigits=2\r\nCount=3\r\nNumber1=73\r\nNumber2=44\r\nNumber3=84\r\n").arg(prize1Digits));
}

// The 2026 file as edited by hand, with one bad Count: the table is invalid.
QByteArray HandEditedBytes(const QString& first2 = QString())
{
    // Count=7 is over the limit of 6 and makes the table invalid. The Note in Prize3 and the
    // section [Other] are there to see whether a save keeps them. first2 fills one of the nine
    // keys, so one function gives the bytes both before and after a save that changes that key.
    return Cp932Bytes(QStringLiteral(
        "[構成要素]\r\nFirst1=455756\r\nFirst2=%1\r\nSecond=\r\nThird1=5037\r\nThird2=\r\nFifth1=\r\n"
        "Fourth1=73\r\nFourth2=\r\nFourth3=\r\n"
        "[Prize1]\r\nName=１等\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n"
        "[Prize2]\r\nName=２等\r\nDigits=4\r\nCount=7\r\nNumber1=5037\r\n"
        "[Prize3]\r\nName=３等\r\nDigits=2\r\nCount=1\r\nNumber1=73\r\nNote=Ａ組のみ\r\n"
        "[Other]\r\nKept=1\r\n").arg(first2));
}

// In the slot order of the 2019 table: one first prize, one second, three thirds. They match the
// numbers in File2026Bytes and those T2019Window sets.
const QStringList Texts2026{"455756", "5037", "73", "44", "84"};
const QString File2026 = QStringLiteral("2026年.dat");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Each test makes its own program folder, desktop and form, so files,
// settings and recorded messages do not pass from one to the next.
class TPrizeTableWindowTest : public QObject {
    Q_OBJECT

private slots:
    void TheEditorsKumiAndDatesReachTheWindow();
    void NewSetsLayOutTheirTables_data();
    void NewSetsLayOutTheirTables();
    void The2004ShapeIsTheLayoutOfTheNineSlots();
    void CheckOnThe2019TableColoursTheRightFields_data();
    void CheckOnThe2019TableColoursTheRightFields();
    void AGeneratedFieldClearsItsOwnMark();

    void EditorAppliesKeepingEachRowsNumbers();
    void EditorKeepsNumbersTheUserWillNotLose();
    void EditorRefusesBadValuesAndCancelChangesNothing();
    void EditorCellsRefuseWhileTypingWhatNoTableHolds();
    void LargestTableGrowsTheWindowAndStaysCentred();
    void ShownLabelsKeepTheWindowsFaceAndStopBeforeTheirFields();

    void StartUpLoadsATableFile();
    void StartUpWithAnInvalidTableWarnsAndShowsTheNineKeys();
    void SaveAfterAnInvalidTableAtStartUpKeepsItsRows();
    void StartUpWithAFileTooLargeSaysNothingWasRead();
    void OpenOfAnInvalidTableChangesNothing();
    void SaveAndOpenOfATable();
    void NamesAndNotesFromAFileArePlainText();
    void ALongNotesTooltipIsABlockNarrowerThanTheScreen();
    void AShortNumberSaysSoAfterACheck();
    void EditorShowsEveryLineAndNamesItsCells();
    void AnEditorOfLongNotesStaysInTheWorkArea();
    void EditorCitesALongTextCut();
};

// `item` is an index into form->NewItems and also into the layouts array of the test, so both must
// keep this order. The & in a caption marks the menu key and is part of the text compared.
void TPrizeTableWindowTest::NewSetsLayOutTheirTables_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("2004") << 0 << QStringLiteral("2004年(&1)");
    QTest::newRow("2014-2015") << 1 << QStringLiteral("2014～2015年(&2)");
    QTest::newRow("2016-2018") << 2 << QStringLiteral("2016～2018年(&3)");
    QTest::newRow("2019 on") << 3 << QStringLiteral("2019年以降(&4)");
}

void TPrizeTableWindowTest::NewSetsLayOutTheirTables()
{
    QFETCH(int, item);
    QFETCH(QString, caption);
    // In the order of the menu items. The three later tables differ in two steps: the first prize
    // goes from five digits to six, then the third prize from two numbers to three.
    const TExpectedLayout layouts[] = {Layout2004, LaterLayout(false, 2), LaterLayout(true, 2), LaterLayout(true, 3)};

    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QCOMPARE(form->NewItems.size(), std::size_t{4});
    QCOMPARE(form->mmmNew->menuAction()->text(), QStringLiteral("新しい構成(&N)"));
    QAction* newItem = form->NewItems[static_cast<std::size_t>(item)];
    QCOMPARE(newItem->text(), caption);
    QCOMPARE(newItem->parent(), form->mmmNew);

    // A check is made before the table is changed, so that the settings have something to lose and
    // the fields have marks that could wrongly be carried over into the new set.
    form->Edit->setText("8");
    form->BtnOk->click();
    // The check is in the season's record; the new set writes nothing.
    const QByteArray settings = folder.Read(QStringLiteral("tavinko.ini"));
    // The list is taken after the check and before the new set, so a file made by the check does
    // not count as a change.
    const QStringList files = QDir(folder.Host(".")).entryList(QDir::Files);
    newItem->trigger();

    CompareLayout(*form, layouts[item]);
    // Joining the texts tests them together: one leftover digit in any field makes the result
    // non-empty.
    QVERIFY(FieldTexts(*form).join(QString()).isEmpty());
    QVERIFY(!ShownMarks(*form).contains(u'.'));
    // No file yet: nothing written, no file name in either dialog.
    QCOMPARE(form->windowTitle(), QStringLiteral("無題 - タビンコ"));
    // An empty document name is what makes the coming Save ask for one. If the former file's name
    // were kept here, Save could write the empty set over it.
    QCOMPARE(form->Document.OpenDialogName(), std::string());
    QCOMPARE(form->Document.Path(), std::string());
    QCOMPARE(folder.Read(QStringLiteral("tavinko.ini")), settings);
    QCOMPARE(QDir(folder.Host(".")).entryList(QDir::Files), files);
    // Done after the comparisons of empty fields and unchanged files, because it fills every field
    // of the table.
    CompareTypingLimits(*form, layouts[item]);

    // The first Save asks for a name, suggesting the coming draw's in the data folder.
    desktop.FileAnswers.push_back(QString());
    // The empty string queued as the answer stands for a dialog given up. The save must end there,
    // and the file list compared at the end shows that nothing was written.
    form->mmmSave->trigger();
    const QString suggested = FromCp932(SuggestedFileName(LocalNow()));
    // The dialog starts with the full path in the program folder, while its name field shows the
    // bare file name; the two are checked apart.
    QCOMPARE(desktop.FileDialogStartNames, QList<QString>{folder.Host(suggested)});
    QCOMPARE(form->Save1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), suggested);
    QCOMPARE(QDir(folder.Host(".")).entryList(QDir::Files), files);
}

void TPrizeTableWindowTest::The2004ShapeIsTheLayoutOfTheNineSlots()
{
    // Starting from the 2019 table makes the change to 2004 a real one: three rows have to become
    // five, and the third prize's narrow fields wide.
    T2019Window window;
    TForm1& form = *window.Form;
    form.NewItems[0]->trigger();
    CompareLayout(form, Layout2004);

    // A nine-slot file opened over another table.
    form.NewItems[3]->trigger();
    window.Desktop.FileAnswers.push_back(window.Folder.Host(File2004));
    form.mmmOpen->trigger();
    CompareLayout(form, Layout2004);
    QCOMPARE(FieldTexts(form), Texts2004);
    QCOMPARE(form.windowTitle(), File2004 + QStringLiteral(" - タビンコ"));
    QVERIFY(window.Desktop.Messages.isEmpty());
}

void TPrizeTableWindowTest::CheckOnThe2019TableColoursTheRightFields_data()
{
    // The marks follow the rows of 1, 1 and 3 numbers. An entry shorter than a number can still
    // win if the number ends with it: "56" ends 455756 and gives P in the first row, "7" ends 5037
    // and gives P in the second. A possible win counts as matched and is heard like a full one.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("second prize") << "5037" << ".|H|..." << true << "２等 当せん";
    QTest::newRow("third prize, first number") << "73" << ".|.|H.." << true << "３等 当せん";
    QTest::newRow("third prize, last number") << "84" << ".|.|..H" << true << "３等 当せん";
    QTest::newRow("first prize") << "455756" << "H|.|..." << true << "１等 当せん";
    QTest::newRow("first prize still possible") << "56" << "P|.|..." << true << "１等 当せんの可能性あり";
    QTest::newRow("second prize still possible") << "7" << ".|P|..." << true << "２等 当せんの可能性あり";
    QTest::newRow("nothing") << "12" << ".|.|..." << false << "はずれ";
}

void TPrizeTableWindowTest::CheckOnThe2019TableColoursTheRightFields()
{
    QFETCH(QString, entry);
    QFETCH(QString, marks);
    QFETCH(bool, matched);
    QFETCH(QString, spoken);
    T2019Window window;
    TForm1& form = *window.Form;
    // The entry goes in by keyboard and Return starts the check, so the path from the keys is
    // tested here; other tests click BtnOk.
    form.Edit->setFocus();
    QTest::keyClicks(form.Edit, entry);
    QTest::keyClick(form.Edit, Qt::Key_Return);
    QCOMPARE(ShownMarks(form), marks);
    // Comparing the whole list also requires that there was exactly one sound for the check.
    QCOMPARE(window.Desktop.Sounds, QList<TSound>{matched ? TSound::Match : TSound::NoMatch});
    // The entry is left selected after a check, so the next number typed replaces it without
    // deleting first.
    QCOMPARE(form.Edit->selectedText(), entry);
    // The record has the check by the table's prize names.
    QCOMPARE(form.Record.Checks().size(), std::size_t{1});
    QCOMPARE(form.Edit->accessibleDescription(), entry + u' ' + spoken);
    // PrizeField counts rows and numbers from 1, unlike Grp->Field, which counts from 0. (3, 3) is
    // thus the last field, holding 84, and it has won just when the marks end in H.
    QCOMPARE(form.PrizeField(3, 3)->accessibleDescription(),
             marks.endsWith(u'H') ? QStringLiteral("当せん") : QStringLiteral("はずれ"));
}

void TPrizeTableWindowTest::AGeneratedFieldClearsItsOwnMark()
{
    T2019Window window;
    TForm1& form = *window.Form;
    // A short number is brought to its row's digits by the check.
    form.Edit3_2()->setText("4");
    form.Edit->setText("04");
    form.BtnOk->click();
    QCOMPARE(form.Edit3_2()->text(), QStringLiteral("04"));
    QCOMPARE(ShownMarks(form), QStringLiteral(".|.|.H."));
    form.Edit3_2()->setFocus();
    // Backspace changes this number, so its mark is out of date and goes white. The neighbours'
    // numbers are unchanged and they keep their marks.
    QTest::keyClick(form.Edit3_2(), Qt::Key_Backspace);
    QCOMPARE(ShownMarks(form), QStringLiteral(".|.|.W."));
    // The entry's next change asks the first field, still coloured: all white.
    QTest::keyClicks(form.Edit, QStringLiteral("1"));
    QCOMPARE(ShownMarks(form), QStringLiteral("W|W|WWW"));
}

void TPrizeTableWindowTest::EditorAppliesKeepingEachRowsNumbers()
{
    T2019Window window;
    TForm1& form = *window.Form;
    // What the 2004 captions measure in the labels' face.
    form.NewItems[0]->trigger();
    // Text widths depend on the font present, so the widest 2004 caption is measured here instead
    // of being written as a number. It is used below to work out how far a wider caption pushes
    // the fields.
    int room = 0;
    for (std::size_t row = 0; row < 5; ++row)
        room = std::max(room, form.Grp->Label(row)->width());
    form.NewItems[3]->trigger();
    // Changing to the 2004 table and back emptied the fields, so the numbers are entered again.
    // The check after it leaves marks that must be gone once the edited table is applied.
    SetTexts(form, {"455756", "5037", "73", "44", "84"});
    form.Edit->setText("84");
    form.BtnOk->click();
    // Cleared so that the count below covers the editor's own question. Without a queued answer
    // the question is answered with No, as EditorKeepsNumbersTheUserWillNotLose shows, and the
    // table would not be applied.
    window.Desktop.Questions.clear();
    window.Desktop.QuestionAnswers.push_back(QMessageBox::Yes);
    RunEditor(form, window.Desktop, [](TPrizeTableEditor& editor) {
        QCOMPARE(editor.Rows->rowCount(), 3);
        QCOMPARE(editor.Rows->item(2, TPrizeTableEditor::colName)->text(), QStringLiteral("３等"));
        QCOMPARE(editor.Rows->item(2, TPrizeTableEditor::colDigits)->text(), QStringLiteral("2"));
        QCOMPARE(editor.Rows->item(2, TPrizeTableEditor::colCount)->text(), QStringLiteral("3"));
        SetCell(editor, 2, TPrizeTableEditor::colCount, QStringLiteral("2"));
        SetCell(editor, 0, TPrizeTableEditor::colCount, QStringLiteral("2"));
        QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        QCOMPARE(editor.Rows->item(3, TPrizeTableEditor::colName)->text(), QStringLiteral("４等"));
        SetCell(editor, 3, TPrizeTableEditor::colName, QStringLiteral("特別賞"));
        SetCell(editor, 3, TPrizeTableEditor::colDigits, QStringLiteral("5"));
        SetCell(editor, 3, TPrizeTableEditor::colCount, QStringLiteral("3"));
        SetCell(editor, 3, TPrizeTableEditor::colNote, QStringLiteral("Ａ組のみ"));
        QTest::mouseClick(editor.BtnUp, Qt::LeftButton);  // before 3等
        // 2等 goes, and comes back as a new line at the end.
        editor.Rows->selectRow(1);
        QTest::mouseClick(editor.BtnRemove, Qt::LeftButton);
        QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    });
    QVERIFY(window.Desktop.Messages.isEmpty());
    // The numbers that go were named, and the user said yes.
    QCOMPARE(window.Desktop.Questions.size(), 1);
    // 5037 goes because its line was removed, though a line was added later: the new one is not
    // taken for the old. 84 goes because 3等 now holds two numbers and it was the third. 455756
    // stays and so is not named.
    QCOMPARE(window.Desktop.Questions[0].Text,
             QStringLiteral("この等級の構成にすると、次の当せん番号が消えます。\r\n　２等 5037\r\n　３等 84\r\nよろしいですか？"));

    QCOMPARE(form.Grp->RowCount(), std::size_t{4});
    // Each row keeps its numbers, cut or filled to its count; the new ones are empty.
    QCOMPARE(FieldTexts(form), (QStringList{"455756", "", "", "", "", "73", "44", ""}));
    QCOMPARE(ShownMarks(form), QStringLiteral("WW|WWW|WW|W"));
    // Object names follow the row's new position and not the prize: the numbers of 3等 are still in
    // Edit3_1 and Edit3_2, but because 特別賞 is now row 2, and not because the names moved with
    // them.
    const QStringList names{"Edit1_1", "Edit1_2", "Edit2_1", "Edit2_2", "Edit2_3", "Edit3_1", "Edit3_2", "Edit4_1"};
    QList<QWidget*> tabOrder;
    for (std::size_t i = 0; i < form.SlotFields().size(); ++i) {
        QCOMPARE(form.SlotFields()[i]->objectName(), names[static_cast<qsizetype>(i)]);
        tabOrder << form.SlotFields()[i];
    }
    QCOMPARE(FieldTabChain(form), tabOrder);
    // A row with a note gets ※ after its caption; the note itself is in the tooltip and in the
    // description for screen readers. Rows of fewer than six digits say 下 with their count, six
    // digit rows have a wide space in that place.
    QCOMPARE(form.Grp->Label(1)->text(), QStringLiteral("特別賞(下５桁):※"));
    QCOMPARE(form.Grp->Label(1)->toolTip(), QStringLiteral("Ａ組のみ"));
    QCOMPARE(form.Grp->Label(1)->accessibleDescription(), QStringLiteral("Ａ組のみ"));
    QCOMPARE(form.Grp->Label(3)->text(), QStringLiteral("４等(\u3000 ６桁):"));
    QCOMPARE(form.PrizeField(2, 3)->accessibleName(), QStringLiteral("特別賞 3"));

    // The widest caption pushes every row's fields right by what it needs
    // beyond the 2004 captions (62 pixels in the layout's face).
    int widest = 0;
    for (std::size_t row = 0; row < form.Grp->RowCount(); ++row)
        widest = std::max(widest, form.Grp->Label(row)->width());
    QVERIFY(widest > room);
    // The fields start at 72 as long as the captions are no wider than the 2004 ones. If the
    // widest is 30 pixels wider than `room`, the first field starts at 102, in every row alike so
    // that the columns stay in line.
    const int first = 72 + widest - room;
    QCOMPARE(form.Edit1_1()->geometry(), QRect(first, 19, 57, 23));
    QCOMPARE(form.Edit1_2()->geometry(), QRect(first + 64, 19, 57, 23));
    QCOMPARE(form.PrizeField(2, 3)->geometry(), QRect(first + 128, 47, 57, 23));
    QCOMPARE(form.Edit3_2()->geometry(), QRect(first + 42, 75, 37, 23));
    QCOMPARE(form.Edit4_1()->geometry(), QRect(first, 103, 57, 23));
    // Three wide fields need first + 128 + 57 plus a margin of 8, which is at least 265 and so
    // more than the usual 201. The height stays 161 since four rows fit into the room for five.
    QCOMPARE(form.Grp->size(), QSize(std::max(201, first + 128 + 57 + 8), 161));
    QCOMPARE(form.centralWidget()->size(), QSize(std::max(341, 132 + form.Grp->width() + 8), 177));

    // The typing limit follows the rows.
    form.Edit2_1()->setFocus();
    QTest::keyClicks(form.Edit2_1(), QStringLiteral("1234567"));
    QCOMPARE(form.Edit2_1()->text(), QStringLiteral("12345"));
    // Still 無題, with the unsaved mark of the edited table.
    QCOMPARE(form.windowTitle(), QStringLiteral("*無題 - タビンコ"));
}

void TPrizeTableWindowTest::EditorKeepsNumbersTheUserWillNotLose()
{
    T2019Window window;
    TForm1& form = *window.Form;
    SetTexts(form, {"455756", "5037", "73", "44", "84"});
    window.Desktop.Questions.clear();
    // Noted inside the callback, while the dialog is still up, and tested after RunEditor has
    // returned. Once the dialog is closed its visibility would no longer tell whether OK had left
    // it open.
    bool stayed = false;
    RunEditor(form, window.Desktop, [&stayed](TPrizeTableEditor& editor) {
        SetCell(editor, 2, TPrizeTableEditor::colCount, QStringLiteral("2"));
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);  // asked, and the answer is No
        stayed = editor.isVisible() && editor.result() != QDialog::Accepted;
    });
    QVERIFY(stayed);
    QCOMPARE(window.Desktop.Questions.size(), 1);
    QVERIFY(window.Desktop.Questions[0].Text.contains(QStringLiteral("３等 84")));
    // No is the default, so a hasty Return keeps the numbers.
    QCOMPARE(window.Desktop.Questions[0].Default, QMessageBox::No);
    QCOMPARE(FieldTexts(form), (QStringList{"455756", "5037", "73", "44", "84"}));
}

// Typed and pasted into a cell's editor: only what a table can hold.
void TPrizeTableWindowTest::EditorCellsRefuseWhileTypingWhatNoTableHolds()
{
    T2019Window window;
    TForm1& form = *window.Form;
    // Run in order on the second line, each case starting from the text the last one left. "3"
    // must survive the pasted "12". In the count, 0 and 9 are refused, but an empty cell is
    // allowed while typing. 2等 takes 4 bytes, so six more characters of 2 bytes reach 16 and the
    // next is refused. A paste that is too long is refused whole and not cut.
    const struct {
        TPrizeTableEditor::TColumn Column;
        QString Typed;
        QString Pasted;  // over the whole text
        QString Shown;
    } cases[] = {
        {TPrizeTableEditor::colDigits, "a7", "", "4"},  // ２等 keeps its 4
        {TPrizeTableEditor::colDigits, "\b3", "12", "3"},
        {TPrizeTableEditor::colCount, "\b09", "x", ""},
        {TPrizeTableEditor::colName, "特別賞のうち一部", "", "２等特別賞のうち"},  // 16 bytes and no more
        {TPrizeTableEditor::colName, "", "一二三四五六七八九", "２等特別賞のうち"},  // 18 bytes
    };
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        for (const auto& c : cases) {
            // The last case's editor gone, so that the one found is this case's.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            editor.Rows->setCurrentCell(1, c.Column);
            editor.Rows->editItem(editor.Rows->item(1, c.Column));
            auto* line = editor.Rows->viewport()->findChild<QLineEdit*>();
            QVERIFY(line);
            // Puts the cursor at the end without a selection. An opened cell may have its whole
            // text selected, and the first key would then replace it instead of adding to it.
            line->end(false);
            for (const QChar key : c.Typed)
                if (key == u'\b') {
                    QTest::keyClick(line, Qt::Key_Backspace);
                } else if (key.unicode() < 0x80) {
                    QTest::keyClicks(line, QString(key));
                } else {
                    // Japanese comes from the input method, one character committed at a time.
                    QInputMethodEvent typed;
                    typed.setCommitString(QString(key));
                    QCoreApplication::sendEvent(line, &typed);
                }
            if (!c.Pasted.isEmpty()) {
                QGuiApplication::clipboard()->setText(c.Pasted);
                // The paste replaces the whole text, so a refused one must leave both the text and
                // its length as they were, even with everything selected.
                line->selectAll();
                line->paste();
            }
            // Committed as leaving the cell commits it.
            emit editor.Rows->itemDelegate()->commitData(line);
            emit editor.Rows->itemDelegate()->closeEditor(line);
            QCOMPARE(editor.Rows->item(1, c.Column)->text(), c.Shown);
        }
        // Closes the editor without applying, so the half-edited values in the cells are dropped.
        editor.reject();
    });
}

void TPrizeTableWindowTest::EditorRefusesBadValuesAndCancelChangesNothing()
{
    T2019Window window;
    TForm1& form = *window.Form;
    form.Edit->setText("84");
    form.BtnOk->click();
    const QString marks = ShownMarks(form);
    const QStringList texts = FieldTexts(form);

    // One bad value for one cell, with the part of the message that must name it.
    struct TBad {
        TPrizeTableEditor::TColumn Column;
        QString Text;
        QString Says;  // a part of the message
    };
    // Each value is put in the second line, hence 2行目 in the messages. They lie just outside the
    // limits: 7 digits against 6, 0 numbers against 1, a name of 18 bytes against 16, a note of
    // 201 bytes against 200. A character that can't be written is shown as ? and given by its code
    // point.
    const QList<TBad> bad{
        {TPrizeTableEditor::colDigits, "7", "２行目の桁数は１～６"},
        {TPrizeTableEditor::colDigits, "", "２行目の桁数は１～６"},
        {TPrizeTableEditor::colCount, "0", "２行目の番号の数は１～６"},
        {TPrizeTableEditor::colCount, "2.5", "２行目の番号の数は１～６"},
        {TPrizeTableEditor::colName, QString::fromUtf8("\xF0\x9F\x8E\x8D"), "２行目の等級名「?」には、ファイルに保存できない文字 U+1F38D があります"},
        {TPrizeTableEditor::colNote, QStringLiteral("aé"), "２行目の備考「a?」には、ファイルに保存できない文字 U+00E9 があります"},  // U+00E9 has no CP932 form
        {TPrizeTableEditor::colName, "", "２行目の等級: 名前"},
        {TPrizeTableEditor::colName, QStringLiteral("特別賞特別賞特別賞"), "２行目の等級: 名前"},  // 18 bytes
        {TPrizeTableEditor::colNote, QString(201, u'n'), "２行目の等級: 備考は２００バイト（全角で１００文字）まで"},
    };
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        QCOMPARE(editor.Rows->horizontalHeaderItem(TPrizeTableEditor::colDigits)->text(), QStringLiteral("桁数 (1～6)"));
        QCOMPARE(editor.Rows->horizontalHeaderItem(TPrizeTableEditor::colCount)->text(), QStringLiteral("番号の数 (1～6)"));
        for (const TBad& each : bad) {
            // The good value is put back after each case, so that every message comes from the one
            // cell changed and not from one before it.
            const QString before = editor.Rows->item(1, each.Column)->text();
            SetCell(editor, 1, each.Column, each.Text);
            window.Desktop.Messages.clear();
            QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
            QVERIFY2(editor.isVisible(), qPrintable(each.Text));
            QCOMPARE(window.Desktop.Messages.size(), 1);
            const TRecordedMessage& message = window.Desktop.Messages.front();
            QVERIFY2(message.Text.contains(each.Says), qPrintable(message.Text));
            QCOMPARE(message.Owner, &editor);
            QCOMPARE(message.Icon, QMessageBox::Warning);
            SetCell(editor, 1, each.Column, before);
        }
        // Changes, then Cancel.
        SetCell(editor, 0, TPrizeTableEditor::colDigits, QStringLiteral("3"));
        QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        QTest::mouseClick(editor.BtnCancel, Qt::LeftButton);
        QVERIFY(!editor.isVisible());
    });
    CompareLayout(form, LaterLayout(true, 3));
    QCOMPARE(FieldTexts(form), texts);
    QCOMPARE(ShownMarks(form), marks);
}

void TPrizeTableWindowTest::LargestTableGrowsTheWindowAndStaysCentred()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    RunEditor(*form, desktop, [](TPrizeTableEditor& editor) {
        // The button is disabled at the limit of lines, which ends the loop at 8. A fresh folder
        // starts with the five rows of the 2004 table, so three lines are added.
        while (editor.BtnAdd->isEnabled())
            QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        QCOMPARE(editor.Rows->rowCount(), 8);
        for (int line = 0; line < 8; ++line) {
            SetCell(editor, line, TPrizeTableEditor::colDigits, QStringLiteral("6"));
            SetCell(editor, line, TPrizeTableEditor::colCount, QStringLiteral("6"));
        }
        // Counts are raised and no line is removed, so no number is lost and the dialog closes
        // without an answer being queued.
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    });
    QCOMPARE(form->SlotFields().size(), std::size_t{48});
    QCOMPARE(form->PrizeField(8, 6)->objectName(), QStringLiteral("Edit8_6"));
    // The sixth field of the eighth row: 72 + 5 * 64 = 392 from the left and 19 + 7 * 28 = 215
    // from the top. The group then needs 392 + 57 + 8 = 457 by 215 + 23 + 7 = 245, and the central
    // widget 597 by 261.
    QCOMPARE(form->PrizeField(8, 6)->geometry(), QRect(72 + 5 * 64, 19 + 7 * 28, 57, 23));
    QCOMPARE(form->PrizeLabel(8)->pos(), QPoint(8, 22 + 7 * 28));
    // The first row kept its two numbers and has four new empty ones.
    QCOMPARE(form->Edit1_1()->text(), Texts2004[0]);
    QCOMPARE(form->Grp->size(), QSize(72 + 5 * 64 + 57 + 8, 19 + 7 * 28 + 23 + 7));
    QCOMPARE(form->centralWidget()->size(), QSize(132 + form->Grp->width() + 8, 8 + form->Grp->height() + 8));
    QCOMPARE(form->Bev1->width(), form->centralWidget()->width());
    // A window's resize reaches the screen through the window system and may come later, so the
    // height is waited for before the frame is measured.
    QTRY_VERIFY(form->geometry().height() >= form->centralWidget()->height() + form->menuBar()->height());
    const QRect area = form->screen()->availableGeometry();
    const QRect placed = form->frameGeometry();
    // Centred in the work area, but not beyond its left or top edge. On an area of 1920 from 0 a
    // frame 600 wide goes to 960 - 300 = 660; a frame wider than the area would give a negative
    // place and is put at the edge.
    QCOMPARE(placed.left(), std::max(area.left(), area.left() + area.width() / 2 - placed.width() / 2));
    QCOMPARE(placed.top(), std::max(area.top(), area.top() + area.height() / 2 - placed.height() / 2));
    QCOMPARE(FieldTabChain(*form).size(), 48);
}

void TPrizeTableWindowTest::ShownLabelsKeepTheWindowsFaceAndStopBeforeTheirFields()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    // Used twice, with the widened and with the usual layout. It measures the text itself and not
    // the label's box, because a label can be wide enough by its geometry while the font actually
    // shown runs into the field.
    const auto compare = [&form] {
        for (std::size_t row = 0; row < form->Grp->RowCount(); ++row) {
            const QLabel* label = form->Grp->Label(row);
            const QLineEdit* field = form->Grp->Field(row, 0);
            QCOMPARE(label->font().family(), QStringLiteral("MS UI Gothic"));
            // The text's last pixel, then at least one free pixel before the field.
            const int textEnd = label->x() + label->contentsRect().left()
                              + static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
            QVERIFY2(textEnd < field->x(), qPrintable(label->text()));
        }
    };
    RunEditor(*form, desktop, [](TPrizeTableEditor& editor) {
        QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        // The new line is the sixth, after the five of the 2004 table. Its longer name, together
        // with the ※ its note brings, makes the caption that pushes the fields right.
        SetCell(editor, 5, TPrizeTableEditor::colName, QStringLiteral("特別賞"));
        SetCell(editor, 5, TPrizeTableEditor::colNote, QStringLiteral("Ａ組のみ"));
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    });
    QCOMPARE(form->Grp->RowCount(), std::size_t{6});
    QVERIFY(form->Edit1_1()->x() > 72);
    compare();
    form->NewItems[1]->trigger();
    // The shift has to be worked out anew for each table; one kept from the wide caption would
    // leave the fields to the right of 72.
    QCOMPARE(form->Edit1_1()->x(), 72);
    compare();
}

void TPrizeTableWindowTest::StartUpLoadsATableFile()
{
    TProgramFolder folder;
    // File and setting must be in place before CreateForm, because the form reads the setting as
    // it starts and opens the file named there.
    folder.Write(File2026, File2026Bytes());
    folder.Write(QStringLiteral("tavinko.ini"), folder.FileSetting(File2026));
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QVERIFY(desktop.Messages.isEmpty());
    CompareLayout(*form, LaterLayout(true, 3));
    QCOMPARE(FieldTexts(*form), Texts2026);
    QCOMPARE(form->windowTitle(), File2026 + QStringLiteral(" - タビンコ"));
    // The document holds file names in CP932, while the window title is Unicode; hence the
    // converted name here.
    QCOMPARE(form->Document.OpenDialogName(), folder.Cp932(File2026));
}

void TPrizeTableWindowTest::StartUpWithAnInvalidTableWarnsAndShowsTheNineKeys()
{
    TProgramFolder folder;
    // Seven digits are over the limit, so the Prize sections are refused, and the nine keys are
    // read in their place.
    folder.Write(File2026, File2026Bytes(QStringLiteral("7")));
    folder.Write(QStringLiteral("tavinko.ini"), folder.FileSetting(File2026));
    const QByteArray bytes = folder.Read(File2026);
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& message = desktop.Messages.front();
    QCOMPARE(message.Owner, form.get());
    QCOMPARE(message.Icon, QMessageBox::Warning);
    QCOMPARE(message.Caption, QStringLiteral("タビンコ"));
    QVERIFY2(message.Text.contains(File2026) && message.Text.contains(QStringLiteral("Prize1")), qPrintable(message.Text));
    CompareLayout(*form, Layout2004);
    // The nine slots of the 2004 layout: 5037 comes from Third1 and lands in the first field of
    // 3等, 73, 44 and 84 come from Fourth1 to Fourth3 and land in the row of 5等. The slots whose
    // keys are empty stay empty.
    QCOMPARE(FieldTexts(*form), (QStringList{"455756", "", "", "5037", "", "", "73", "44", "84"}));
    // Loading with a warning must not touch the file, which the user may still want to mend by
    // hand.
    QCOMPARE(folder.Read(File2026), bytes);
}

void TPrizeTableWindowTest::SaveAfterAnInvalidTableAtStartUpKeepsItsRows()
{
    TProgramFolder folder;
    folder.Write(File2026, HandEditedBytes());
    folder.Write(QStringLiteral("tavinko.ini"), folder.FileSetting(File2026));
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QCOMPARE(desktop.Messages.size(), 1);
    // The text is compared whole because it makes a promise, that a save leaves the Prize sections
    // as they are, and the rest of this test holds the program to it.
    QCOMPARE(desktop.Messages.front().Text,
             QStringLiteral("ファイル '%1' の等級を読み込めません。\r\n").arg(folder.Host(File2026))
                 + QStringLiteral("セクション [Prize2]: 番号の数は１～６にしてください。\r\n\r\n"
                                  "2004 年の等級で、９つの当せん番号を読み込みました。\r\n"
                                  "保存しても、このファイルの等級のセクション (Prize1 など) は書き換えずに残すので、"
                                  "手で直すことができます。"));
    CompareLayout(*form, Layout2004);

    // Only the nine keys are written; the rows stay byte for byte.
    form->Edit1_2()->setText(QStringLiteral("123456"));
    desktop.FileAnswers.push_back(folder.Host(File2026));
    form->mmmSave->trigger();
    // Still the one message from start-up: the save brings no second warning.
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(folder.Read(File2026), HandEditedBytes(QStringLiteral("123456")));
    QCOMPARE(form->windowTitle(), File2026 + QStringLiteral(" - タビンコ"));
    // Saved under another name, and back: still kept.
    desktop.FileAnswers.push_back(folder.Host(QStringLiteral("copy.dat")));
    form->mmmSave->trigger();
    desktop.FileAnswers.push_back(folder.Host(File2026));
    form->mmmSave->trigger();
    QCOMPARE(folder.Read(File2026), HandEditedBytes(QStringLiteral("123456")));

    // Another shape chosen: saving is as usual, the 2004 table's file has no rows.
    form->NewItems[0]->trigger();
    desktop.FileAnswers.push_back(folder.Host(File2026));
    form->mmmSave->trigger();
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(folder.Read(File2026),
             Cp932Bytes(QStringLiteral("[構成要素]\r\nFirst1=\r\nFirst2=\r\nSecond=\r\nThird1=\r\nThird2=\r\n"
                                       "Fifth1=\r\nFourth1=\r\nFourth2=\r\nFourth3=\r\n[Other]\r\nKept=1\r\n")));
}

void TPrizeTableWindowTest::StartUpWithAFileTooLargeSaysNothingWasRead()
{
    TProgramFolder folder;
    folder.Write(File2026, File2026Bytes());
    // The contents are valid and just the size is raised, to 32 * 1,048,576 = 33,554,432 bytes, so
    // the refusal can come from nothing else. The resize lengthens the file without writing data
    // for it.
    QFile huge(folder.Host(File2026));
    QVERIFY(huge.resize(qint64{32} << 20));  // sparse, past the limit
    folder.Write(QStringLiteral("tavinko.ini"), folder.FileSetting(File2026));
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    QCOMPARE(desktop.Messages.size(), 1);
    // Unlike an invalid table, where the nine keys are still read, nothing of this file is used.
    // The message has to say that the fields are empty, or the user could take them for the file's
    // contents.
    QCOMPARE(desktop.Messages.front().Text,
             QStringLiteral("ファイル '%1' は読み込めません。\r\n").arg(folder.Host(File2026))
                 + FromCp932(StoreFaultText(TStoreFault::FileTooLarge))
                 + QStringLiteral("\r\n\r\nファイルは読み込んでいません。当せん番号の欄は空です。"));
    QCOMPARE(desktop.Messages.front().Owner, form.get());
    CompareLayout(*form, Layout2004);
    QVERIFY(FieldTexts(*form).join(QString()).isEmpty());
    QCOMPARE(huge.size(), qint64{32} << 20);
}

void TPrizeTableWindowTest::OpenOfAnInvalidTableChangesNothing()
{
    TProgramFolder folder;
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, folder);
    folder.Write(File2026, File2026Bytes(QStringLiteral("x")));
    // A check gives marks to compare. The settings, title and path are noted after it, so that
    // what the check itself writes is not taken for a change by the failed open.
    form->Edit->setText("83");
    form->BtnOk->click();
    const QString marks = ShownMarks(*form);
    const QByteArray settings = folder.Read(QStringLiteral("tavinko.ini"));
    const QString title = form->windowTitle();
    const std::string saveName = form->Document.Path();

    desktop.Messages.clear();  // the notice of the first start
    desktop.FileAnswers.push_back(folder.Host(File2026));
    form->mmmOpen->trigger();
    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& message = desktop.Messages.front();
    QCOMPARE(message.Owner, form.get());
    QCOMPARE(message.Icon, QMessageBox::Warning);
    QVERIFY2(message.Text.contains(File2026) && message.Text.contains(QStringLiteral("Prize1")), qPrintable(message.Text));
    // The file must be found invalid before anything is taken from it. If its numbers or name went
    // into the form first, one of these comparisons would fail.
    CompareLayout(*form, Layout2004);
    QCOMPARE(FieldTexts(*form), Texts2004);
    QCOMPARE(ShownMarks(*form), marks);
    QCOMPARE(form->windowTitle(), title);
    // A path changed to the refused file would make a later Save write the old numbers into it.
    QCOMPARE(form->Document.Path(), saveName);
    QCOMPARE(folder.Read(QStringLiteral("tavinko.ini")), settings);
}

void TPrizeTableWindowTest::SaveAndOpenOfATable()
{
    T2019Window window;
    TForm1& form = *window.Form;
    // A pasted text that a file cannot hold: the field is named, nothing written.
    form.PrizeField(3, 3)->setText(QStringLiteral("8\u00E9"));
    window.Desktop.FileAnswers.push_back(window.Folder.Host(File2026));
    form.mmmSave->trigger();
    QCOMPARE(window.Desktop.Messages.size(), 1);
    QVERIFY2(window.Desktop.Messages.front().Text.contains(QStringLiteral("「３等 3」")),
             qPrintable(window.Desktop.Messages.front().Text));
    QVERIFY2(window.Desktop.Messages.front().Text.contains(QStringLiteral("保存できない文字「é」(U+00E9)")),
             qPrintable(window.Desktop.Messages.front().Text));
    // The texts must be tested before the file is created; otherwise a refused save would leave an
    // empty or partial file behind.
    QVERIFY(!QFile::exists(window.Folder.Host(File2026)));
    window.Desktop.Messages.clear();
    form.PrizeField(3, 3)->setText(QStringLiteral("84"));

    window.Desktop.FileAnswers.push_back(window.Folder.Host(File2026));
    form.mmmSave->trigger();
    QVERIFY(window.Desktop.Messages.isEmpty());
    // Byte for byte, so this covers the nine keys written beside the Prize sections, the order of
    // the keys, the line ends and the encoding.
    QCOMPARE(window.Folder.Read(File2026), File2026Bytes());
    QCOMPARE(form.windowTitle(), File2026 + QStringLiteral(" - タビンコ"));
    QCOMPARE(form.Document.OpenDialogName(), window.Folder.Cp932(File2026));
    // The saved file's name is put in the settings, where the next start finds it.
    QVERIFY(window.Folder.Read(QStringLiteral("tavinko.ini")).contains(QByteArray::fromStdString(window.Folder.Cp932(File2026))));

    // Back to the 2004 file, then the table again.
    window.Desktop.FileAnswers.push_back(window.Folder.Host(File2004));
    form.mmmOpen->trigger();
    CompareLayout(form, Layout2004);
    window.Desktop.FileAnswers.push_back(window.Folder.Host(File2026));
    form.mmmOpen->trigger();
    CompareLayout(form, LaterLayout(true, 3));
    QCOMPARE(FieldTexts(form), Texts2026);
    QVERIFY(!ShownMarks(form).contains(u'.'));
}

namespace {

// A rich text as a tooltip lays it out, noting every resource it would load.
class TLoadingDocument final : public QTextDocument {
public:
    QStringList Loaded;

protected:
    // Notes the name and then lets the base class answer as usual, so the layout is the one a
    // plain QTextDocument would make.
    QVariant loadResource(int type, const QUrl& name) override
    {
        Loaded << name.toString();
        return QTextDocument::loadResource(type, name);
    }
};

} // namespace

// A note of 100 characters: its tooltip is lines no wider than half the
// screen in the tooltip's face, which read back as the note.
void TPrizeTableWindowTest::ALongNotesTooltipIsABlockNarrowerThanTheScreen()
{
    // 60 + 1 + 39 = 100 characters of two bytes each in CP932: 200 bytes, the longest note the
    // editor allows. The file gives no Count, and it opens even so.
    const QString note = QString(60, u'寄') + QStringLiteral("、") + QString(39, u'附');
    TProgramFolder folder;
    folder.Write(File2026, Cp932Bytes(QStringLiteral("[構成要素]\r\n[Prize1]\r\nName=特別賞\r\nDigits=6\r\nNumber1=455756\r\nNote=")
                                      + note + QStringLiteral("\r\n")));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    desktop.FileAnswers.push_back(folder.Host(File2026));
    form->mmmOpen->trigger();
    const QString tip = form->Grp->Label(0)->toolTip();
    // Qt wraps rich text in a tooltip by itself but not plain text. The note has to stay plain so
    // that markup in it isn't obeyed, and therefore the line breaks must already be in the text.
    QVERIFY(!Qt::mightBeRichText(tip));
    const QStringList lines = tip.split(u'\n');
    QVERIFY2(lines.size() >= 4, qPrintable(tip));
    // Joined with nothing between them the lines must give the note again, so a break may neither
    // drop a character nor add a space or a hyphen.
    QCOMPARE(lines.join(QString()), note);
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) < form->screen()->availableGeometry().width() / 2, qPrintable(line));
    // The description keeps the note in one piece; breaks made for the width of a tooltip would be
    // of no use to a screen reader.
    QCOMPARE(form->Grp->Label(0)->accessibleDescription(), note);
}

void TPrizeTableWindowTest::NamesAndNotesFromAFileArePlainText()
{
    TProgramFolder folder;
    folder.Write(File2026, Cp932Bytes(QStringLiteral(
        "[構成要素]\r\n"
        "[Prize1]\r\nName=<h1>BIG</h1>\r\nDigits=6\r\nNumber1=455756\r\nNote=<img src=/dev/zero>\r\n"
        "[Prize2]\r\nName=２等\r\nDigits=4\r\nNumber1=5037\r\nNote=<b>Ａ組</b>のみ\r\n")));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    desktop.Messages.clear();  // the first start's notice
    desktop.FileAnswers.push_back(folder.Host(File2026));
    form->mmmOpen->trigger();
    QVERIFY2(desktop.Messages.isEmpty(), qPrintable(desktop.Messages.front().Text));
    QCOMPARE(form->Grp->RowCount(), std::size_t{2});
    QLabel& first = *form->Grp->Label(0);
    // A label's default is to guess the format from its text, and a name such as <h1>BIG</h1>
    // would then be drawn as a heading. The format has to be set.
    QCOMPARE(first.textFormat(), Qt::PlainText);
    QCOMPARE(first.text(), QStringLiteral("<h1>BIG</h1>(\u3000 ６桁):※"));
    QCOMPARE(first.accessibleDescription(), QStringLiteral("<img src=/dev/zero>"));
    QCOMPARE(form->PrizeField(1, 1)->accessibleName(), QStringLiteral("<h1>BIG</h1>"));
    // The tooltips read as the notes are written, and lay out without loading anything.
    const QStringList notes{"<img src=/dev/zero>", "<b>Ａ組</b>のみ"};
    for (std::size_t row = 0; row < 2; ++row) {
        const QString tip = form->Grp->Label(row)->toolTip();
        TLoadingDocument shown;
        // The same choice a tooltip makes: text that looks like markup is laid out as rich text,
        // other text as it stands. Either way of showing the note passes, as long as the reader
        // sees it as written.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        // Asking for the size forces the layout, and it is during the layout that images are
        // loaded. Without this call Loaded could be empty just because nothing had been laid out.
        shown.documentLayout()->documentSize();
        QCOMPARE(shown.toPlainText(), notes[static_cast<qsizetype>(row)]);
        QCOMPARE(shown.Loaded, QStringList());
    }
    // The editor shows them as they are too.
    RunEditor(*form, desktop, [&](TPrizeTableEditor& editor) {
        QCOMPARE(editor.Rows->item(0, TPrizeTableEditor::colName)->text(), QStringLiteral("<h1>BIG</h1>"));
        QCOMPARE(editor.Rows->item(0, TPrizeTableEditor::colNote)->text(), QStringLiteral("<img src=/dev/zero>"));
        QTest::mouseClick(editor.BtnCancel, Qt::LeftButton);
    });
}

void TPrizeTableWindowTest::AShortNumberSaysSoAfterACheck()
{
    T2019Window window;
    TForm1& form = *window.Form;
    QLineEdit& second = *form.PrizeField(2, 1);  // ２等, 下４桁
    // Two digits in a four digit row. The check pads the number to 0050 and goes on with it, but
    // says that digits were missing, since the user may have left some out.
    second.setText("50");
    form.Edit->setText("455756");
    form.BtnOk->click();
    // Marked as before: the check read it as 0050.
    QCOMPARE(second.text(), QStringLiteral("0050"));
    QCOMPARE(second.toolTip(), QStringLiteral("桁が足りません"));
    QCOMPARE(second.accessibleDescription(), QStringLiteral("はずれ 桁が足りません"));
    // A number of its row's digits says nothing more.
    QCOMPARE(form.PrizeField(1, 1)->toolTip(), QString());
    QCOMPARE(form.PrizeField(1, 1)->accessibleDescription(), QStringLiteral("当せん"));
    // The next check finds it whole; an edit clears the note with the mark.
    form.BtnOk->click();
    QCOMPARE(second.toolTip(), QString());
    second.setText("5");
    form.BtnOk->click();
    QCOMPARE(second.toolTip(), QStringLiteral("桁が足りません"));
    // The remark belongs to the result of a check. An edit sets the field back to unchecked, so
    // tooltip and description must both go with the mark.
    second.setText("5037");
    QCOMPARE(second.toolTip(), QString());
    QCOMPARE(second.accessibleDescription(), QStringLiteral("未確認"));
}

void TPrizeTableWindowTest::EditorShowsEveryLineAndNamesItsCells()
{
    T2019Window window;
    TForm1& form = *window.Form;
    const QString longNote = QStringLiteral("寄附金付の年賀はがきのみ（Ａ組）");
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        // Filled up and given a long note in a first run, then looked at in a second, because the
        // sizes under test are those the editor takes when it opens with such a table.
        while (editor.BtnAdd->isEnabled())
            QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        SetCell(editor, 7, TPrizeTableEditor::colNote, longNote);
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    });
    QCOMPARE(form.Grp->RowCount(), std::size_t{8});
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        QTableWidget& rows = *editor.Rows;
        QCOMPARE(rows.rowCount(), 8);
        // Every line in view, and every column as wide as its title and texts.
        const QRect view = rows.viewport()->rect();
        for (int line = 0; line < rows.rowCount(); ++line)
            for (int column = 0; column < rows.columnCount(); ++column) {
                const QRect cell = rows.visualRect(rows.model()->index(line, column));
                // The whole cell must be inside the view and not just a part of it, so neither a
                // scroll bar nor a cut last line is accepted.
                QVERIFY2(view.contains(cell), qPrintable(QStringLiteral("%1 %2").arg(line).arg(column)));
                const QFontMetrics metrics(rows.font());
                QVERIFY(rows.columnWidth(column) > metrics.horizontalAdvance(rows.item(line, column)->text()));
                QVERIFY(rows.columnWidth(column) >= rows.horizontalHeader()->sectionSizeHint(column));
            }
        QVERIFY(editor.screen()->availableGeometry().contains(editor.frameGeometry()));

        // Its table and each cell are named for a screen reader.
        QCOMPARE(rows.accessibleName(), QStringLiteral("等級の一覧"));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&rows);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(7, TPrizeTableEditor::colNote);
        QVERIFY(cell);
        // A cell is named by its column's title and its line counted from 1, so line index 7 is
        // read as 8. Its text is the description.
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("備考 8"));
        QCOMPARE(cell->text(QAccessible::Description), longNote);
        // After a change the cell is asked for again, and the description must be the new text and
        // not one stored when the table was filled.
        SetCell(editor, 1, TPrizeTableEditor::colDigits, QStringLiteral("5"));
        cell = table->tableInterface()->cellAt(1, TPrizeTableEditor::colDigits);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("桁数 2"));
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("5"));
        QTest::mouseClick(editor.BtnCancel, Qt::LeftButton);
    });
}

void TPrizeTableWindowTest::AnEditorOfLongNotesStaysInTheWorkArea()
{
    // Notes of the longest allowed, on every line: the table is narrowed to
    // the work area, and the dialog with its buttons stays on the screen.
    T2019Window window;
    TForm1& form = *window.Form;
    // MaxPrizeNoteBytes counts bytes in CP932, where this character takes two, so half as many
    // characters reach the limit exactly.
    const QString longNote(MaxPrizeNoteBytes / 2, u'寄');
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        while (editor.BtnAdd->isEnabled())
            QTest::mouseClick(editor.BtnAdd, Qt::LeftButton);
        for (int line = 0; line < editor.Rows->rowCount(); ++line)
            SetCell(editor, line, TPrizeTableEditor::colNote, longNote);
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    });
    QCOMPARE(form.Grp->RowCount(), std::size_t{8});
    // The main window moved to the right of the screen by the user: a dialog
    // placed by its size before it was fitted would grow past the edge.
    const QRect screen = form.screen()->availableGeometry();
    // QRect::right() is the last pixel inside, so right() + 1 is the edge itself: on an area 1920
    // wide from 0 the window goes to 1920 less its width and touches the edge.
    form.move(screen.right() + 1 - form.frameGeometry().width(), form.y());
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        // As its modal loop would: the layout settles before the user looks.
        QCoreApplication::processEvents();
        const QRect area = editor.screen()->availableGeometry();
        // Qt places a dialog by its left frame only: the client area is the measure.
        const QRect placed = editor.geometry();
        QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(placed.x())
                                                       .arg(placed.y())
                                                       .arg(placed.width())
                                                       .arg(placed.height())));
        // A button's position is relative to its parent while the work area is in screen
        // coordinates, so each corner is mapped to the screen first.
        for (const QPushButton* button : {editor.BtnAdd, editor.BtnRemove, editor.BtnOk, editor.BtnCancel})
            QVERIFY(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        // Every line still in view above the scroll bar the narrowed notes need.
        QTableWidget& rows = *editor.Rows;
        const QRect view = rows.viewport()->rect();
        for (int line = 0; line < rows.rowCount(); ++line) {
            // Just the name column is looked at: the notes are wider than the view and have to be
            // scrolled sideways, but the height of the name's cell shows whether the line is
            // hidden.
            const QRect name = rows.visualRect(rows.model()->index(line, TPrizeTableEditor::colName));
            QVERIFY2(view.contains(name), qPrintable(QString::number(line)));
        }
        QTest::mouseClick(editor.BtnCancel, Qt::LeftButton);
    });
}

void TPrizeTableWindowTest::EditorCitesALongTextCut()
{
    T2019Window window;
    TForm1& form = *window.Form;
    // 20,001 characters, one of which no file can hold.
    const QString name = QString(20000, u'賞') + QStringLiteral("\u00E9");
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        SetCell(editor, 1, TPrizeTableEditor::colName, name);
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
        QVERIFY(editor.isVisible());
        QCOMPARE(window.Desktop.Messages.size(), 1);
        const QString text = window.Desktop.Messages.front().Text;
        // The citation ends after 40 characters with …, so the message box stays small. The
        // character at fault lies beyond the cut, which is why its code point is given.
        QCOMPARE(text, QStringLiteral("２行目の等級名「") + QString(40, u'賞')
                           + QStringLiteral("…」には、ファイルに保存できない文字 U+00E9 があります。"));
        // The cell at fault is the one chosen.
        QCOMPARE(editor.Rows->currentRow(), 1);
        QCOMPARE(editor.Rows->currentColumn(), static_cast<int>(TPrizeTableEditor::colName));
        QTest::mouseClick(editor.BtnCancel, Qt::LeftButton);
    });
}

void TPrizeTableWindowTest::TheEditorsKumiAndDatesReachTheWindow()
{
    T2019Window window;
    TForm1& form = *window.Form;
    // isVisible() is false for a child of a hidden window, so the tests for the new field and line
    // below need the form shown.
    form.show();
    // Neither widget exists for a table without a 組 and without dates; they are made when the
    // editor's changes are applied.
    QVERIFY(!form.EditKumi && !form.LabDeadline);
    RunEditor(form, window.Desktop, [&](TPrizeTableEditor& editor) {
        QCOMPARE(editor.Rows->horizontalHeaderItem(TPrizeTableEditor::colKumi)->text(), QStringLiteral("組"));
        SetCell(editor, 2, TPrizeTableEditor::colKumi, QStringLiteral("Ｃ組"));
        // A date that is no day is named, its field taken up for mending.
        QTest::keyClicks(editor.DateFields[dateFirst], QStringLiteral("2099-02-30"));
        QTest::keyClicks(editor.DateFields[dateLast], QStringLiteral("2099/7/22"));
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
        QCOMPARE(window.Desktop.Messages.size(), 1);
        QCOMPARE(window.Desktop.Messages[0].Text,
                 QStringLiteral("引換期間の初日「2099-02-30」は日付として読めません。2025-01-21 のように書いてください。"));
        // The field at fault has the focus, so it can be corrected at once; the second OK then
        // goes through with the corrected date.
        QCOMPARE(editor.focusWidget(), editor.DateFields[dateFirst]);
        editor.DateFields[dateFirst]->clear();
        QTest::keyClicks(editor.DateFields[dateFirst], QStringLiteral("2099-01-21"));
        QTest::mouseClick(editor.BtnOk, Qt::LeftButton);
    });
    // The window follows: the 組 row for the ３等 of C組, the deadline line.
    QCOMPARE(form.Numbers.Table().Rows[2].Kumi, (TKumiCondition{"C", -1, {}}));
    QCOMPARE(form.Numbers.Table().Exchange, (std::optional<TExchangePeriod>(TExchangePeriod{{2099, 1, 21}, {2099, 7, 22}})));
    QVERIFY(form.EditKumi && form.EditKumi->isVisible());
    QVERIFY(form.LabDeadline && form.LabDeadline->isVisible());
    // Just the beginning is compared, because the days left that follow depend on the day the test
    // is run.
    QVERIFY2(form.LabDeadline->text().startsWith(QStringLiteral("引換期限 2099年7月22日（あと ")), qPrintable(form.LabDeadline->text()));
    // With a deadline still far ahead the line has the window's ordinary text colour.
    QCOMPARE(form.LabDeadline->palette().color(QPalette::WindowText), form.palette().color(QPalette::WindowText));
    QCOMPARE(form.Grp->title(), QStringLiteral("当せん番号"));
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the test class, needed here because a class with Q_OBJECT is declared in a
// .cpp file.
QTEST_MAIN(TPrizeTableWindowTest)
#include "PrizeTableWindowTest.moc"
