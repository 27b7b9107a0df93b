#include "scan/CardReader.h"

#include "scan/AddressSide.h"
#include "scan/CardFinder.h"
#include "scan/DigitOcr.h"
#include "scan/DigitShapes.h"
#include "scan/NumberLine.h"

#include <opencv2/imgproc.hpp>

#include "store/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

namespace {

// Cards lying over each other share at most this much of their outline
// (a few millimetres of a side); more, and one of them is misplaced.
constexpr double MaxSharedArea = 0.2;

// A 組's characters are taken only when Tesseract reads each this surely,
// and the shape reader by this margin: a 組 wrong is worse than none.
constexpr int MinGroupConfidence = 75;
constexpr double MinGroupShapeMargin = 1.3;

// Below these a reader is unsure of a digit, whatever the other one says.
constexpr double MinShapeMargin = 1.12;
constexpr int MinOcrConfidence = 40;
// Of two number-like lines at the two ends, the one nearer its edge by this
// much is the number's: it is printed close to the edge, the look-alikes
// (the postal code's boxes) further in.
constexpr double MinEdgeLead = 3;
// Cards print the number well in from the card's side. Digits that end
// at the side found are cut by it, the outline found too narrow: a 1
// without its foot is a 7 to both readers.
constexpr double MinSideMm = 4;
// The crop kept of a card without a number: both of its ends, where the
// number must be, at a resolution to read it by eye.
constexpr double EndsCropScale = 0.5;
// A sheet that could not be parted is kept whole, this long at most.
constexpr double SheetCropPx = 1200;

TGreyImage ToGrey(const cv::Mat& mat)
{
    TGreyImage image;
    image.Width = mat.cols;
    image.Height = mat.rows;
    image.Pixels.resize(static_cast<std::size_t>(mat.cols) * static_cast<std::size_t>(mat.rows));
    for (int y = 0; y < mat.rows; ++y)
        std::copy_n(mat.ptr<std::uint8_t>(y), mat.cols,
                    image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * mat.cols);
    return image;
}

struct TShapeDigits {
    std::string Digits;
    bool Sure = true;
};

TShapeDigits ReadShapes(const TNumberLine& line)
{
    TShapeDigits read;
    for (const cv::Mat& ink : line.Digits) {
        const TShapeRead digit = ReadDigitShape(ink);
        read.Digits += static_cast<char>('0' + std::max(digit.Digit, 0));
        read.Sure = read.Sure && digit.Margin >= MinShapeMargin;
    }
    return read;
}

// Each place's digit that two of the three reads give; the shape reader's
// where all three differ.
std::string Majority(const std::string& ocr, const std::string& shapes, const std::string& third)
{
    std::string number = shapes;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char a = i < ocr.size() ? ocr[i] : '?';
        const char c = i < third.size() ? third[i] : '?';
        if (a == c && a != '?')
            number[i] = a;
    }
    return number;
}

} // namespace

struct TCardReader::TEngine {
    TDigitOcr Ocr;
};

namespace {

// The 組 before the number, only when it is read surely: digits, one a
// glyph, that Tesseract reads with confidence and the shape reader reads
// the same, each surely. Letters, which only Tesseract knows, and anything
// less stay unknown: the 組 is never guessed.
std::string SureGroup(TDigitOcr& ocr, const TNumberLine& line)
{
    // A single character may be a letter drawn like a digit (B and 8):
    // only groups of two or three digits are given.
    if (!line.GroupLabel || line.GroupInk.size() < 2 ||
        static_cast<int>(line.GroupInk.size()) != line.GroupCharacters)
        return {};
    // Each glyph alone: a label's few characters read badly as a line.
    std::string digits;
    for (const cv::Mat& glyph : line.GroupInk) {
        const TOcrRead read = ocr.ReadDigit(glyph);
        const TShapeRead shape = ReadDigitShape(glyph);
        if (read.Digits.size() != 1 || read.LeastConfidence < MinGroupConfidence || shape.Digit < 0 ||
            read.Digits[0] != static_cast<char>('0' + shape.Digit) || shape.Margin < MinGroupShapeMargin)
            return {};
        digits += read.Digits;
    }
    // A 組 may begin with a letter, and some letters are drawn like digits
    // (B and 8, D and 0, S and 5): the first glyph must read as that digit
    // where letters may be read too, and surely.
    // In a photo even Tesseract takes a B for an 8 and a D or an O for a
    // 0: a 組 that starts with those is not known.
    const TOcrRead first = ocr.ReadCharacter(line.GroupInk.front());
    if (first.Digits != digits.substr(0, 1) || first.LeastConfidence < MinGroupConfidence || digits[0] == '8' ||
        digits[0] == '0')
        return {};
    return digits;
}

} // namespace

