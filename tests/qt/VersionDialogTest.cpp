// Mouse events go through the window, as a real pointer's do: the widget
// under the pointer gets them, and a press grabs the mouse until the release.
#define QTEST_QPA_MOUSE_HANDLING

#include "qt/Application.h"
#include "qt/Desktop.h"
#include "app/Placement.h"
#include "RecordingDesktop.h"
#include "qt/UnitVersion.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A fixed address, so the click tests do not depend on the configured one; layout() checks
// ConfiguredHomePage() apart from this.
const QString HomePage = QStringLiteral("https://tavinko.example.jp/index.html");

// Other stands for any mixture of the two real looks, such as red without the underline, so a
// half-changed link matches neither Normal nor Hover and fails the comparison.
enum class TLook { Normal, Hover, Other };

// Judges the link by the palette and font it is drawn with, not by any state kept in the dialog.
// Blue without underline is Normal, red with underline is Hover; bold, italic or struck-out text
// is Other whatever the colour.
TLook LinkLook(const QLabel& link)
{
    const QColor colour = link.palette().color(QPalette::WindowText);
    const QFont font = link.font();
    const bool plain = !font.bold() && !font.italic() && !font.strikeOut();
    if (colour == QColor(Qt::blue) && plain && !font.underline())
        return TLook::Normal;
    if (colour == QColor(Qt::red) && plain && font.underline())
        return TLook::Hover;
    return TLook::Other;
}

// Looks through the whole tree below the parent by object name and by class, so a control of that
// name but another class counts as absent. A missing one ends the whole test program through
// qFatal, which is why callers use the result without a null check.
template <typename T>
T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// A desktop whose question runs a probe and gives a fixed answer, and whose
// modal run is the dialog's own loop.
class TProbeDesktop final : public TDesktop {
public:
    // Runs inside ShowBox, before the answer is returned, so it sees the dialog as it stands while
    // the question is open. May be left empty.
    std::function<void()> WhileAsking;
    // Counts every ShowBox call, whatever its text or buttons.
    int Questions = 0;

    QMessageBox::StandardButton ShowBox(QWidget*, const QString&, const QString&,
                                           QMessageBox::Icon, QMessageBox::StandardButtons,
                                           QMessageBox::StandardButton) override
    {
        ++Questions;
        if (WhileAsking)
            WhileAsking();
        return QMessageBox::No;
    }
    bool RunFileDialog(QFileDialog&) override { return false; }
    void RunModal(QDialog& dialog) override { dialog.exec(); }
    void Beep(TSound) override {}
    void OpenUrl(const QUrl&) override {}
    void OpenFile(const QString&, TOpenFailed) override {}
};

}  // namespace

// The test library runs each private slot as a test; a slot ending in _data fills the table for
// the test of the same name, which then runs once for each row. initTestCase runs once, before
// them all.
class TVersionDialogTest : public QObject {
    Q_OBJECT

private:
    // A dialog up on the screen, with the pointer parked on its background.
    struct TShown {
        // Must stay above Dialog: members are built in this order and destroyed in reverse, so the
        // desktop handed to the dialog exists before it and outlives it.
        TRecordingDesktop Desktop;
        TFormVersion Dialog;
        explicit TShown(const QString& homePage = HomePage) : Dialog(Desktop, nullptr, homePage)
        {
            // show() returns before the window is really up, and mouse events sent through the
            // window need it there, hence the wait.
            Dialog.show();
            if (!QTest::qWaitForWindowExposed(&Dialog))
                qFatal("the dialog did not come up");
            // The point is left of the labels, which start at x = 48, and below the icon, which
            // ends at y = 39. Starting off the link makes the next Hover() a real entry into it.
            QTest::mouseMove(&Dialog, QPoint(20, 100));
        }
        QLabel& Link() { return *Dialog.LabHome; }
        // The point counts from the link's own corner: with the link at (48, 96) it is (51, 102)
        // in the dialog.
        void Hover() { QTest::mouseMove(&Link(), QPoint(3, 6)); }
    };

private slots:
    // The fonts the program itself shows, so that the sizes are the real ones.
    void initTestCase() { InstallFontSubstitutions(); }
    void centreOverWindow_data();
    void centreOverWindow();
    void layout();
    void fontsAfterShowing();
    void closingKeys_data();
    void closingKeys();
    void placementOverTheActiveWindow_data();
    void placementOverTheActiveWindow();
    void linkLookAfterLeaving_data();
    void linkLookAfterLeaving();
    void rightButtonChangesNothing();
    void pressOnLinkReleasedElsewhere();
    void clickAnsweredNo();
    void clickAnsweredYesOpensOnlyWebAddresses_data();
    void clickAnsweredYesOpensOnlyWebAddresses();
    void linkKeepsHoverWhileAsking();
    void everyCommandShowsAFreshDialog();
    void realModalLoopClosedByEsc();
};

