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