TCardReader::TCardReader(std::unique_ptr<TEngine> engine) : Engine(std::move(engine)) {}
TCardReader::~TCardReader() = default;

std::unique_ptr<TCardReader> TCardReader::Create(std::string* error)
{
    // Callers read several images at once, one reader a thread: OpenCV's
    // own threads inside each would only fight them for the cores. The
    // setting is the process's, and setting it from several threads at once
    // crashes OpenCV's thread pool (TBB's arena): once, for every reader.
    static std::once_flag oneThread;
    std::call_once(oneThread, [] { cv::setNumThreads(1); });
    auto engine = std::make_unique<TEngine>();
    if (!engine->Ocr.Ready()) {
        if (error)
            *error = Utf8ToCp932Lossy("文字認識エンジン Tesseract の英語データ（tesseract-ocr-eng）を読み込めません。");
        return nullptr;
    }
    return std::unique_ptr<TCardReader>(new TCardReader(std::move(engine)));
}

std::vector<TCardRead> TCardReader::Read(const TGreyImage& image)
{
    std::vector<TCardRead> reads;
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
        return reads;
    const cv::Mat grey(image.Height, image.Width, CV_8U, const_cast<std::uint8_t*>(image.Pixels.data()));
    cv::Mat saturation;
    if (image.Saturation.size() == image.Pixels.size())
        saturation = cv::Mat(image.Height, image.Width, CV_8U, const_cast<std::uint8_t*>(image.Saturation.data()));
    const TFoundCards found = FindCardsIn(grey, image.Dpi > 0 ? image.Dpi / 25.4 : 0, saturation);
    for (const TCardQuad& sheet : found.Unsplit) {
        TCardRead read;
        read.Status = TReadStatus::NotFound;
        read.Reason = TCheckReason::CannotSplit;
        for (std::size_t i = 0; i < 4; ++i)
            read.Corners[i] = {sheet[i].x, sheet[i].y};
        std::vector<cv::Point> corners;
        for (const cv::Point2f& p : sheet)
            corners.emplace_back(cvRound(p.x), cvRound(p.y));
        const cv::Rect box = cv::boundingRect(corners) & cv::Rect(0, 0, grey.cols, grey.rows);
        const double shrink = std::min(1.0, SheetCropPx / std::max(box.width, box.height));
        cv::Mat crop;
        cv::resize(grey(box), crop, cv::Size(), shrink, shrink, cv::INTER_AREA);
        read.Crop = ToGrey(crop);
        reads.push_back(std::move(read));
    }
    for (const TCardQuad& quad : found.Cards) {
        // The number's end of the card is not known: both are looked at.
        const std::array<TCardQuad, 2> ends{quad, TurnedHalf(quad)};
        std::array<std::optional<TNumberLine>, 2> lines;
        std::array<cv::Mat, 2> bands;
        for (std::size_t e = 0; e < 2; ++e) {
            bands[e] = WarpCard(grey, ends[e], BandPxPerMm, BandMm);
            lines[e] = FindNumberLine(bands[e]);
        }

        TCardRead read;
        std::size_t chosen = 0;
        if (lines[0] && lines[1]) {
            // The group label tells the number's line from a look-alike;
            // of two with labels, the number's is the one close to its edge.
            const double nearer = lines[1]->EdgeMm - lines[0]->EdgeMm;
            if (lines[1]->GroupLabel && !lines[0]->GroupLabel)
                chosen = 1;
            else if (lines[0]->GroupLabel != lines[1]->GroupLabel)
                chosen = 0;
            else if (std::abs(nearer) >= MinEdgeLead)
                chosen = nearer < 0 ? 1 : 0;
            else
                read.Reason = TCheckReason::BothEnds;
        } else if (lines[1]) {
            chosen = 1;
        }
        for (std::size_t i = 0; i < 4; ++i)
            read.Corners[i] = {ends[chosen][i].x, ends[chosen][i].y};
        const std::optional<TNumberLine>& line = lines[chosen];
        if (!line) {
            read.Status = TReadStatus::NotFound;
            read.Reason = TCheckReason::NoNumber;
            cv::Mat both, small;
            cv::vconcat(bands[0], bands[1], both);
            cv::resize(both, small, cv::Size(), EndsCropScale, EndsCropScale, cv::INTER_AREA);
            read.Crop = ToGrey(small);
            reads.push_back(std::move(read));
            continue;
        }
        read.Crop = ToGrey(line->Crop);
        TOcrRead ocr = Engine->Ocr.ReadLine(line->Crop);
        if (!line->SixDigits) {
            read.Status = TReadStatus::Check;
            read.Reason = TCheckReason::MarkOnNumber;
            if (ocr.Digits.size() == 6)
                read.Number = ocr.Digits;
            reads.push_back(std::move(read));
            continue;
        }
        // Anything else on the number's line is said first: whatever the
        // readers make of the digits, the user must see that line.
        if (line->OtherOnLine && read.Reason == TCheckReason::None)
            read.Reason = TCheckReason::OtherOnLine;
        const TShapeDigits shapes = ReadShapes(*line);
        if (ocr.Digits.size() != 6) {
            // A faint or blurred line may read better as its ink alone.
            cv::Mat clean;
            cv::bitwise_not(line->Ink, clean);
            ocr = Engine->Ocr.ReadLine(clean);
        }
        if (ocr.Digits == shapes.Digits) {
            read.Number = ocr.Digits;
            if (read.Reason == TCheckReason::None) {
                if (line->MarkOnNumber)
                    read.Reason = TCheckReason::MarkOnNumber;
                else if (!line->GroupLabel)
                    read.Reason = TCheckReason::NoGroupLabel;
                else if (!HasPostalCodeBoxes(WarpCard(grey, TurnedHalf(ends[chosen]), AddressPxPerMm, AddressBandMm)))
                    read.Reason = TCheckReason::NotPostcard;
                else if (!shapes.Sure || ocr.LeastConfidence < MinOcrConfidence || line->SideMm < MinSideMm)
                    read.Reason = TCheckReason::Unsure;
            }
        } else {
            // A third read, digit by digit, proposes the number to confirm.
            std::string third;
            for (const cv::Mat& ink : line->Digits) {
                const TOcrRead digit = Engine->Ocr.ReadDigit(ink);
                third += digit.Digits.size() == 1 ? digit.Digits : "?";
            }
            read.Number = Majority(ocr.Digits.size() == 6 ? ocr.Digits : std::string(), shapes.Digits, third);
            if (read.Reason == TCheckReason::None)
                read.Reason = TCheckReason::ReadsDisagree;
        }
        read.Status = read.Reason == TCheckReason::None ? TReadStatus::Read : TReadStatus::Check;
        read.Group = SureGroup(Engine->Ocr, *line);
        reads.push_back(std::move(read));
    }
    // A card found lying largely over another one found is not sure of its
    // place: it may be a neighbour's half with its number. Its read is only
    // shown, as cards that could not be parted.
    const std::size_t firstCard = found.Unsplit.size();
    for (std::size_t i = 0; i < found.Cards.size(); ++i) {
        const std::vector<cv::Point2f> own(found.Cards[i].begin(), found.Cards[i].end());
        const double area = cv::contourArea(own);
        for (std::size_t j = 0; j < found.Cards.size(); ++j) {
            if (j == i || area <= 0)
                continue;
            const std::vector<cv::Point2f> other(found.Cards[j].begin(), found.Cards[j].end());
            std::vector<cv::Point2f> common;
            TCardRead& read = reads[firstCard + i];
            if (cv::intersectConvexConvex(own, other, common) > MaxSharedArea * area &&
                read.Status == TReadStatus::Read) {
                read.Status = TReadStatus::Check;
                read.Reason = TCheckReason::CannotSplit;
            }
        }
    }
    return reads;
}

