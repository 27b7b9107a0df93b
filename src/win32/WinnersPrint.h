#pragma once
// The winners' page of the application layer on paper through GDI: any
// device context (a printer's, an enhanced metafile's), laid out top to
// bottom, a new page when one is full.

#include "app/WinnersPage.h"

#include <windows.h>

// Paints the page on `dc`, whose printable area is `width` x `height`
// device units; `newPage` ends a page and starts the next (nothing for a
// single surface). How many pages it took.
int PaintWinnersPage(HDC dc, int width, int height, const TWinnersPage& page, void (*newPage)(HDC) = nullptr);

// 印刷: the print dialog (PrintDlg), then the page to the printer chosen;
// false when the user cancelled or the printer refused.
bool PrintWinnersPage(HWND owner, const TWinnersPage& page);