// Every row gives plain rectangles, so the arithmetic is tested without a window or a real screen.
void TVersionDialogTest::centreOverWindow_data()
{
    QTest::addColumn<QRect>("window");  // left, top, width, height
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1024, 768);
    // 100 + 301 div 2 - 304 div 2: the halves are taken apart (halving the difference gives 99).
    QTest::newRow("halves apart") << QRect(100, 100, 301, 201) << QSize(304, 151) << screen
                                  << QPoint(98, 125);
    // Centred, the left edge would be 900 + 60 - 150 = 810; the dialog is 300 wide, so it may
    // start at 1024 - 300 = 724 at most.
    QTest::newRow("right edge") << QRect(900, 300, 120, 100) << QSize(300, 150) << screen
                                << QPoint(724, 275);
    // Centred, the top would be 700 + 30 - 75 = 655, which is held back to 768 - 150 = 618.
    QTest::newRow("bottom edge") << QRect(300, 700, 200, 60) << QSize(300, 150) << screen
                                 << QPoint(250, 618);
    // Centred, the left edge would be -200 + 100 - 150 = -250, which is raised to the work area's
    // 0.
    QTest::newRow("left edge") << QRect(-200, 300, 200, 100) << QSize(300, 150) << screen
                               << QPoint(0, 275);
    // Centred, the top would be 0 + 20 - 75 = -55. It is raised to 32, where the work area starts,
    // not to the screen's 0.
    QTest::newRow("top edge under a panel") << QRect(300, 0, 200, 40) << QSize(300, 150)
                                            << QRect(0, 32, 1024, 736) << QPoint(250, 32);
    // The limits count from the work area's own corner: 2200 + 100 - 150 = 2150 is held back to
    // 1024 + 1280 - 300 = 2004.
    QTest::newRow("work area off the origin") << QRect(2200, 100, 200, 100) << QSize(300, 150)
                                              << QRect(1024, 0, 1280, 1024) << QPoint(2004, 75);
    // Pushed back from the right and bottom first, then the left and top edges win.
    QTest::newRow("larger than the work area") << QRect(100, 100, 200, 100) << QSize(1200, 900)
                                               << screen << QPoint(0, 0);
}

void TVersionDialogTest::centreOverWindow()
{
    QFETCH(QRect, window);
    QFETCH(QSize, dialog);
    QFETCH(QRect, workArea);
    QFETCH(QPoint, expected);
    // Right and bottom are left + width and top + height, one past the last pixel. QRect::right()
    // would give one less (1023 for a width of 1024 at 0) and shift the expected results.
    const TRect over{window.x(), window.y(), window.x() + window.width(),
                     window.y() + window.height()};
    const TRect area{workArea.x(), workArea.y(), workArea.x() + workArea.width(),
                     workArea.y() + workArea.height()};
    const TPoint at = CentreOverWindow(over, dialog.width(), dialog.height(), area);
    QCOMPARE(QPoint(at.X, at.Y), expected);
}

