// The reading window with the real reader program on cards made in the run:
// the rows and their order, the user's corrections, the record, bad files,
// cancelling, and a reader that is not installed.

#include "ReadingFixture.h"

#include "qt/Cp932Text.h"
#include "store/SeasonStore.h"

#include <filesystem>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <utility>

class TReadingWindowTest : public QObject {
    Q_OBJECT
private slots:
    void RowsToLookAtComeFirstAndTheWinShowsLarge();
    void ACorrectedNumberIsConfirmedAndTheFocusMovesOn();
    void ArrivingCardsTakeNeitherTheKeysNorAnOpenEditor();
    void OnlyReadAndConfirmedCardsGoIntoTheRecord();
    void ABadFileIsNamedAndTheOthersStillRead();
    void CancelKeepsWhatWasRead();
    void AReaderThatIsNotThereIsAWarningNotAHang();
    void ScreenReadersFindAWindowNamedByItsTitle();
    void EachRowShowsTheCardsOfItsImage();
    void ASheetNotSplitShowsTheWholeImage();
    void TheSizeIsKeptInTheRecordsStore();
    void EveryColumnAndTheStatusShowWhole();
    void F1ShowsTheWindowsOwnHelp();
    void AClickedCropZoomsAndEscOrAClickClosesIt();
    void ReadingAgainAndClosingWithCardsToLookAtAskFirst();
};

// The season's questions, as the Win32 window asks them: an image read
// before is offered to be passed over (はい), and closing while a card waits
// for a look asks (いいえ keeps the window).
void TReadingWindowTest::ReadingAgainAndClosingWithCardsToLookAtAskFirst()
{
    TReadingFixture f;
    f.Window.show();
    const QString marked = f.Card("marked.png", "123456", true);
    f.Window.ReadImages({marked});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QVERIFY(f.Desktop.Questions.isEmpty());
    f.Desktop.QuestionAnswers = {QMessageBox::Yes};
    f.Window.ReadImages({marked});
    QCOMPARE(f.Desktop.Questions.size(), 1);
    QVERIFY(f.Desktop.Questions[0].Text.contains(QStringLiteral("marked.png")));
    QCOMPARE(f.Desktop.Questions[0].Default, QMessageBox::Yes);
    QVERIFY(!f.Window.IsReading());
    QCOMPARE(f.Window.Cards->rowCount(), 1);

    QVERIFY(!f.Window.close());
    QCOMPARE(f.Desktop.Questions.size(), 2);
    QCOMPARE(f.Desktop.Questions[1].Default, QMessageBox::No);
    QVERIFY(f.Window.isVisible());
    f.Desktop.QuestionAnswers = {QMessageBox::Yes};
    QVERIFY(f.Window.close());
    QVERIFY(!f.Window.isVisible());
}

// At opening no column is cut by the window's edge; after a row with a long
// reason no line of the status is cut by its column's.
void TReadingWindowTest::EveryColumnAndTheStatusShowWhole()
{
    TReadingFixture f;
    f.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    const auto allShown = [&f] {
        return f.Window.Cards->horizontalHeader()->length() <= f.Window.Cards->viewport()->width();
    };
    QVERIFY(allShown());
    f.Window.ReadImages({f.Card("marked.png", "123456", true)});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QVERIFY(f.Text(0, 2).contains(u'\n'));  // the status with its reason
    // Or, on a screen too narrow for all of them, as wide as the work area.
    QTRY_VERIFY(allShown() || f.Window.frameGeometry().width() >= f.Window.screen()->availableGeometry().width());
    for (const QString& line : f.Text(0, 2).split(u'\n'))
        QVERIFY(f.Window.Cards->fontMetrics().horizontalAdvance(line) < f.Window.Cards->columnWidth(2));
}

