#pragma once
// The desktop's work area (the screen less the taskbar and docked bars), as
// the placement rules take it.

#include "app/Placement.h"

#include <windows.h>

inline TRect WorkArea()
{
    RECT area{};
    // Without the query, the desktop window: the whole primary screen.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        GetWindowRect(GetDesktopWindow(), &area);
    return {area.left, area.top, area.right, area.bottom};
}
