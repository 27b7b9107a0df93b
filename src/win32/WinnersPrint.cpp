/*
 * Lays out the winners' page as lines on a device context and prints it. PaintWinnersPage hands
 * the texts in order to a TPageWriter, which keeps the height reached and calls back for a new
 * page when a line does not fit. PrintWinnersPage brings the printer's context and opens the
 * document and its first page before painting; the painting leaves the last page open for it to
 * close.
 */
#include "win32/WinnersPrint.h"

#include "win32/Win32Text.h"

#include <commdlg.h>

#include <algorithm>
#include <string>

namespace {

// Writes lines down the page, starting a new page when the next one does not fit.
class TPageWriter {
public:
    // The surface's height sets every size: 4800 pixels give a Line of 100, so 48 plain lines to a
    // page. At least 1 keeps a tiny surface from lines without height.
    TPageWriter(HDC dc, int width, int height, void (*newPage)(HDC))
        : Dc(dc), Width(width), Height(height), Line(std::max(1, height / 48)), NewPage(newPage)
    {
    }
    ~TPageWriter()
    {
        if (Font)
            DeleteObject(Font);
    }

    void Text(const std::string& cp932, double size = 1.0, bool bold = false, int indent = 0)
    {
        // With a Line of 100 and size 1.0 the line takes 100 pixels and the face 70, drawn 15
        // below the line's top.
        const int height = static_cast<int>(Line * size);
        Room(height);
        UseFont(static_cast<int>(Line * 0.7 * size), bold);
        const std::wstring text = WideOfCp932(cp932);
        TextOutW(Dc, indent * Line, Top + (height - static_cast<int>(Line * 0.7 * size)) / 2, text.c_str(),
                 static_cast<int>(text.size()));
        Top += height;
    }

    // A line of a winner: the box ticked at the counter, then its texts.
    void Winner(const std::string& cp932, bool ticked)
    {
        // Room is made before the box is drawn, so box and text land on the same page; the same
        // check inside Text then finds the line fitting.
        Room(Line);
        const int box = Line * 6 / 10;
        const int left = Line, top = Top + (Line - box) / 2;
        // Without a brush Rectangle draws only the outline and leaves the inside unpainted.
        SelectObject(Dc, GetStockObject(NULL_BRUSH));
        Rectangle(Dc, left, top, left + box, top + box);
        if (ticked) {
            MoveToEx(Dc, left, top, nullptr);
            LineTo(Dc, left + box, top + box);
            MoveToEx(Dc, left + box, top, nullptr);
            LineTo(Dc, left, top + box);
        }
        // The indent of two lines clears the box, which ends at 1.6. Text also moves Top on, so
        // nothing is added here.
        Text(cp932, 1.0, false, 2);
    }

    void Gap() { Top += Line / 2; }
    int Pages() const { return PageCount; }

private:
    void Room(int height)
    {
        // At the top of a page a line is drawn even if it is too tall, as a new page would give it
        // no more room.
        if (Top + height <= Height || Top == 0)
            return;
        if (NewPage)
            NewPage(Dc);
        ++PageCount;
        Top = 0;
    }

    void UseFont(int pixels, bool bold)
    {
        HFONT font = CreateFontW(-std::max(1, pixels), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                 SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, L"MS Gothic");
        // The new font is selected before the old one is deleted, since a font must not be deleted
        // while a context has it selected.
        SelectObject(Dc, font);
        if (Font)
            DeleteObject(Font);
        Font = font;
    }

    HDC Dc;
    int Width, Height, Line;
    void (*NewPage)(HDC);
    HFONT Font = nullptr;
    int Top = 0;
    int PageCount = 1;
};

void NextPrinterPage(HDC dc)
{
    EndPage(dc);
    StartPage(dc);
}

}  // namespace

int PaintWinnersPage(HDC dc, int width, int height, const TWinnersPage& page, void (*newPage)(HDC))
{
    SetBkMode(dc, TRANSPARENT);
    TPageWriter writer(dc, width, height, newPage);
    writer.Text(page.Title, 1.6, true);
    if (!page.Deadline.empty())
        writer.Text(page.Deadline, 1.0, true);
    for (const std::string& count : page.Counts)
        writer.Text(count);
    writer.Gap();
    writer.Text(page.Caution, 1.0, true);
    for (const std::string& item : page.Bring)
        writer.Text(WinnersBullet() + item);
    for (const TWinnersGroup& group : page.Groups) {
        writer.Gap();
        writer.Text(WinnersGroupHeading(group, page), 1.2, true);
        for (const TWinnerLine& line : group.Lines)
            writer.Winner(WinnerLineText(line, false), line.Exchanged);
    }
    return writer.Pages();
}

// True only when the whole job was handed over; a cancelled dialog gives false just as a failed
// print does.
bool PrintWinnersPage(HWND owner, const TWinnersPage& page)
{
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!PrintDlgW(&dialog))
        return false;
    HDC dc = dialog.hDC;
    const std::wstring title = WideOfCp932(page.Title);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    bool printed = StartDocW(dc, &document) > 0 && StartPage(dc) > 0;
    if (printed) {
        PaintWinnersPage(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), page, &NextPrinterPage);
        // Closes the last page, which NextPrinterPage leaves open, and then the document.
        printed = EndPage(dc) > 0 && EndDoc(dc) > 0;
    }
    if (!printed)
        AbortDoc(dc);
    DeleteDC(dc);
    // PrintDlgW allocated these two blocks, and freeing them falls to the caller, as does deleting
    // the context.
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    return printed;
}
