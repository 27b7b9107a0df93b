/*
 * Finds the top left corner for a window of w by h, centred over a rectangle or beside one, then
 * pushed back into the work area.
 */
#include "Placement.h"

TPoint CentreOverRect(const TRect& over, int w, int h, const TRect& workArea)
{
    // C++ division truncates toward zero, as the rule asks.
    int x = over.Left + (over.Right - over.Left) / 2 - w / 2;
    int y = over.Top + (over.Bottom - over.Top) / 2 - h / 2;
    if (x + w > workArea.Right)
        x = workArea.Right - w;
    if (y + h > workArea.Bottom)
        y = workArea.Bottom - h;
    // Left and top are corrected last: a window larger than the work area keeps its top left
    // corner in view.
    if (x < workArea.Left)
        x = workArea.Left;
    if (y < workArea.Top)
        y = workArea.Top;
    return {x, y};
}

TPoint CentreInWorkArea(int w, int h, const TRect& workArea)
{
    return CentreOverRect(workArea, w, h, workArea);
}

TPoint CentreOverWindow(const TRect& window, int w, int h, const TRect& workArea)
{
    return CentreOverRect(window, w, h, workArea);
}

TPoint BesideWindow(const TRect& window, int w, int h, const TRect& workArea)
{
    int x = window.Right;
    if (x + w > workArea.Right && window.Left - w >= workArea.Left)
        x = window.Left - w;
    // As wide and high as the window, so only the limits move it.
    const TRect beside{x, window.Top, x + w, window.Top + h};
    return CentreOverRect(beside, w, h, workArea);
}