// Closed at a size, a new window (the next start) opens at it, through the
// record's own store; a value there that is no size leaves the default.
void TReadingWindowTest::TheSizeIsKeptInTheRecordsStore()
{
    QTemporaryDir folder;
    TSeasonStore store(std::filesystem::path(folder.filePath(QStringLiteral("season.db")).toStdString()));
    const auto bind = [&store](TReadingWindow& window) {
        window.KeptSize = [&store] { return store.Value(ReadingSizeKey); };
        window.KeepSize = [&store](const std::string& size) { QVERIFY(store.SetValue(ReadingSizeKey, size)); };
    };
    QSize opened;
    {
        TReadingFixture f;
        bind(f.Window);
        f.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
        opened = f.Window.size();
        f.Window.resize(opened - QSize(50, 60));
        f.Window.close();
    }
    QCOMPARE(store.Value(ReadingSizeKey), std::optional<std::string>(ReadingSizeText({opened.width() - 50, opened.height() - 60})));
    {
        TReadingFixture f;
        bind(f.Window);
        f.Window.show();
        QCOMPARE(f.Window.size(), opened - QSize(50, 60));
    }
    QVERIFY(store.SetValue(ReadingSizeKey, "wide"));
    TReadingFixture f;
    f.Window.KeptSize = [&store] { return store.Value(ReadingSizeKey); };
    f.Window.show();
    QCOMPARE(f.Window.size(), opened);
}

