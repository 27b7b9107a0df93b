#include "app/Placement.h"

#include <algorithm>

TPoint CentreOverRect(const TRect& over, int w, int h, const TRect& workArea)
{
    // C++ division truncates toward zero, as the rule asks.
    int x = over.Left + (over.Right - over.Left) / 2 - w / 2;
    int y = over.Top + (over.Bottom - over.Top) / 2 - h / 2;
    if (x + w > workArea.Right)
        x = workArea.Right - w;
    if (y + h > workArea.Bottom)
        y = workArea.Bottom - h;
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

TRect BesideWindow(const TRect& window, int w, int h, int minW, const TRect& workArea)
{
    const int rightRoom = workArea.Right - window.Right;
    const int leftRoom = window.Left - workArea.Left;
    int width = w;
    int x = window.Right;
    if (w > rightRoom && w <= leftRoom) {
        x = window.Left - w;
    } else if (w > rightRoom) {
        width = std::min(w, std::max({rightRoom, leftRoom, minW}));
        if (leftRoom > rightRoom)
            x = window.Left - width;
    }
    const TPoint place = CentreOverRect({x, window.Top, x + width, window.Top + h}, width, h, workArea);
    return {place.X, place.Y, place.X + width, place.Y + h};
}
