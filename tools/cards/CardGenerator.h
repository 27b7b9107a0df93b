#pragma once
// Synthetic address sides of New-Year lottery cards, for the reader's tests
// and benchmarks: scans at several resolutions and angles, damaged copies,
// and phone photos of several cards on a desk. Every image comes with the
// numbers printed on it. Needs a QGuiApplication (fonts).

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <string>
#include <vector>

// The bold sans faces of the number. The reader's digit shapes were made
// from the tuning faces (DejaVu Sans, Liberation Sans, Nimbus Sans Narrow);
// the others are held back, so that the benchmarks measure faces the tuning
// never saw.
enum class TCardFace { DejaVuSansBold, LiberationSansBold, NimbusSansNarrowBold, FreeSansBold, NimbusSansBold,
                       DejaVuSansCondensedBold };
inline constexpr int CardFaceCount = 6;
const char* CardFaceName(TCardFace face);
bool IsTuningFace(TCardFace face);
class QFont;
QFont CardFaceFont(TCardFace face);  // 100 px

struct TCardContent {
    std::string Number;   // six ASCII digits, leading zeros kept
    std::string Group;    // "12" of "12組", or "A", "B3"
    bool LotteryLabel = false;      // お年玉くじ番号 before the group
    TCardFace Face = TCardFace::DejaVuSansBold;
    double NumberHeightMm = 3.5;  // the digits' height
    bool MarkAcrossNumber = false;  // a pen stroke through the digits
    bool Confusers = true;          // the postal code, address, sender, stamp; false: empty postal boxes only
    bool NumberPrinted = true;      // false: the strip without its number
    std::string OtherOnLine;        // another number right of the lottery number ("No.235339"), or none
    bool Postcard = true;           // false: a card-sized paper with "整理番号 NNNNNN", no postal boxes
};

// A card with its number in the face, group "12", with every confuser.
TCardContent CardOf(std::string number, TCardFace face, bool markAcrossNumber = false);
// A card of random content: a random number of six digits (a third with
// leading zeros), a random group and face from `faces`.
TCardContent RandomCard(std::uint32_t seed, const std::vector<TCardFace>& faces);

// What lies behind the cards on a scanner: the lid's black or grey backing,
// or a white or light lid against which only the card's edge and its shadow
// tell it.
enum class TLid { Dark, White, Light };

struct TScanVariant {
    double Dpi = 300;
    double AngleDeg = 0;     // the card's turn on the glass, clockwise: 0, ±5, 90, 180 ...
    int JpegQuality = 0;     // 0: no JPEG round trip
    double Noise = 0;        // standard deviation of grey noise, 0–255
    double BlurPx = 0;       // Gaussian blur radius in image pixels
    bool UnevenLight = false;
    TLid Lid = TLid::Dark;
};

// Several cards on a scanner's A4 glass (210 × 297 mm).
enum class TSheetLayout {
    Grid2x2,   // four cards filling the glass, their edges touching
    Row,       // two to four cards in a row, touching or a little over each other
    Spaced,    // one to four cards apart, anywhere
};

struct TSheetVariant {
    double Dpi = 300;
    TLid Lid = TLid::White;
    TSheetLayout Layout = TSheetLayout::Grid2x2;
    double OverlapMm = 0;    // how far each card lies over the one before; < 0: a gap
    double JitterDeg = 0.6;  // each card's own small turn, at most
    int JpegQuality = 0;
};

// The table under a phone photo.
enum class TTable { DarkWood, LightWood, Tablecloth, Kotatsu, Newspaper, WhiteTable };
inline constexpr int TableCount = 6;
const char* TableName(TTable table);

struct TPhotoVariant {
    int Cards = 8;           // 6 to 12
    bool DarkDesk = true;
    int Width = 4000, Height = 3000;
    int JpegQuality = 85;
    TTable Table = TTable::DarkWood;  // used when Textured
    bool Textured = false;    // false: the plain dark or light desk of DarkDesk
    double TiltDeg = 0;       // the camera's tilt from straight down, 0–30; 0: a slight slant
    double OverlapMm = -6;    // how far neighbouring cards lie over each other; < 0: a gap
    bool Shadows = false;     // each card casts a soft shadow, onto the table and the cards below
};

struct TPlacedCard {
    std::string Number;
    QPointF Centre;          // in the image's pixels
    std::string Group;       // the 組 printed before it
};

struct TGeneratedImage {
    QImage Image;            // RGB32
    std::vector<TPlacedCard> Cards;
};

// The card alone, upright, at `pxPerMm`.
QImage RenderCard(const TCardContent& card, double pxPerMm, std::uint32_t seed);
// One card scanned: the card on the scanner's backing, with its margin.
TGeneratedImage ScanImage(const TCardContent& card, const TScanVariant& variant, std::uint32_t seed);
// Several cards on a scanner's glass: a sheet at the variant's dpi.
TGeneratedImage SheetImage(const std::vector<TCardContent>& cards, const TSheetVariant& variant, std::uint32_t seed);
// Several cards on a desk photographed at an angle.
TGeneratedImage PhotoImage(const std::vector<TCardContent>& cards, const TPhotoVariant& variant,
                           std::uint32_t seed);
