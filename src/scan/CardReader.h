#pragma once
// Reading the lottery numbers of New-Year cards in an image: the cards are
// found, the number strip at either end of each is located by its layout,
// and the number is read by two readers of different kinds. A number is
// taken as read only when both readers agree and the layout holds; anything
// else is shown to the user. Plain C++: images come in as grey pixels.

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

enum class TReadStatus {
    Read,      // both readers agree and the layout holds: 読み取り済み
    Check,     // a number was found but needs a look: 要確認
    NotFound,  // no number found: 未検出
};

// Why a card needs a look.
enum class TCheckReason {
    None,
    ReadsDisagree,   // the two readers gave different numbers
    Unsure,          // a reader was unsure of a digit
    NoGroupLabel,    // no 組 label on the number's line
    MarkOnNumber,    // something else touches or crosses the digits
    BothEnds,        // a number-like line at both ends of the card
    NoNumber,        // no number found at either end
    OtherOnLine,     // another number or text on the number's line
    NotPostcard,     // no postal-code boxes: a card-sized paper of another kind
    CannotSplit,     // cards run together that could not be parted: never read as one
};

struct TPoint {
    double X = 0, Y = 0;
};

struct TCardRead {
    // The card's corners in the image, clockwise from the top left of the
    // card as it stands with its number at the bottom.
    std::array<TPoint, 4> Corners;
    std::string Number;   // six ASCII digits: the number read or the best guess; empty when none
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

// CP932 texts: "読み取り済み", "要確認", "未検出", and the reason in words.
std::string ReadStatusText(TReadStatus status);
std::string CheckReasonText(TCheckReason reason);
// The word for scripts: "read", "check", "notfound".
const char* ReadStatusKey(TReadStatus status);
