#include "app/Placement.h"

#include <algorithm>

TPoint CentreOverRect(const TRect& over, int w, int h, const TRect& workArea)
{
    // C++ division truncates toward zero, as the rule asks.
    int x = over.Left + (over.Right - over.Left) / 2 - w / 2;
    int y = over.Top + (over.Bottom - over.Top) / 2 - h / 2;
    // Right and bottom are clamped first so that left and top have the last word. Width 1000
    // centred in 0 to 800 starts at -100, moves to -200 here, then to 0 below.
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

TBesidePlacement BesideWindow(const TRect& window, int w, int h, int minW, const TRect& workArea)
{
    const int rightRoom = workArea.Right - window.Right;
    const int leftRoom = window.Left - workArea.Left;
    const int mainWidth = window.Right - window.Left;
    TRect main = window;
    int width = w;
    int x = window.Right;
    if (w > rightRoom && w <= leftRoom) {
        x = window.Left - w;
    } else if (w > rightRoom && std::max(rightRoom, leftRoom) >= minW) {
        width = std::min(w, std::max(rightRoom, leftRoom));
        if (leftRoom > rightRoom)
            x = window.Left - width;
    } else if (w > rightRoom) {
        // No side has room: the main window makes it, on the side with more.
        // When the work area holds not even both, the record overlaps the
        // main window's right end, away from the entry and the keypad.
        const int areaWidth = workArea.Right - workArea.Left;
        width = std::max(minW, std::min(w, areaWidth - mainWidth));
        const bool atLeft = leftRoom > rightRoom && mainWidth + width <= areaWidth;
        const int mainLeft = atLeft ? std::min(workArea.Right - mainWidth, workArea.Left + width)
                                    : std::max(workArea.Left, workArea.Right - width - mainWidth);
        main = {mainLeft, window.Top, mainLeft + mainWidth, window.Bottom};
        x = atLeft ? main.Left - width : main.Right;
    }
    const TPoint place = CentreOverRect({x, main.Top, x + width, main.Top + h}, width, h, workArea);
    return {{place.X, place.Y, place.X + width, place.Y + h}, main};
}