// A sheet the reader cannot split comes as one row without a number whose
// crop is the whole sheet: the row shows all of it, large, not a strip.
void TReadingWindowTest::ASheetNotSplitShowsTheWholeImage()
{
    QTemporaryDir programs;
    QImage sheet(420, 600, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const QString crop = programs.filePath(QStringLiteral("sheet.png"));
    QVERIFY(sheet.save(crop));
    TReadingFixture f(RogueReader(programs, "printf '{\"image\":\"%s\",\"card\":1,\"number\":null,\"status\":\"notfound\","
                                            "\"reason\":\"はがきを分けられません\",\"crop\":\"%s\"}\\n' \"$5\" \"" +
                                                crop.toUtf8() + "\"\n"));
    f.Window.show();
    f.Window.ReadImages({f.Card("sheet.png", "111111")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QCOMPARE(f.Window.Cards->rowCount(), 1);
    QVERIFY(f.Text(0, 2).endsWith(QStringLiteral("はがきを分けられません")));
    const QPixmap shown = f.Window.Cards->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!shown.isNull());
    QVERIFY(std::abs(shown.width() * 600 - shown.height() * 420) <= 600);  // all of it, its shape kept
    QVERIFY(shown.height() >= 4 * 40 && f.Window.Cards->rowHeight(0) > shown.height());
}

void TReadingWindowTest::EachRowShowsTheCardsOfItsImage()
{
    TReadingFixture f;
    f.Window.show();
    f.Window.ReadImages({f.Card("win.png", "455756")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QCOMPARE(f.Text(0, 4), QStringLiteral("win.png (1/1 枚)"));
}

void TReadingWindowTest::F1ShowsTheWindowsOwnHelp()
{
    TReadingFixture f;
    f.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    QTest::keyClick(f.Window.Cards, Qt::Key_F1);
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QCOMPARE(f.Desktop.Messages[0].Text, QString::fromStdString(ReadingWindowUsageText()));
}

void TReadingWindowTest::AClickedCropZoomsAndEscOrAClickClosesIt()
{
    TReadingFixture f;
    f.Window.show();
    f.Window.ReadImages({f.Card("win.png", "455756")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    const QSize shown = f.Window.Cards->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>().size();
    const QRect cell = f.Window.Cards->visualItemRect(f.Window.Cards->item(0, 0));
    for (const bool byEsc : {true, false}) {
        QTest::mouseClick(f.Window.Cards->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(f.Window.Zoom && f.Window.Zoom->isVisible());
        const QSize zoomed = f.Window.Zoom->pixmap().size();
        QVERIFY(zoomed.width() > shown.width() && zoomed.height() > shown.height());
        if (byEsc)
            QTest::keyClick(f.Window.Zoom, Qt::Key_Escape);
        else
            QTest::mouseClick(f.Window.Zoom, Qt::LeftButton);
        QTRY_VERIFY(!f.Window.Zoom);
    }
}

// In the accessibility tree the reading window is a window with its title
// for a name (AT-SPI's "frame"), not a nameless "filler".
void TReadingWindowTest::ScreenReadersFindAWindowNamedByItsTitle()
{
    TReadingFixture f;
    f.Window.show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.Window);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QVERIFY(!f.Window.windowTitle().isEmpty());
    QCOMPARE(window->text(QAccessible::Name), f.Window.windowTitle());
    // Its list of cards, too, has a name to be read.
    QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(f.Window.Cards);
    QVERIFY(cards);
    QCOMPARE(cards->text(QAccessible::Name), f.Window.windowTitle());
}

void TReadingWindowTest::RowsToLookAtComeFirstAndTheWinShowsLarge()
{
    TReadingFixture f;
    f.Window.show();
    f.Window.ReadImages({f.Card("win.png", "455756"), f.Card("marked.png", "123456", true)});
    QVERIFY(f.Window.IsReading());
    QVERIFY(f.Window.Progress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QVERIFY(!f.Window.Progress->isVisible());
    QCOMPARE(f.Window.Cards->rowCount(), 2);
    // The card with a mark across it first, marked; the winning one after it.
    QVERIFY(f.Text(0, 2).startsWith(QStringLiteral("要確認")));
    QCOMPARE(f.Window.Cards->item(0, 0)->background().color(), QColor(255, 236, 179));
    QCOMPARE(f.Text(1, 1), QStringLiteral("455756"));
    QCOMPARE(f.Text(1, 2), QStringLiteral("読み取り済み"));
    QCOMPARE(f.Text(1, 3), QStringLiteral("１等 当せん"));
    QCOMPARE(f.Text(1, 4), QStringLiteral("win.png (1/1 枚)"));
    QVERIFY(f.Window.Cards->rowHeight(1) > f.Window.Cards->rowHeight(0));
    const QPixmap winCrop = f.Window.Cards->item(1, 0)->data(Qt::DecorationRole).value<QPixmap>();
    const QPixmap markedCrop = f.Window.Cards->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!markedCrop.isNull());
    QVERIFY(winCrop.height() > markedCrop.height() && winCrop.width() > markedCrop.width());
    QVERIFY(f.Window.Cards->columnWidth(0) > winCrop.width());
    QCOMPARE(f.Window.Cards->currentRow(), 0);
    QCOMPARE(f.Window.LabSummary->text(), QStringLiteral("はがき 2 枚（要確認 1 枚・未検出 0 枚）"));
    QVERIFY(f.Desktop.Messages.isEmpty());
}

void TReadingWindowTest::ACorrectedNumberIsConfirmedAndTheFocusMovesOn()
{
    TReadingFixture f;
    f.Window.show();
    f.Window.ReadImages({f.Card("a.png", "111111", true), f.Card("b.png", "222222", true)});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QCOMPARE(f.Window.Cards->rowCount(), 2);
    // Typed over in the table, as a user does.
    f.Window.Cards->setCurrentCell(0, 1);
    QTest::keyClick(f.Window.Cards, Qt::Key_0);
    auto* editor = f.Window.Cards->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("00084"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit from the event loop.
    QTRY_COMPARE(f.Text(0, 1), QStringLiteral("000084"));
    QCOMPARE(f.Text(0, 2), QStringLiteral("確認済み"));
    QCOMPARE(f.Text(0, 3), QStringLiteral("３等 当せん"));
    QCOMPARE(f.Window.Cards->currentRow(), 1);
    // Letters are no number: the row keeps what it had.
    f.Window.Cards->item(1, 1)->setText(QStringLiteral("12a"));
    QCOMPARE(f.Text(1, 1), QString::fromStdString(f.Window.Reading().Rows()[1].Number.Digits));
    QCOMPARE(f.Desktop.Sounds.size(), 1);
    QTest::mouseClick(f.Window.BtnNext, Qt::LeftButton);
    QCOMPARE(f.Window.Cards->currentRow(), 1);
    // Enter on the row takes what it holds; with nothing it is a beep.
    const bool hasNumber = !f.Window.Reading().Rows()[1].Number.Digits.empty();
    QTest::keyClick(f.Window.Cards, Qt::Key_Return);
    QCOMPARE(f.Window.Reading().Rows()[1].Confirmed, hasNumber);
    QCOMPARE(f.Desktop.Sounds.size(), hasNumber ? 1 : 2);
}

// A user half-way through typing a correction while more images are read:
// a card to look at that arrives above the row leaves the editor open with
// what was typed, nothing is confirmed, and the next keys still go there.
void TReadingWindowTest::ArrivingCardsTakeNeitherTheKeysNorAnOpenEditor()
{
    TReadingFixture f;
    f.Window.show();
    QApplication::setActiveWindow(&f.Window);
    f.Window.ReadImages({f.Card("a.png", "111111")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    f.Window.Cards->setFocus();
    f.Window.Cards->setCurrentCell(0, 1);
    QTest::keyClick(f.Window.Cards, Qt::Key_1);
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_2);
    f.Window.ReadImages({f.Card("b.png", "222222", true), f.Card("c.png", "333333", true)});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QCOMPARE(f.Window.Cards->rowCount(), 3);
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor.data());
    QCOMPARE(editor->text(), QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_3);
    for (const TCardRow& row : f.Window.Reading().Rows())
        QVERIFY2(!row.Confirmed, row.Image.c_str());
    // The user's row is still a.png's, and Enter confirms what was typed there.
    QCOMPARE(FromCp932(f.Window.Reading().Rows()[static_cast<std::size_t>(f.Window.Cards->currentRow())].Image),
             f.Folder.filePath("a.png"));
    QTest::keyClick(editor, Qt::Key_Return);
    const TCardRow& a = f.Window.Reading().Rows()[2];
    QCOMPARE(FromCp932(a.Image), f.Folder.filePath("a.png"));
    QTRY_COMPARE(a.Number.Digits, std::string("123"));
    QVERIFY(a.Confirmed);
    QVERIFY(!f.Window.Reading().Rows()[0].Confirmed && !f.Window.Reading().Rows()[1].Confirmed);
}

void TReadingWindowTest::OnlyReadAndConfirmedCardsGoIntoTheRecord()
{
    TReadingFixture f;
    f.Window.show();
    const QString read = f.Card("read.png", "314159");
    const QString marked = f.Card("marked.png", "271828", true);
    f.Window.ReadImages({read, marked});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QTest::mouseClick(f.Window.BtnRecord, Qt::LeftButton);
    QCOMPARE(f.Recorded.size(), std::size_t(1));
    QCOMPARE(f.Recorded[0].first, std::string("314159"));
    QCOMPARE(FromCp932(f.Recorded[0].second), read);
    // The marked one after the user took its number; the read one not twice.
    f.Window.Cards->setCurrentCell(0, 1);
    f.Window.Cards->item(0, 1)->setText(QStringLiteral("271828"));
    QTest::mouseClick(f.Window.BtnRecord, Qt::LeftButton);
    QCOMPARE(f.Recorded.size(), std::size_t(2));
    QCOMPARE(f.Recorded[1].first, std::string("271828"));
    QCOMPARE(FromCp932(f.Recorded[1].second), marked);
    QTest::mouseClick(f.Window.BtnRecord, Qt::LeftButton);
    QCOMPARE(f.Recorded.size(), std::size_t(2));
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QVERIFY(f.Desktop.Messages[0].Text.startsWith(QStringLiteral("記録に入れるはがきがありません")));
}

void TReadingWindowTest::ABadFileIsNamedAndTheOthersStillRead()
{
    TReadingFixture f;
    f.Window.show();
    f.Window.ReadImages({f.Write("notes.png", "not an image"), f.Card("good.png", "141421")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 30000);
    QCOMPARE(f.Window.Cards->rowCount(), 1);
    QCOMPARE(f.Text(0, 1), QStringLiteral("141421"));
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QVERIFY(f.Desktop.Messages[0].Text.startsWith(QStringLiteral("notes.png: 画像として読めません")));
    QCOMPARE(f.Desktop.Messages[0].Icon, QMessageBox::Warning);
}

void TReadingWindowTest::CancelKeepsWhatWasRead()
{
    TReadingFixture f;
    f.Window.show();
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files << f.Card(QStringLiteral("card-%1.png").arg(i), "000001");
    f.Window.ReadImages(files);
    QTRY_VERIFY_WITH_TIMEOUT(f.Window.Cards->rowCount() > 0, 30000);
    QVERIFY(f.Window.BtnCancel->isEnabled());
    QTest::mouseClick(f.Window.BtnCancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 10000);
    const int kept = f.Window.Cards->rowCount();
    QVERIFY(kept > 0);
    QVERIFY(!f.Window.BtnCancel->isEnabled());
    QVERIFY(f.Desktop.Messages.isEmpty());
    QCOMPARE(f.Text(0, 1), QStringLiteral("000001"));
}

void TReadingWindowTest::AReaderThatIsNotThereIsAWarningNotAHang()
{
    TReadingFixture f(QStringLiteral("/nonexistent/tavinko-scan"));
    f.Window.show();
    f.Window.ReadImages({f.Card("a.png", "111111")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 10000);
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QCOMPARE(f.Desktop.Messages[0].Text, QStringLiteral("画像を読み取れませんでした。\r\n読み取りプログラムを起動できませんでした。"
                                                        "\r\n\r\n読み取っていない画像:\r\na.png"));
    QCOMPARE(f.Window.Cards->rowCount(), 0);
}

QTEST_MAIN(TReadingWindowTest)
#include "ReadingWindowTest.moc"
