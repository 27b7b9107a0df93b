#pragma once
// Image files to grey pixels, by Qt's decoders, under limits: a file that
// is no image, a broken one or one too large gives a message, never a crash.

#include "scan/CardReader.h"

#include <QByteArray>

#include <optional>
#include <string>

inline constexpr qint64 MaxImageFileBytes = 256LL * 1024 * 1024;
inline constexpr qint64 MaxImagePixels = 120LL * 1000 * 1000;  // a 12,000 × 10,000 scan

struct TDecodedImage {
    std::optional<TGreyImage> Image;
    std::string Error;  // CP932, when there is no image
};

// `maxPixels` below MaxImagePixels only where decoding must stay quick (fuzzing).
class QImage;
// Any image as the reader's grey pixels.
TGreyImage GreyPixels(const QImage& image);

TDecodedImage DecodeImage(const QByteArray& bytes, qint64 maxPixels = MaxImagePixels);
// The file read and decoded; the path as the host names it.
TDecodedImage DecodeImageFile(const QString& path);
