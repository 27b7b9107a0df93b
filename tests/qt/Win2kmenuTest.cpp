/*
 * Checks that InstallAlwaysUnderlinedMenus makes menus and menu bars show their accelerator
 * underlines even where the desktop style hides them. The application's style is shared by the
 * whole process, so init() sets a fresh hiding style before each test and undoes what the last one
 * installed. The tests then look at the result from three sides: the style hint per widget, the
 * chain of wrapped styles, and the pixels drawn.
 */
#include "qt/Win2kmenu.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QtTest>

namespace {

// A desktop set to hide accelerator underlines until Alt is pressed.
class THidingStyle final : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style created here.
    THidingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

int UnderlineHint(const QWidget* widget)
{
    return QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, widget);
}

// The drop-down and the bar as they are drawn under the application's style now.
struct TMenuImages {
    QImage DropDown;
    QImage Bar;
    bool operator==(const TMenuImages&) const = default;
};

// Builds the menus anew on each call, so that they take their look and size from the style set at
// that moment.
TMenuImages DrawMenus()
{
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addSeparator();
    // Checked, so that a check mark is among the pixels compared too.
    QAction* checked = file->addAction(QStringLiteral("E&xit"));
    checked->setCheckable(true);
    checked->setChecked(true);
    bar.addMenu(QStringLiteral("&Help"));
    // Neither widget is ever shown, so no layout sizes them; grab() then draws them off screen.
    bar.resize(bar.sizeHint());
    file->resize(file->sizeHint());
    return {file->grab().toImage(), bar.grab().toImage()};
}

}  // namespace

class TWin2kmenuTest : public QObject {
    Q_OBJECT

private slots:
    // The application owns the style it is given and deletes the one before, hence a new object
    // each time.
    void init() { QApplication::setStyle(new THidingStyle); }

    void menusAnswerTrueOthersKeepTheBase();
    void installingTwiceWrapsOnce();
    void underlinesAreDrawnAndNothingElseChanges();
};

void TWin2kmenuTest::menusAnswerTrueOthersKeepTheBase()
{
    QMenu menu;
    QMenuBar bar;
    QPushButton button(QStringLiteral("&OK"));
    QCOMPARE(UnderlineHint(&menu), 0);
    QCOMPARE(UnderlineHint(&bar), 0);

    InstallAlwaysUnderlinedMenus(*qApp);
    QCOMPARE(UnderlineHint(&menu), 1);
    QCOMPARE(UnderlineHint(&bar), 1);
    QCOMPARE(UnderlineHint(&button), 0);
    // Styles may be asked without a widget; the wrapper must then pass the question on to its
    // base.
    QCOMPARE(UnderlineHint(nullptr), 0);
    // Other hints still come from the base style.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, &menu),
             QStyleFactory::create(QStringLiteral("Fusion"))
                 ->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, &menu));
}

void TWin2kmenuTest::installingTwiceWrapsOnce()
{
    QStyle* base = QApplication::style();
    InstallAlwaysUnderlinedMenus(*qApp);
    QStyle* installed = QApplication::style();
    InstallAlwaysUnderlinedMenus(*qApp);
    QCOMPARE(QApplication::style(), installed);
    auto* wrapper = qobject_cast<QProxyStyle*>(installed);
    QVERIFY(wrapper);
    QCOMPARE(wrapper->baseStyle(), base);
}

void TWin2kmenuTest::underlinesAreDrawnAndNothingElseChanges()
{
    const TMenuImages hidden = DrawMenus();
    InstallAlwaysUnderlinedMenus(*qApp);
    const TMenuImages installed = DrawMenus();
    // The same base style with underlines on: what the installed one must draw.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Makes sure plain Fusion does underline here, or the reference images would prove nothing.
    QCOMPARE(UnderlineHint(nullptr), 1);
    const TMenuImages underlined = DrawMenus();

    // These two show that underlines change the pixels at all; without them, an install that did
    // nothing could pass the two comparisons below.
    QVERIFY(hidden.DropDown != underlined.DropDown);
    QVERIFY(hidden.Bar != underlined.Bar);
    QVERIFY(installed.DropDown == underlined.DropDown);
    QVERIFY(installed.Bar == underlined.Bar);
}

QTEST_MAIN(TWin2kmenuTest)
#include "Win2kmenuTest.moc"
