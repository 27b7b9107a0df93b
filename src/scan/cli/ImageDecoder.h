#pragma once
// Image files to grey pixels, by Qt's decoders, under limits: a file that
// is no image, a broken one or one too large gives a message, never a crash.
// (On Windows the same functions decode through WIC.)

#include "scan/cli/ImageFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How much memory decoding and reading the image will take, from its header
// alone; none: the header does not say (the decode will refuse it).
std::optional<std::int64_t> DeclaredImageBytes(std::string_view bytes);

// `maxPixels` below MaxImagePixels only where decoding must stay quick (fuzzing).
TDecodedImage DecodeImage(std::string_view bytes, std::int64_t maxPixels = MaxImagePixels);
// The file read and decoded; the path as the host names it.
TDecodedImage DecodeImageFile(const std::filesystem::path& path);

// A crop as the bytes of a PNG file; none when it cannot be encoded.
std::optional<std::string> EncodePng(const TGreyImage& image);

#ifdef QT_GUI_LIB
class QImage;
// Any image as the reader's grey pixels.
TGreyImage GreyPixels(const QImage& image);
#endif
