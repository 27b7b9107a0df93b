#include "scan/cli/ImageDecoder.h"

#include "store/TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

TDecodedImage Failure(std::string_view utf8)
{
    return {std::nullopt, Utf8ToCp932Lossy(utf8)};
}

// A PNG's chunks each within the file. The PNG decoder takes memory for a
// chunk by the length it claims before it reads it, so a few hundred bytes
// claiming a 2 GB text chunk would take 2 GB.
bool PngChunksFit(const QByteArray& bytes)
{
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    constexpr qsizetype SignatureBytes = 8;
    if (!bytes.startsWith(QByteArray(Signature, SignatureBytes)))
        return true;  // not a PNG
    qsizetype at = SignatureBytes;
    while (bytes.size() - at >= 12) {
        const auto byte = [&](qsizetype i) { return static_cast<quint32>(static_cast<unsigned char>(bytes[at + i])); };
        const quint32 length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (length > static_cast<quint64>(bytes.size() - at - 12))
            return false;
        if (bytes.mid(at + 4, 4) == "IEND")
            return true;  // what follows the end is never read
        at += 12 + static_cast<qsizetype>(length);
    }
    return true;
}

} // namespace

TGreyImage GreyPixels(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    TGreyImage pixels;
    pixels.Width = grey.width();
    pixels.Height = grey.height();
    pixels.Pixels.resize(static_cast<std::size_t>(grey.width()) * static_cast<std::size_t>(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(),
                    pixels.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * grey.width());
    return pixels;
}

TDecodedImage DecodeImage(const QByteArray& bytes, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // An image's size is known from its header: a huge one is refused before
    // any memory is taken for it.
    reader.setAllocationLimit(static_cast<int>(maxPixels * 4 / (1024 * 1024)) + 1);
    if (!reader.canRead())
        return Failure("画像として読めません（画像ファイルではないか、対応していない形式です。PNG・JPEG・BMP・GIF・PBM/PGM/PPM などが読めます。PDF は画像にしてから読み込んでください）。");
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > maxPixels)
        return Failure("画像が大きすぎます（" + std::to_string(size.width()) + " × " + std::to_string(size.height()) +
                       " ピクセル。1 億 2000 万ピクセルまで読めます）。解像度を下げてください。");
    QImage image;
    if (!PngChunksFit(bytes) || !reader.read(&image) || image.isNull())
        return Failure("画像が壊れているため読めません（途中で切れているか、中身が形式に合っていません）。");
    if (static_cast<qint64>(image.width()) * image.height() > maxPixels)
        return Failure("画像が大きすぎます。解像度を下げてください。");
    return {GreyPixels(image), {}};
}

TDecodedImage DecodeImageFile(const QString& path)
{
    // A folder, a pipe or a device is no image file, and a pipe would never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Failure("画像ファイルではありません（フォルダや特殊なファイルです）。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file.exists() ? "ファイルを開けません（読み取りの権限がないか、フォルダです）。"
                                     : "ファイルがありません。");
    if (file.size() > MaxImageFileBytes)
        return Failure("ファイルが大きすぎます（256 MB を超えています）。");
    const QByteArray bytes = file.read(MaxImageFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Failure("ファイルを読み込めません。");
    return DecodeImage(bytes);
}