// Checks the dialog as its constructor leaves it, without showing it; what showing does to the
// fonts is left to fontsAfterShowing().
void TVersionDialogTest::layout()
{
    TRecordingDesktop desktop;
    TFormVersion dialog(desktop);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("バージョン情報"));
    // Equal smallest and largest sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), QSize(298, 149));
    QCOMPARE(dialog.maximumSize(), QSize(298, 149));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    // pixelSize() gives -1 for a font set in points, so this also requires the size to be set in
    // pixels, which keeps the fixed layout independent of the screen's resolution.
    QCOMPARE(dialog.font().pixelSize(), 12);

    struct TExpected {
        const char* Name;
        QPoint Position;
        // Null where the wording is not compared here; such a label must still have some text.
        const char* Caption;
    };
    const TExpected labels[] = {
        {"LabName", {48, 16}, "タビンコ ━━━━"},
        {"LabVersion", {48, 32}, "----------------------- Version 2.04A"},
        {"LabName2", {48, 64}, "ミクルナ"},
        {"LabCopy", {48, 80}, nullptr},
        {"LabHome", {48, 96}, nullptr},
    };
    for (const TExpected& expected : labels) {
        const QLabel* label = Child<QLabel>(dialog, expected.Name);
        QCOMPARE(label->pos(), expected.Position);
        if (expected.Caption)
            QCOMPARE(label->text(), QString::fromUtf8(expected.Caption));
        QVERIFY(!label->text().isEmpty());
        // Sized to the caption, and the caption fits inside the dialog.
        QCOMPARE(label->size(), label->sizeHint());
        // right() is the last column inside the label, so with a dialog 298 wide it may be 297 at
        // most.
        QVERIFY2(label->geometry().right() < 298, expected.Name);
    }
    // The notice keeps to its place in the layout.
    QVERIFY(Child<QLabel>(dialog, "LabCopy")->width() <= 191);
    QCOMPARE(Child<QLabel>(dialog, "ImgIcon")->geometry(), QRect(8, 8, 32, 32));
    QCOMPARE(Child<QWidget>(dialog, "Bev")->geometry(), QRect(48, 112, 241, 9));

    // font() gives the family that was asked for, even when another face stands in for it, so
    // these names hold on a machine without the fonts. QFontInfo, used further down, reports the
    // face really found.
    const QFont name = Child<QLabel>(dialog, "LabName")->font();
    QCOMPARE(name.family(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(name.pixelSize(), 16);
    QVERIFY(name.bold());
    const QFont version = Child<QLabel>(dialog, "LabVersion")->font();
    QCOMPARE(version.family(), QStringLiteral("Arial Black"));
    QCOMPARE(version.pixelSize(), 16);
    QVERIFY(version.italic());
    // A heavy face, whichever stands in for Arial Black.
    QVERIFY(QFontInfo(version).weight() >= QFont::Bold);
    QVERIFY(QFontInfo(version).italic());

    QLabel* link = Child<QLabel>(dialog, "LabHome");
    QCOMPARE(link->text(), ConfiguredHomePage());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(LinkLook(*link), TLook::Normal);
    // The built-in address needs one of the two schemes that a Yes to the question will open; with
    // another one the link would ask and then do nothing. QUrl turns the scheme to lower case, so
    // the comparison is not upset by capitals.
    const QUrl configured(ConfiguredHomePage());
    QVERIFY2(configured.scheme() == QLatin1String("https") ||
                 configured.scheme() == QLatin1String("http"),
             qPrintable(ConfiguredHomePage()));

    QPushButton* ok = Child<QPushButton>(dialog, "BtnOk");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry(), QRect(200, 120, 89, 21));
    QVERIFY(ok->isDefault());
    // OK must be the only control that takes the focus, since closingKeys() relies on it having
    // the keyboard as soon as the dialog is active.
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        if (control != ok)
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    }
    QVERIFY(ok->focusPolicy() & Qt::TabFocus);
}

