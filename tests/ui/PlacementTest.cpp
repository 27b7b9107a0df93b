// Where the main window goes: centred in the work area by the integer rule,
// pushed back inside it, left and top edges first.

#include "Placement.h"

#include <QTest>

class TPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void CentresInTheWorkArea_data();
    void CentresInTheWorkArea();
    void RecordWindowGoesBesideTheMainWindow_data();
    void RecordWindowGoesBesideTheMainWindow();
};

void TPlacementTest::CentresInTheWorkArea_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    // The halves are taken apart: 512 - 175, not (1024 - 351) / 2 = 336.
    QTest::newRow("halves apart") << 0 << 0 << 1024 << 738 << 351 << 225 << 337 << 257;
    QTest::newRow("odd work area") << 0 << 0 << 1023 << 767 << 351 << 225 << 336 << 271;
    // A taskbar at the left or the top: centred in what is left, never under it.
    QTest::newRow("taskbar at left") << 60 << 0 << 1024 << 768 << 351 << 225 << 367 << 272;
    QTest::newRow("taskbar at top") << 0 << 30 << 1024 << 768 << 351 << 225 << 337 << 287;
    // Larger than the work area: its left and top edges.
    QTest::newRow("wider") << 60 << 0 << 400 << 768 << 500 << 225 << 60 << 272;
    QTest::newRow("taller") << 0 << 30 << 1024 << 200 << 351 << 400 << 337 << 30;
    QTest::newRow("both") << 10 << 20 << 300 << 200 << 351 << 400 << 10 << 20;
}

void TPlacementTest::CentresInTheWorkArea()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, x);
    QFETCH(int, y);
    const TPoint place = CentreInWorkArea(w, h, {left, top, right, bottom});
    QCOMPARE(place.X, x);
    QCOMPARE(place.Y, y);
}

void TPlacementTest::RecordWindowGoesBesideTheMainWindow_data()
{
    QTest::addColumn<int>("left");  // the main window's outer rectangle
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    // A record window of 320 x 360 outside, at least 240 wide, in a work area
    // of 0, 30 to 1024, 768.
    QTest::newRow("right of it") << 337 << 257 << 688 << 482 << 688 << 257 << 320;
    QTest::newRow("right of it, just") << 300 << 257 << 704 << 482 << 704 << 257 << 320;
    QTest::newRow("no room at the right: left of it") << 600 << 100 << 951 << 325 << 280 << 100 << 320;
    // A wide main window: narrowed to the room on the wider side, no overlap.
    QTest::newRow("neither side: narrowed at the left") << 260 << 100 << 860 << 325 << 0 << 100 << 260;
    QTest::newRow("neither side: narrowed at the right") << 150 << 100 << 750 << 325 << 750 << 100 << 274;
    QTest::newRow("both sides alike: the right") << 250 << 100 << 774 << 325 << 774 << 100 << 250;
    // Less room than the least width: that width, overlapping from the wider side's edge.
    QTest::newRow("too wide: overlaps at the left") << 200 << 100 << 900 << 325 << 0 << 100 << 240;
    QTest::newRow("too wide: overlaps at the right") << 62 << 100 << 962 << 325 << 784 << 100 << 240;
    QTest::newRow("low main window: pushed up") << 100 << 600 << 451 << 825 << 451 << 408 << 320;
    QTest::newRow("above the work area: pushed down") << 100 << 0 << 451 << 225 << 451 << 30 << 320;
}

void TPlacementTest::RecordWindowGoesBesideTheMainWindow()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, width);
    const TRect place = BesideWindow({left, top, right, bottom}, 320, 360, 240, {0, 30, 1024, 768});
    QCOMPARE(place.Left, x);
    QCOMPARE(place.Top, y);
    QCOMPARE(place.Right - place.Left, width);
    QCOMPARE(place.Bottom - place.Top, 360);
}

QTEST_APPLESS_MAIN(TPlacementTest)
#include "PlacementTest.moc"
