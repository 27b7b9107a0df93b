#pragma once
// The winners' page of the application layer on paper: a printer, a PDF
// writer or a preview's page, laid out top to bottom, a new page when one is
// full.

#include "app/WinnersPage.h"

class QPagedPaintDevice;
class QWidget;

void PaintWinnersPage(QPagedPaintDevice& device, const TWinnersPage& page);

// 印刷: the print dialog's preview of the page, from which it is printed or
// saved as PDF (the dialog's "PDF に保存" printer).
void PreviewWinnersPage(QWidget& parent, const TWinnersPage& page);
