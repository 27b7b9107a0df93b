#include "scan/cli/ImageDecoder.h"

#include "app/CardReading.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Bytes a pixel of Qt's widest format takes (RGBA64, from 16-bit PNG and
// TIFF): the decoder's allocation limit must let every image within the
// pixel limit through.
constexpr std::int64_t WidestPixelBytes = 8;

// libjpeg reports a file cut short or damaged data as a warning, which Qt's
// handler passes on as a message and then returns the image it could make.
// The messages of the decode running on this thread are taken here.
thread_local bool CatchingJpegWarnings = false;
thread_local bool JpegWarned = false;
QtMessageHandler PreviousHandler = nullptr;

void TakeJpegWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (CatchingJpegWarnings && context.category && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0) {
        JpegWarned = true;
        return;
    }
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

struct TJpegWarnings {
    TJpegWarnings()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { PreviousHandler = qInstallMessageHandler(TakeJpegWarnings); });
        CatchingJpegWarnings = true;
        JpegWarned = false;
    }
    ~TJpegWarnings() { CatchingJpegWarnings = false; }
    bool Warned() const { return JpegWarned; }
};

TDecodedImage Failure(std::string cp932)
{
    return {std::nullopt, std::move(cp932)};
}

struct TReaderOver {
    explicit TReaderOver(std::string_view bytes)
    {
        Buffer.setData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        Buffer.open(QIODevice::ReadOnly);
        Reader.setDevice(&Buffer);
    }
    QBuffer Buffer;
    QImageReader Reader;
};

} // namespace

TGreyImage GreyPixels(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    TGreyImage pixels;
    pixels.Width = grey.width();
    pixels.Height = grey.height();
    // Scanners write their resolution; 72 and 96 dpi are what files say
    // when nothing measured it (phones, screenshots).
    const double dpi = image.dotsPerMeterX() * 0.0254;
    if (dpi >= 50 && dpi <= 2400 && std::abs(dpi - 72) > 0.5 && std::abs(dpi - 96) > 0.5)
        pixels.Dpi = dpi;
    pixels.Pixels.resize(static_cast<std::size_t>(grey.width()) * static_cast<std::size_t>(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(),
                    pixels.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * grey.width());
    if (!image.isGrayscale()) {
        const QImage colour = image.convertToFormat(QImage::Format_RGB32);
        pixels.Saturation.resize(pixels.Pixels.size());
        for (int y = 0; y < colour.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
            std::uint8_t* out = pixels.Saturation.data() + static_cast<std::ptrdiff_t>(y) * colour.width();
            for (int x = 0; x < colour.width(); ++x)
                out[x] = PixelSaturation(static_cast<std::uint8_t>(qRed(line[x])), static_cast<std::uint8_t>(qGreen(line[x])),
                                         static_cast<std::uint8_t>(qBlue(line[x])));
        }
    }
    return pixels;
}

std::optional<std::int64_t> DeclaredImageBytes(std::string_view bytes)
{
    TReaderOver over(bytes);
    const QSize size = over.Reader.size();
    if (!size.isValid())
        return std::nullopt;
    const QImage::Format format = over.Reader.imageFormat();
    const std::int64_t decoded = format == QImage::Format_Invalid ? 4 : std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
    // The decoded image, its grey copy and its saturation, and the reader's
    // own copies of it (the finder's, the threshold's), about three grey images more.
    return static_cast<std::int64_t>(size.width()) * size.height() * (decoded + 5);
}

TDecodedImage DecodeImage(std::string_view bytes, std::int64_t maxPixels)
{
    TReaderOver over(bytes);
    QImageReader& reader = over.Reader;
    // An image's size is known from its header: a huge one is refused before
    // any memory is taken for it.
    reader.setAllocationLimit(static_cast<int>(maxPixels * WidestPixelBytes / (1024 * 1024)) + 1);
    if (!reader.canRead())
        return Failure(NotAnImageText());
    const QSize size = reader.size();
    if (size.isValid() && static_cast<std::int64_t>(size.width()) * size.height() > maxPixels)
        return Failure(TooManyPixelsText(size.width(), size.height()));
    const TJpegLayout jpeg = JpegLayoutOf(bytes);
    if (jpeg.Scans > MaxJpegScans)
        return Failure(TooManyScansText(jpeg.Scans));
    if (!PngChunksFit(bytes))
        return Failure(BrokenImageText());
    QImage image;
    bool warned = false;
    {
        const TJpegWarnings warnings;
        const bool read = reader.read(&image);
        warned = warnings.Warned();
        if (!read || image.isNull())
            return Failure(jpeg.IsJpeg && !jpeg.Complete ? ImageDamageText(TImageDamage::Truncated) : BrokenImageText());
    }
    if (static_cast<std::int64_t>(image.width()) * image.height() > maxPixels)
        return Failure(TooManyPixelsText(image.width(), image.height()));
    TDecodedImage decoded{GreyPixels(image), {}};
    if (jpeg.IsJpeg && !jpeg.Complete)
        decoded.Damage = TImageDamage::Truncated;
    else if (warned)
        decoded.Damage = TImageDamage::Corrupt;
    decoded.Error = ImageDamageText(decoded.Damage);
    return decoded;
}

std::optional<std::string> EncodePng(const TGreyImage& crop)
{
    if (crop.Width <= 0 || crop.Height <= 0)
        return std::nullopt;
    const QImage image(crop.Pixels.data(), crop.Width, crop.Height, crop.Width, QImage::Format_Grayscale8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes.toStdString();
}
