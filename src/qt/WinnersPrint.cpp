/*
 * Lays the winners' page out by a running vertical position: each text makes room for itself, is
 * drawn there and moves the position down. Sizes derive from the height of the device's viewport,
 * so preview and paper go through the same painting code. The preview calls that code whenever it
 * needs the pages drawn.
 */
#include "qt/WinnersPrint.h"

#include "qt/Cp932Text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Writes lines down the page, starting a new page when the next one does not fit.
class TPageWriter {
public:
    explicit TPageWriter(QPagedPaintDevice& device) : Device(device), Painter(&device)
    {
        Width = Painter.viewport().width();
        Height = Painter.viewport().height();
        // With a viewport 4800 pixels high, Line is 100; fonts, boxes and indents scale from it.
        Line = Height / 48;  // about 48 lines a page, whatever the resolution
    }

    void Text(const QString& text, double size = 1.0, bool bold = false, int indent = 0)
    {
        QFont font(QStringLiteral("IPAGothic"));
        // With Line at 100, a size of 1.6 gives 112-pixel letters in a 160-pixel line. The floor
        // of 1 is there because Qt rejects a pixel size of zero.
        font.setPixelSize(std::max(1, static_cast<int>(Line * 0.7 * size)));
        font.setBold(bold);
        Painter.setFont(font);
        const int height = static_cast<int>(Line * size);
        // Must come before drawing, as it may turn the page and reset Top.
        Room(height);
        Painter.drawText(QRect(indent * Line, Top, Width - indent * Line, height), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        Top += height;
    }

    // A line of a winner: the box ticked at the counter, then its texts.
    void Winner(const QString& text, bool ticked)
    {
        // Makes room before the box is drawn, so that box and text share a page; the same request
        // inside Text then finds the room already there.
        Room(Line);
        const int box = Line * 6 / 10;
        const QRect square(Line, Top + (Line - box) / 2, box, box);
        Painter.drawRect(square);
        if (ticked) {
            Painter.drawLine(square.topLeft(), square.bottomRight());
            Painter.drawLine(square.topRight(), square.bottomLeft());
        }
        const int top = Top;
        Text(text, 1.0, false, 2);
        Top = top + Line;
    }

    // May run past the page's foot: the next line then turns the page and starts at its top,
    // dropping the gap.
    void Gap() { Top += Line / 2; }

private:
    void Room(int height)
    {
        // At the top of a page even a line too tall for it is drawn, since a new page would give
        // no more room.
        if (Top + height <= Height || Top == 0)
            return;
        Device.newPage();
        Top = 0;
    }

    QPagedPaintDevice& Device;
    QPainter Painter;
    int Width = 0, Height = 0, Line = 1, Top = 0;
};

}  // namespace

void PaintWinnersPage(QPagedPaintDevice& device, const TWinnersPage& page)
{
    TPageWriter writer(device);
    writer.Text(FromCp932(page.Title), 1.6, true);
    if (!page.Deadline.empty())
        writer.Text(FromCp932(page.Deadline), 1.0, true);
    for (const std::string& count : page.Counts)
        writer.Text(FromCp932(count));
    writer.Gap();
    writer.Text(FromCp932(page.Caution), 1.0, true);
    for (const std::string& item : page.Bring)
        writer.Text(FromCp932(WinnersBullet() + item));
    for (const TWinnersGroup& group : page.Groups) {
        writer.Gap();
        writer.Text(FromCp932(WinnersGroupHeading(group, page)), 1.2, true);
        for (const TWinnerLine& line : group.Lines)
            writer.Winner(FromCp932(WinnerLineText(line, false)), line.Exchanged);
    }
}

void PreviewWinnersPage(QWidget& parent, const TWinnersPage& page)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, &parent);
    // The page is captured by reference, which holds because exec returns only after the preview
    // is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&page](QPrinter* target) { PaintWinnersPage(*target, page); });
    preview.exec();
}