// Showing changes the font of three controls from the dialog's family to MS UI Gothic, while those
// with a font of their own keep it.
void TVersionDialogTest::fontsAfterShowing()
{
    TShown shown;
    TFormVersion& dialog = shown.Dialog;
    for (const char* name : {"LabName2", "LabCopy", "BtnOk"})
        QCOMPARE(Child<QWidget>(dialog, name)->font().family(), QStringLiteral("MS UI Gothic"));
    QCOMPARE(dialog.LabCopy->font().pixelSize(), 12);
    // The label has to be measured again after its font changes; a size kept from the old font
    // would cut the text or leave a gap.
    QCOMPARE(dialog.LabCopy->size(), dialog.LabCopy->sizeHint());
    QCOMPARE(dialog.LabName->font().family(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(dialog.LabVersion->font().family(), QStringLiteral("Arial Black"));
    // The link has had a font of its own since creation; hovering does not lose it.
    QCOMPARE(shown.Link().font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    // The hover look must change only colour and underline: building it from a fresh font would
    // lose the family and the 12 pixels checked below.
    shown.Hover();
    QCOMPARE(LinkLook(shown.Link()), TLook::Hover);
    QCOMPARE(shown.Link().font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(shown.Link().font().pixelSize(), 12);
}

void TVersionDialogTest::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// All three keys must close the dialog with the same result.
void TVersionDialogTest::closingKeys()
{
    QFETCH(int, key);
    TShown shown;
    TFormVersion& dialog = shown.Dialog;
    // There is no focus widget until the window is active, so the next two steps need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.BtnOk);
    // The key goes to the button, as a typed one would; what the button does not take passes on to
    // the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!dialog.isVisible());
    // Esc counts as Accepted here too, whereas a plain QDialog gives Rejected for it.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TVersionDialogTest::placementOverTheActiveWindow_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("centred") << "centred";
    QTest::newRow("near the right and bottom edges") << "right bottom";
    QTest::newRow("sticking out left and up") << "left top";
    QTest::newRow("no active window") << "none";
}

// Does with real windows what centreOverWindow() does with numbers, including how the dialog finds
// the window to be centred over.
void TVersionDialogTest::placementOverTheActiveWindow()
{
    QFETCH(QString, where);
    // The part of the screen without panels, which is also what the dialog is centred over when no
    // window is active.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    // Not the dialog's parent: the active window is what it is centred over.
    QWidget reference;
    reference.resize(301, 201);
    // The two edge cases put the reference window partly off the work area, so that its middle is
    // too near the edge for the dialog. For "left top" the middle is about 50 pixels left of the
    // area, and centring alone would put the dialog outside. With "none" the window gets a place
    // too but is never shown.
    if (where == QLatin1String("centred"))
        reference.move(area.topLeft() + QPoint(150, 150));
    else if (where == QLatin1String("right bottom"))
        reference.move(area.bottomRight() - QPoint(150, 100));
    else
        reference.move(area.topLeft() - QPoint(200, 150));
    if (where != QLatin1String("none")) {
        reference.show();
        // The dialog looks for the active window, so it must not be shown before this one has
        // become active.
        QVERIFY(QTest::qWaitForWindowActive(&reference));
    }
    // Makes sure of the starting point: an active window left over in the "none" case would
    // quietly test something else.
    QCOMPARE(QApplication::activeWindow() != nullptr, where != QLatin1String("none"));
    const QRect over = where == QLatin1String("none") ? area : reference.frameGeometry();

    TRecordingDesktop desktop;
    TFormVersion dialog(desktop);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Taken with the window frame, whose size depends on the platform, so the checks below use the
    // measured size and not 298 by 149.
    const QRect placed = dialog.frameGeometry();
    QVERIFY(placed.width() >= 298 && placed.height() >= 149);
    if (where == QLatin1String("right bottom")) {
        QCOMPARE(placed.right(), area.right());
        QCOMPARE(placed.bottom(), area.bottom());
    } else if (where == QLatin1String("left top")) {
        QCOMPARE(placed.topLeft(), area.topLeft());
    } else {
        // The halves are taken apart, as in centreOverWindow(). Without a frame and with the work
        // area at 0, the left edge is 150 + 301 / 2 - 298 / 2 = 150 + 150 - 149 = 151.
        QCOMPARE(placed.left(), over.left() + over.width() / 2 - placed.width() / 2);
        QCOMPARE(placed.top(), over.top() + over.height() / 2 - placed.height() / 2);
    }
}

void TVersionDialogTest::linkLookAfterLeaving_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");  // in the dialog
    QTest::addColumn<int>("look");
    // These rows leave the point empty, because the test picks its own point inside a named
    // control.
    for (const char* name : {"ImgIcon", "LabName", "LabVersion", "LabName2", "LabCopy", "BtnOk"})
        QTest::newRow(name) << QString::fromLatin1(name) << QPoint() << int(TLook::Normal);
    QTest::newRow("background") << QString() << QPoint(20, 100) << int(TLook::Normal);
    // At the height of the link but beyond its text, which shows that the link covers only its
    // caption and not the whole row.
    QTest::newRow("background right of the link") << QString() << QPoint(280, 100)
                                                  << int(TLook::Normal);
    // The bevel has no handler: the link keeps its hover look over it.
    QTest::newRow("Bev") << QStringLiteral("Bev") << QPoint() << int(TLook::Hover);
}

void TVersionDialogTest::linkLookAfterLeaving()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(int, look);
    TShown shown;
    QCOMPARE(LinkLook(shown.Link()), TLook::Normal);
    shown.Hover();
    QCOMPARE(LinkLook(shown.Link()), TLook::Hover);
    shown.Hover();  // a second move over the link keeps it
    QCOMPARE(LinkLook(shown.Link()), TLook::Hover);

    if (target.isEmpty()) {
        // Confirms that the point really is bare background; a longer address in the link could
        // come to cover it.
        QCOMPARE(shown.Dialog.childAt(at), nullptr);
        QTest::mouseMove(&shown.Dialog, at);
    } else {
        QWidget* control = Child<QWidget>(shown.Dialog, qPrintable(target));
        QTest::mouseMove(control, QPoint(4, 4));
    }
    QCOMPARE(int(LinkLook(shown.Link())), look);
    QVERIFY(shown.Desktop.Messages.isEmpty());
}

// Looked at after the press as well as after the release, since either could set off a change.
void TVersionDialogTest::rightButtonChangesNothing()
{
    TShown shown;
    shown.Hover();
    QTest::mousePress(&shown.Link(), Qt::RightButton, {}, QPoint(3, 6));
    QCOMPARE(LinkLook(shown.Link()), TLook::Hover);
    QTest::mouseRelease(&shown.Link(), Qt::RightButton, {}, QPoint(3, 6));
    QCOMPARE(LinkLook(shown.Link()), TLook::Hover);
    QVERIFY(shown.Desktop.Messages.isEmpty());
    QVERIFY(shown.Desktop.OpenedUrls.isEmpty());
}

// A click counts only when the button is let go over the link, wherever the pointer went in
// between.
void TVersionDialogTest::pressOnLinkReleasedElsewhere()
{
    TShown shown;
    shown.Hover();
    QTest::mousePress(&shown.Link(), Qt::LeftButton, {}, QPoint(3, 6));
    // With the button held the link has the mouse, wherever the pointer goes.
    QTest::mouseMove(shown.Dialog.LabCopy, QPoint(4, 4));
    // LabCopy would set the link back to Normal if it got this move, as linkLookAfterLeaving()
    // shows; the held button keeps the move from it.
    QCOMPARE(LinkLook(shown.Link()), TLook::Hover);
    // The release is aimed at LabCopy but reaches the link, which holds the mouse. Lying outside
    // the link, it drops the hover look and asks nothing.
    QTest::mouseRelease(shown.Dialog.LabCopy, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(LinkLook(shown.Link()), TLook::Normal);
    QVERIFY(shown.Desktop.Messages.isEmpty());
    QVERIFY(shown.Desktop.OpenedUrls.isEmpty());

    // Released over the link again, it is a click after all.
    shown.Hover();
    QTest::mousePress(&shown.Link(), Qt::LeftButton, {}, QPoint(3, 6));
    QTest::mouseMove(shown.Dialog.LabCopy, QPoint(4, 4));
    QTest::mouseMove(&shown.Link(), QPoint(5, 6));
    // Let go at (5, 6) after a press at (3, 6): the two points need not be the same, only both on
    // the link.
    QTest::mouseRelease(&shown.Link(), Qt::LeftButton, {}, QPoint(5, 6));
    QCOMPARE(shown.Desktop.Messages.size(), 1);
}

void TVersionDialogTest::clickAnsweredNo()
{
    TShown shown;
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    shown.Desktop.Answers.push_back(QMessageBox::No);
    shown.Hover();
    QTest::mouseClick(&shown.Link(), Qt::LeftButton, {}, QPoint(3, 6));

    QCOMPARE(shown.Desktop.Messages.size(), 1);
    const TRecordedMessage& question = shown.Desktop.Messages.first();
    // The question box is given no owner window, not even the dialog.
    QCOMPARE(question.Owner, nullptr);
    QCOMPARE(question.Text, QStringLiteral("Velmora Home Page にアクセスしますか？"));
    QCOMPARE(question.Caption, QStringLiteral("タビンコ"));
    // Checked against the literal above as well, so a changed constant cannot pass unnoticed.
    QCOMPARE(question.Caption, VersionTitle);
    QCOMPARE(question.Icon, QMessageBox::Question);
    QCOMPARE(question.Buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(shown.Desktop.OpenedUrls.isEmpty());
    // The pointer is still over the link, yet the look is Normal again: answering the question
    // resets it without any mouse move.
    QCOMPARE(LinkLook(shown.Link()), TLook::Normal);
    QVERIFY(shown.Dialog.isVisible());
}

// An address is opened only with the scheme http or https and a host; the false rows each break
// one of these conditions or cannot be parsed.
void TVersionDialogTest::clickAnsweredYesOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << HomePage << true;
    QTest::newRow("http") << QStringLiteral("http://tavinko.example.jp/") << true;
    // Accepted because QUrl turns the scheme to lower case.
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://tavinko.example.jp/") << true;
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("mail") << QStringLiteral("mailto:info@tavinko.example.jp") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://tavinko.example.jp/") << false;
    // The right scheme, but without the two slashes "tavinko" is a path and the host is empty.
    QTest::newRow("no host") << QStringLiteral("http:tavinko") << false;
    QTest::newRow("bare path") << QStringLiteral("/usr/bin/xterm") << false;
    // The space inside the host name makes the whole QUrl invalid.
    QTest::newRow("invalid") << QStringLiteral("https://tavinko example.jp/") << false;
}

void TVersionDialogTest::clickAnsweredYesOpensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    TShown shown(address);
    // The link shows the address as given, even one that will not be opened.
    QCOMPARE(shown.Link().text(), address);
    shown.Desktop.Answers.push_back(QMessageBox::Yes);
    shown.Hover();
    QTest::mouseClick(&shown.Link(), Qt::LeftButton, {}, QPoint(3, 6));

    // The question comes for every address, so the refusal happens after the Yes and shows only in
    // OpenedUrls.
    QCOMPARE(shown.Desktop.Messages.size(), 1);
    if (opened)
        QCOMPARE(shown.Desktop.OpenedUrls, QList<QUrl>{QUrl(address)});
    else
        QVERIFY(shown.Desktop.OpenedUrls.isEmpty());
    QCOMPARE(LinkLook(shown.Link()), TLook::Normal);
    QVERIFY(shown.Dialog.isVisible());
}

// Needs TProbeDesktop, because the look during the question can be read only from inside the
// ShowBox call.
void TVersionDialogTest::linkKeepsHoverWhileAsking()
{
    TProbeDesktop desktop;
    TFormVersion dialog(desktop, nullptr, HomePage);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Starts as Other so that a probe that never ran cannot pass for a hover look.
    TLook whileAsking = TLook::Other;
    desktop.WhileAsking = [&] { whileAsking = LinkLook(*dialog.LabHome); };
    QTest::mouseMove(&dialog, QPoint(20, 100));
    QTest::mouseMove(dialog.LabHome, QPoint(3, 6));
    QTest::mouseClick(dialog.LabHome, Qt::LeftButton, {}, QPoint(3, 6));
    QCOMPARE(desktop.Questions, 1);
    QCOMPARE(whileAsking, TLook::Hover);
    QCOMPARE(LinkLook(*dialog.LabHome), TLook::Normal);
}

// Each call must build a new dialog, show it modally and destroy it before returning, with
// FormVersion pointing to it only in the meantime.
void TVersionDialogTest::everyCommandShowsAFreshDialog()
{
    QWidget mainWindow;
    mainWindow.resize(341, 200);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    TRecordingDesktop desktop;
    // A QPointer turns null when its object is destroyed, which proves the deletion. Comparing
    // addresses would not, since the second dialog may get the memory of the first.
    QList<QPointer<QDialog>> dialogs;
    QList<bool> wasCurrent;
    QList<TLook> looksAtStart;
    // Called in place of a modal loop, so the body runs while ShowVersionDialog is still waiting
    // for the dialog to end.
    desktop.WhileModal = [&](QDialog& dialog) {
        dialogs.append(&dialog);
        wasCurrent.append(FormVersion == &dialog);
        // Leaving early keeps looksAtStart short, so the comparison after both runs fails.
        if (!QTest::qWaitForWindowExposed(&dialog))
            return;
        QLabel* link = Child<QLabel>(dialog, "LabHome");
        looksAtStart.append(LinkLook(*link));
        // Leaves the link in its hover look. Were the same dialog used again, the second run would
        // start with Hover instead of Normal.
        QTest::mouseMove(link, QPoint(3, 6));
    };
    ShowVersionDialog(desktop, &mainWindow);
    ShowVersionDialog(desktop, &mainWindow);

    QCOMPARE(desktop.ModalRuns, 2);
    QCOMPARE(wasCurrent, (QList<bool>{true, true}));
    QCOMPARE(looksAtStart, (QList<TLook>{TLook::Normal, TLook::Normal}));
    QCOMPARE(dialogs.size(), 2);
    QVERIFY(dialogs[0].isNull());
    QVERIFY(dialogs[1].isNull());
    QCOMPARE(FormVersion, nullptr);
}

// Goes through the real modal loop, which the recording desktop replaces in the test above.
void TVersionDialogTest::realModalLoopClosedByEsc()
{
    QWidget mainWindow;
    mainWindow.resize(341, 200);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

    TSystemDesktop desktop;
    QPointer<QWidget> shownDialog;
    bool wasCurrent = false;
    bool wasVisible = false;
    // Waits for the dialog's own loop to bring it up, then presses Esc.
    QTimer press;
    press.setInterval(10);
    // ShowVersionDialog does not return while the dialog is open, so the key must come from an
    // event handled inside the dialog's own loop.
    QObject::connect(&press, &QTimer::timeout, &press, [&] {
        // Null until the dialog is up; the timer then simply tries again 10 ms later.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before the key is sent, so that no second tick presses Esc again.
        press.stop();
        // The state is only noted here and checked after the loop, because the dialog is gone by
        // then and a failed QVERIFY in here would leave just this handler, not the test.
        shownDialog = modal;
        wasCurrent = FormVersion == modal;
        wasVisible = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // Must be running before the next call, which blocks until Esc has closed the dialog.
    press.start();
    ShowVersionDialog(desktop, &mainWindow);

    QVERIFY(wasCurrent);
    QVERIFY(wasVisible);
    QVERIFY(shownDialog.isNull());
    QCOMPARE(FormVersion, nullptr);
}

// Supplies a main() with a QApplication, which widgets need. The moc include has to come after the
// class, because Q_OBJECT is used in a source file and the generated code needs the full
// declaration.
QTEST_MAIN(TVersionDialogTest)
#include "VersionDialogTest.moc"
