#pragma once
// An image file's bytes and what is checked of them before a decoder takes
// any: plain C++, shared by the decoders of both platforms (Qt, WIC).

#include "scan/CardReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int64_t MaxImageFileBytes = 256LL * 1024 * 1024;
inline constexpr std::int64_t MaxImagePixels = 120LL * 1000 * 1000;  // a 12,000 × 10,000 scan
// A progressive JPEG has about ten scans; each one is a pass over the whole
// image, so a few hundred bytes of scans cost seconds and memory each.
inline constexpr int MaxJpegScans = 100;

// An image decoded in full, or in part from a damaged file (its cards are
// still read, and marked).
struct TDecodedImage {
    std::optional<TGreyImage> Image;
    std::string Error;  // CP932: why there is no image, or what is wrong with it
    TImageDamage Damage = TImageDamage::None;
};

struct TImageBytes {
    std::optional<std::string> Bytes;
    std::string Error;  // CP932, when there are no bytes
};

// The file's bytes, at most MaxImageFileBytes; the path as the host names it.
TImageBytes ReadImageFile(const std::filesystem::path& path);

// A PNG's chunks each within the file (true for any other file).
bool PngChunksFit(std::string_view bytes);

// The markers of a JPEG as its decoder meets them.
struct TJpegLayout {
    bool IsJpeg = false;
    int Scans = 0;
    bool Complete = false;  // its end marker is there
};
TJpegLayout JpegLayoutOf(std::string_view bytes);

// CP932 texts of the decoders' failures, the same on both platforms.
std::string NotAnImageText();
std::string TooManyPixelsText(std::int64_t width, std::int64_t height);
std::string TooManyScansText(int scans);
std::string BrokenImageText();
std::string OutOfMemoryText();
