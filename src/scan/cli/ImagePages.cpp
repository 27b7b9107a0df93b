/*
 * Counts the pages of a file held in memory and decodes one of them to grey, choosing the way by
 * the file's first bytes. PDFs go through Poppler, TIFF pages after the first through Qt's reader,
 * and the rest, a TIFF's page 0 included, through DecodeImage. Pages are numbered from 0. Each
 * call opens the bytes anew, so counting and decoding do not depend on each other's order.
 */
#include "scan/cli/ImagePages.h"

#include "scan/cli/ImageDecoder.h"
#include "store/TextCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <poppler-qt6.h>

#include <memory>

namespace {

bool IsPdf(std::string_view bytes)
{
    return bytes.substr(0, 5) == "%PDF-";
}

bool IsTiff(std::string_view bytes)
{
    // The length is given because the signature holds a zero byte, which would end or shorten a
    // plain literal.
    return bytes.substr(0, 4) == std::string_view("II*\0", 4) || bytes.substr(0, 4) == std::string_view("MM\0*", 4);
}

// Wraps the bytes without copying them, so they must outlive the array and whatever reads from it.
QByteArray Bytes(std::string_view bytes)
{
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::unique_ptr<Poppler::Document> PdfOf(std::string_view bytes)
{
    // Poppler's own complaints about a broken file stay out of the output:
    // the file's error says it.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(Bytes(bytes));
    if (!document || document->isLocked())
        return nullptr;
    return document;
}

TDecodedImage Refused(std::string_view utf8)
{
    return {std::nullopt, Utf8ToCp932Lossy(utf8), TImageDamage::None};
}

} // namespace

int ImagePageCount(std::string_view bytes)
{
    if (IsPdf(bytes)) {
        const std::unique_ptr<Poppler::Document> document = PdfOf(bytes);
        // 0 marks a PDF that cannot be opened; other files count as at least one page.
        return document ? document->numPages() : 0;
    }
    if (IsTiff(bytes)) {
        QByteArray data = Bytes(bytes);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "tiff");
        // Qt gives 0 when it cannot count, and page 0 must still be tried so that its decode
        // reports the error.
        return std::max(1, reader.imageCount());
    }
    return 1;
}

TDecodedImage DecodeImagePage(std::string_view bytes, int page)
{
    if (IsPdf(bytes)) {
        const std::unique_ptr<Poppler::Document> document = PdfOf(bytes);
        if (!document)
            return Refused("PDF を開けません（壊れているか、パスワードで保護されています）。");
        if (page < 0 || page >= document->numPages())
            return Refused("PDF にそのページがありません。");
        const std::unique_ptr<Poppler::Page> pdfPage = document->page(page);
        if (!pdfPage)
            return Refused("PDF のページを読めません。");
        // The page's size in pixels at the rendering resolution, checked
        // before any memory is taken for it.
        const QSizeF points = pdfPage->pageSizeF();
        // Points are 1/72 inch: a page of 72 × 144 points takes 2 × PdfRenderDpi² pixels.
        const double pixels = points.width() / 72 * PdfRenderDpi * points.height() / 72 * PdfRenderDpi;
        // Written as a negation so that NaN is refused too.
        if (!(pixels > 0) || pixels > static_cast<double>(MaxImagePixels))
            return Refused("PDF のページが大きすぎます。");
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        QImage image = pdfPage->renderToImage(PdfRenderDpi, PdfRenderDpi);
        if (image.isNull())
            return Refused("PDF のページを画像にできません。");
        // GreyPixels takes its Dpi from this value. Adding 0.5 rounds it: 300 dpi would give
        // 11811.
        image.setDotsPerMeterX(static_cast<int>(PdfRenderDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(PdfRenderDpi / 0.0254 + 0.5));
        return {GreyPixels(image), {}, TImageDamage::None};
    }
    if (IsTiff(bytes) && page > 0) {
        // The TIFF decoder reads one directory at a time: the page is
        // reached by skipping those before it, each checked like the first.
        QByteArray data = Bytes(bytes);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "tiff");
        // Eight bytes a pixel, in MiB: 120,000,000 pixels give 915, and the 1 added makes up for
        // the fraction cut off.
        reader.setAllocationLimit(static_cast<int>(MaxImagePixels * 8 / (1024 * 1024)) + 1);
        if (!reader.jumpToImage(page))
            return Refused("TIFF のページを読めません。");
        const QSize size = reader.size();
        if (size.isValid() && static_cast<std::int64_t>(size.width()) * size.height() > MaxImagePixels)
            return Refused("TIFF のページが大きすぎます。解像度を下げてください。");
        QImage image;
        if (!reader.read(&image) || image.isNull())
            return Refused("TIFF のページが壊れているため読めません。");
        return {GreyPixels(image), {}, TImageDamage::None};
    }
    // The page number is dropped here: a single-image format gives its one picture whatever page
    // is asked for.
    return DecodeImage(bytes);
}
