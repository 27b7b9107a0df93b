#pragma once
// Reading the lottery numbers of New-Year cards in an image: the cards are
// found, the number strip at either end of each is located by its layout,
// and the number is read by two readers of different kinds. A number is
// taken as read only when both readers agree and the layout holds; anything
// else is shown to the user. Plain C++: images come in as grey pixels.

#include "core/CardReadCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// 8-bit grey pixels, row after row, no padding.
struct TGreyImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
    double Dpi = 0;  // the scan's resolution when the file says it, else 0
    // How coloured each pixel is (PixelSaturation), row after row like
    // Pixels; empty for a grey image. White card paper is barely coloured,
    // wood, fabric and most table tops are.
    std::vector<std::uint8_t> Saturation;
};

// 0 for grey, 255 for a pure colour: the spread of the channels against the brightest.
inline std::uint8_t PixelSaturation(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const int most = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int least = r < g ? (r < b ? r : b) : (g < b ? g : b);
    return static_cast<std::uint8_t>(most == 0 ? 0 : 255 * (most - least) / most);
}

// Its codes (status, reason) are core's, which the application layer words.
using TReadStatus = TCardStatus;

struct TPoint {
    double X = 0, Y = 0;
};

struct TCardRead {
    // The card's corners in the image, clockwise from the top left of the
    // card as it stands with its number at the bottom.
    std::array<TPoint, 4> Corners;
    std::string Number;   // six ASCII digits: the number read or the best guess; empty when none
    std::string Group;    // the 組 printed before it ("12", "B3"), ASCII, only when read surely; else empty
    TReadStatus Status = TReadStatus::NotFound;
    TCheckReason Reason = TCheckReason::None;
    TGreyImage Crop;      // the number; both ends of the card, one above the other, when none was found;
                          // the whole sheet when it could not be parted
};

// One reader per thread: it holds a Tesseract engine, which is slow to start
// and not shared between threads.
class TCardReader {
public:
    // A reader, or none when the OCR engine or its English data is missing.
    static std::unique_ptr<TCardReader> Create(std::string* error = nullptr);
    ~TCardReader();
    TCardReader(const TCardReader&) = delete;
    TCardReader& operator=(const TCardReader&) = delete;

    // Every card found in the image, in reading order (top to bottom, left
    // to right); empty when there is none.
    std::vector<TCardRead> Read(const TGreyImage& image);

private:
    struct TEngine;
    explicit TCardReader(std::unique_ptr<TEngine> engine);
    std::unique_ptr<TEngine> Engine;
};
