// Where the windows go: the main window centred in the work area by the
// integer rule, pushed back inside it, left and top edges first; the record
// window beside the main window.

#include "app/Placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct CentreCase {
    const char* name;
    TRect area;
    int w, h;
    TPoint place;
};

std::ostream& operator<<(std::ostream& os, const CentreCase& c) { return os << c.name; }

class CentreInWorkAreaTable : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreInWorkAreaTable, Place)
{
    const CentreCase& c = GetParam();
    const TPoint place = CentreInWorkArea(c.w, c.h, c.area);
    EXPECT_EQ(place.X, c.place.X);
    EXPECT_EQ(place.Y, c.place.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentreInWorkAreaTable,
    testing::Values(
        // The halves are taken apart: 512 - 175, not (1024 - 351) / 2 = 336.
        CentreCase{"HalvesApart", {0, 0, 1024, 738}, 351, 225, {337, 257}},
        CentreCase{"OddWorkArea", {0, 0, 1023, 767}, 351, 225, {336, 271}},
        // A taskbar at the left or the top: centred in what is left, never under it.
        CentreCase{"TaskbarAtLeft", {60, 0, 1024, 768}, 351, 225, {367, 272}},
        CentreCase{"TaskbarAtTop", {0, 30, 1024, 768}, 351, 225, {337, 287}},
        // Larger than the work area: its left and top edges.
        CentreCase{"Wider", {60, 0, 400, 768}, 500, 225, {60, 272}},
        CentreCase{"Taller", {0, 30, 1024, 200}, 351, 400, {337, 30}},
        CentreCase{"Both", {10, 20, 300, 200}, 351, 400, {10, 20}}));

struct BesideCase {
    const char* name;
    TRect main;  // the main window's outer rectangle
    int x, y, width;
    std::optional<int> movedMainLeft = std::nullopt;  // none: the main window stays
};

std::ostream& operator<<(std::ostream& os, const BesideCase& c) { return os << c.name; }

class BesideWindowTable : public testing::TestWithParam<BesideCase> {};

// A record window of 320 x 360 outside, at least 240 wide, in a work area
// of 0, 30 to 1024, 768.
TEST_P(BesideWindowTable, Place)
{
    const BesideCase& c = GetParam();
    const TBesidePlacement placed = BesideWindow(c.main, 320, 360, 240, {0, 30, 1024, 768});
    const TRect& place = placed.Record;
    EXPECT_EQ(place.Left, c.x);
    EXPECT_EQ(place.Top, c.y);
    EXPECT_EQ(place.Right - place.Left, c.width);
    EXPECT_EQ(place.Bottom - place.Top, 360);
    const int mainLeft = c.movedMainLeft.value_or(c.main.Left);
    EXPECT_EQ(placed.Main.Left, mainLeft);
    EXPECT_EQ(placed.Main.Right, mainLeft + c.main.Right - c.main.Left);
    EXPECT_EQ(placed.Main.Top, c.main.Top);
    EXPECT_EQ(placed.Main.Bottom, c.main.Bottom);
    // The record never covers the main window while the work area holds both.
    const bool bothFit = (c.main.Right - c.main.Left) + 240 <= 1024;
    if (bothFit)
        EXPECT_TRUE(place.Right <= placed.Main.Left || place.Left >= placed.Main.Right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BesideWindowTable,
    testing::Values(
        BesideCase{"RightOfIt", {337, 257, 688, 482}, 688, 257, 320},
        BesideCase{"RightOfItJust", {300, 257, 704, 482}, 704, 257, 320},
        BesideCase{"NoRoomAtTheRightLeftOfIt", {600, 100, 951, 325}, 280, 100, 320},
        // A wide main window: narrowed to the room on the wider side, no overlap.
        BesideCase{"NeitherSideNarrowedAtTheLeft", {260, 100, 860, 325}, 0, 100, 260},
        BesideCase{"NeitherSideNarrowedAtTheRight", {150, 100, 750, 325}, 750, 100, 274},
        BesideCase{"BothSidesAlikeTheRight", {250, 100, 774, 325}, 774, 100, 250},
        // Less room than the least width at either side: the main window moves
        // aside as far as needed, toward the side with less room.
        BesideCase{"NoRoomTheMainWindowMovesRight", {200, 100, 900, 325}, 0, 100, 320, 320},
        BesideCase{"NoRoomTheMainWindowMovesLeft", {212, 100, 812, 325}, 704, 100, 320, 104},
        BesideCase{"NoRoomTheRecordNarrowedBesideTheMovedMainWindow", {150, 100, 910, 325}, 0, 100, 264, 264},
        // A work area narrower than both: the main window at the edge, the
        // record at its least width overlapping it.
        BesideCase{"NarrowerThanBothOverlaps", {62, 100, 962, 325}, 784, 100, 240, 0},
        // ... at the right even when the left had more room: the entry stays in view.
        BesideCase{"NarrowerThanBothOverlapsAtTheRight", {80, 100, 980, 325}, 784, 100, 240, 0},
        BesideCase{"LowMainWindowPushedUp", {100, 600, 451, 825}, 451, 408, 320},
        BesideCase{"AboveTheWorkAreaPushedDown", {100, 0, 451, 225}, 451, 30, 320},
        // The main window grown by a row: the record window follows its new edge.
        BesideCase{"AfterTheMainWindowGrew", {337, 214, 688, 568}, 688, 214, 320},
        BesideCase{"AfterItGrewWiderNoRoomAtTheRight", {300, 100, 800, 400}, 0, 100, 300}));

}  // namespace
