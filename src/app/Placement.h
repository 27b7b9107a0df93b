#pragma once
// Where a window goes: centred over a rectangle, kept inside the work area.
// Plain values, so that the rule is tested without a screen.

struct TRect {
    int Left, Top, Right, Bottom;
};

struct TPoint {
    int X, Y;
};

// Centres a window of w x h over `over`, each half truncated separately
// (Left + Width/2 - w/2), then pushes it back inside `workArea`; the left
// and top edges win when the window is larger than the work area.
TPoint CentreOverRect(const TRect& over, int w, int h, const TRect& workArea);

// The main window's place: centred in the work area itself.
TPoint CentreInWorkArea(int w, int h, const TRect& workArea);

// The version dialog's place: centred over the foreground window.
TPoint CentreOverWindow(const TRect& window, int w, int h, const TRect& workArea);

// Where the record window goes beside the main window, and where the main
// window goes for it (both outer rectangles, frames and all).
struct TBesidePlacement {
    TRect Record;
    TRect Main;  // the main window's own rectangle unless it had to move aside
};

// The record window, w x h at most: at the right of the main window, top
// edges level; at its left when only the left has room. When neither side
// has room it is narrowed to the room on the wider side, down to `minW`, and
// goes there. When neither side has room for `minW` either, the main window
// moves toward the other side, as far as needed and no further than the work
// area, so that the record never covers its numbers; only a work area
// narrower than both windows overlaps them, the record at the right over the
// main window's last column, away from the entry. Then the record is pushed
// inside the work area, left and top edges first.
TBesidePlacement BesideWindow(const TRect& window, int w, int h, int minW, const TRect& workArea);
