#include "scan/CardFinder.h"

#include "scan/AddressSide.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double CardAspect = CardHeightMm / CardWidthMm;
// The small copy's longest side, and the least a card's short side takes
// on it: twenty cards in a photo keep well over this, a row of postal-code
// boxes or a stamp stays under it.
constexpr double SmallCopyPx = 1100;
constexpr double MinCardSmallPx = 45;

double Distance(cv::Point2f a, cv::Point2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Clockwise on the screen (y grows downwards), a short side first.
TCardQuad Ordered(std::vector<cv::Point2f> points)
{
    cv::Point2f centre(0, 0);
    for (const cv::Point2f& p : points)
        centre += p * 0.25f;
    std::sort(points.begin(), points.end(), [&](cv::Point2f a, cv::Point2f b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
    });
    TCardQuad quad{points[0], points[1], points[2], points[3]};
    if (Distance(quad[0], quad[1]) > Distance(quad[1], quad[2]))
        std::rotate(quad.begin(), quad.begin() + 1, quad.end());
    return quad;
}

bool CardShaped(const TCardQuad& quad)
{
    const double shortSide = (Distance(quad[0], quad[1]) + Distance(quad[2], quad[3])) / 2;
    const double longSide = (Distance(quad[1], quad[2]) + Distance(quad[3], quad[0])) / 2;
    // Photos taken at a slant shorten one side: a wide range.
    return shortSide > 0 && longSide / shortSide > CardAspect * 0.72 && longSide / shortSide < CardAspect * 1.35;
}

// The four-sided region an outline bounds, when the outline fills it: a
// card, or cards run together; in the small image's scale.
std::optional<TCardQuad> QuadOf(const std::vector<cv::Point>& contour, double minArea)
{
    const double area = cv::contourArea(contour);
    if (area < minArea)
        return std::nullopt;
    std::vector<cv::Point> hull;
    cv::convexHull(contour, hull);
    std::vector<cv::Point> corners;
    cv::approxPolyDP(hull, corners, 0.02 * cv::arcLength(hull, true), true);
    std::vector<cv::Point2f> points;
    if (corners.size() == 4) {
        for (const cv::Point& p : corners)
            points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    } else {
        cv::Point2f box[4];
        cv::minAreaRect(hull).points(box);
        points.assign(box, box + 4);
    }
    const TCardQuad quad = Ordered(points);
    std::vector<cv::Point2f> polygon(quad.begin(), quad.end());
    if (area < 0.85 * cv::contourArea(polygon))
        return std::nullopt;
    return quad;
}

// The regions of a mask's outlines: the outer ones only, or every outline
// (an edge map's, where a card inside a group's outline is one of its own).
std::vector<TCardQuad> QuadsOf(const cv::Mat& mask, int mode = cv::RETR_EXTERNAL)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, mode, cv::CHAIN_APPROX_SIMPLE);
    const double minArea = static_cast<double>(mask.cols) * mask.rows * 0.004;
    std::vector<TCardQuad> quads;
    for (const std::vector<cv::Point>& contour : contours)
        if (const std::optional<TCardQuad> quad = QuadOf(contour, minArea))
            quads.push_back(*quad);
    return quads;
}

cv::Point2f Centre(const TCardQuad& q)
{
    return (q[0] + q[1] + q[2] + q[3]) * 0.25f;
}

double QuadArea(const TCardQuad& q)
{
    return cv::contourArea(std::vector<cv::Point2f>(q.begin(), q.end()));
}

bool Inside(const TCardQuad& q, cv::Point2f p)
{
    return cv::pointPolygonTest(std::vector<cv::Point2f>(q.begin(), q.end()), p, false) > 0;
}

// The share of points on the segment from a to b that lie on an edge.
double EdgeSupport(const cv::Mat& edges, cv::Point2f a, cv::Point2f b)
{
    const int steps = std::max(8, static_cast<int>(Distance(a, b)));
    int on = 0, all = 0;
    for (int i = 1; i < steps; ++i) {
        const cv::Point2f p = a + (b - a) * (static_cast<float>(i) / steps);
        const int x = cvRound(p.x), y = cvRound(p.y);
        if (x < 0 || y < 0 || x >= edges.cols || y >= edges.rows)
            continue;
        ++all;
        on += edges.at<std::uint8_t>(y, x) != 0;
    }
    return all ? static_cast<double>(on) / all : 0;
}

// A quad parted into `across` × `along` cells (along its short and long
// sides), each cell's corners through the quad's own perspective.
std::vector<TCardQuad> Cells(const TCardQuad& quad, int across, int along)
{
    const cv::Point2f unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const cv::Mat toImage = cv::getPerspectiveTransform(unit, quad.data());
    std::vector<TCardQuad> cells;
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            std::vector<cv::Point2f> corners{{static_cast<float>(i) / across, static_cast<float>(j) / along},
                                             {static_cast<float>(i + 1) / across, static_cast<float>(j) / along},
                                             {static_cast<float>(i + 1) / across, static_cast<float>(j + 1) / along},
                                             {static_cast<float>(i) / across, static_cast<float>(j + 1) / along}};
            std::vector<cv::Point2f> mapped;
            cv::perspectiveTransform(corners, mapped, toImage);
            cells.push_back(Ordered(mapped));
        }
    return cells;
}

// The inner lines of a grid of cells, each as its two ends.
double InnerLinesSupport(const cv::Mat& edges, const TCardQuad& quad, int across, int along)
{
    const cv::Point2f unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const cv::Mat toImage = cv::getPerspectiveTransform(unit, quad.data());
    double least = 1;
    auto line = [&](cv::Point2f a, cv::Point2f b) {
        std::vector<cv::Point2f> ends{a, b}, mapped;
        cv::perspectiveTransform(ends, mapped, toImage);
        // A cut between two cards may be off the grid's middle by a little.
        double best = 0;
        const cv::Point2f normal = (b - a).x == 0 ? cv::Point2f(0.01f, 0) : cv::Point2f(0, 0.01f);
        for (int shift = -3; shift <= 3; ++shift) {
            std::vector<cv::Point2f> moved{a + normal * static_cast<float>(shift), b + normal * static_cast<float>(shift)};
            cv::perspectiveTransform(moved, mapped, toImage);
            best = std::max(best, EdgeSupport(edges, mapped[0], mapped[1]));
        }
        least = std::min(least, best);
    };
    for (int i = 1; i < across; ++i)
        line({static_cast<float>(i) / across, 0.05f}, {static_cast<float>(i) / across, 0.95f});
    for (int j = 1; j < along; ++j)
        line({0.05f, static_cast<float>(j) / along}, {0.95f, static_cast<float>(j) / along});
    return least;
}

// The cards a region holds: itself, or a grid of cards touching or a little
// over each other, parted by the card's size (when the scan says its
// resolution) or by the edges between them. None when it is no card and
// cannot be parted.
// Whether every cell shows a postcard's address side: its postal-code
// boxes at one of its short ends. `scale` takes the cells to `grey`.
bool EveryCellAPostcard(const std::vector<TCardQuad>& cells, const cv::Mat& grey, double scale)
{
    for (const TCardQuad& cell : cells) {
        TCardQuad full = cell;
        for (cv::Point2f& p : full)
            p *= static_cast<float>(1.0 / scale);
        if (!HasPostalCodeBoxes(WarpCard(grey, full, AddressPxPerMm, AddressBandMm)) &&
            !HasPostalCodeBoxes(WarpCard(grey, TurnedHalf(full), AddressPxPerMm, AddressBandMm)))
            return false;
    }
    return true;
}

std::optional<std::vector<TCardQuad>> Parted(const TCardQuad& quad, const cv::Mat& edges, double cardLongPx,
                                             const cv::Mat& grey, double scale)
{
    const double shortSide = (Distance(quad[0], quad[1]) + Distance(quad[2], quad[3])) / 2;
    const double longSide = (Distance(quad[1], quad[2]) + Distance(quad[3], quad[0])) / 2;
    if (shortSide <= 0)
        return std::nullopt;
    struct TGrid {
        int Across, Along;
        double Misfit;
    };
    std::optional<TGrid> best;
    for (int across = 1; across <= 5; ++across)
        for (int along = 1; along <= 6; ++along) {
            const double cellShort = shortSide / across, cellLong = longSide / along;
            const double w = std::min(cellShort, cellLong), h = std::max(cellShort, cellLong);
            double misfit = std::abs(std::log(h / w / CardAspect));
            if (cardLongPx > 0)
                misfit += std::abs(std::log(h / cardLongPx)) + std::abs(std::log(w * CardAspect / cardLongPx));
            const double allowed = cardLongPx > 0 ? 0.2 : 0.16;
            if (misfit > allowed)
                continue;
            // A grid is taken only where the edges between its cards show,
            // faintly where the card's size already fits; or, where the size
            // fits closely, where every cell shows an address side (cards of
            // one paper touching on a dark lid show no edge between them).
            // A blank page of four cards' size is no four cards.
            if (across * along > 1 && InnerLinesSupport(edges, quad, across, along) < (cardLongPx > 0 ? 0.4 : 0.55) &&
                !(cardLongPx > 0 && misfit < 0.1 && EveryCellAPostcard(Cells(quad, across, along), grey, scale)))
                continue;
            // Of grids that fit, the one of most cards: a 2 × 2 group has a
            // card's shape too, and only its inner edges tell it.
            if (!best || across * along > best->Across * best->Along ||
                (across * along == best->Across * best->Along && misfit < best->Misfit))
                best = TGrid{across, along, misfit};
        }
    if (!best)
        return std::nullopt;
    std::vector<TCardQuad> cells = Cells(quad, best->Across, best->Along);
    for (TCardQuad& cell : cells)
        if (!CardShaped(cell) || std::min(Distance(cell[0], cell[1]), Distance(cell[1], cell[2])) < MinCardSmallPx)
            return std::nullopt;
    return cells;
}

} // namespace

TFoundCards FindCardsIn(const cv::Mat& grey, double pxPerMm)
{
    TFoundCards found;
    if (grey.empty() || grey.cols < 16 || grey.rows < 16)
        return found;
    // Cards are found on a small copy: their outline needs no detail, but
    // each of twenty cards in a photo keeps a hundred pixels or more.
    const double scale = std::min(1.0, SmallCopyPx / std::max(grey.cols, grey.rows));
    // At least a pixel each way: a sliver of an image must not scale to nothing.
    const cv::Size smallSize(std::max(1, cvRound(grey.cols * scale)), std::max(1, cvRound(grey.rows * scale)));
    cv::Mat small;
    cv::resize(grey, small, smallSize, 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(5, 5), 0);
    cv::Scalar mean, spread;
    cv::meanStdDev(small, mean, spread);
    if (spread[0] < 4)
        return found;  // one flat shade: nothing on it
    const double cardLongPx = pxPerMm > 0 ? CardHeightMm * pxPerMm * scale : 0;

    // The regions that may be cards or cards run together, by three means:
    // cards brighter than the background (one threshold); each outline of
    // edges filled, for light desks under uneven light; and the faint edges
    // of a white lid, where only a line and a shadow part card from lid.
    std::vector<TCardQuad> regions;
    cv::Mat bright;
    cv::threshold(small, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    for (const TCardQuad& q : QuadsOf(bright))
        regions.push_back(q);
    cv::Mat faintEdges;
    for (const auto& [low, high] : {std::pair{25.0, 75.0}, std::pair{6.0, 18.0}}) {
        cv::Mat edges;
        cv::Canny(small, edges, low, high);
        cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
        if (low < 10)
            faintEdges = edges.clone();
        for (const TCardQuad& q : QuadsOf(edges, cv::RETR_LIST))
            regions.push_back(q);
    }
    // Each region parted into cards; the largest first, so that of a group
    // and its cards found apart the parted group's cards stand.
    std::sort(regions.begin(), regions.end(),
              [](const TCardQuad& a, const TCardQuad& b) { return QuadArea(a) > QuadArea(b); });
    std::vector<TCardQuad> cards, unsplit;
    auto known = [&](const TCardQuad& q) {
        const double reach = Distance(q[0], q[1]) * 0.3;
        for (const TCardQuad& c : cards)
            if (Distance(Centre(c), Centre(q)) < reach)
                return true;
        return false;
    };
    for (const TCardQuad& region : regions) {
        const std::optional<std::vector<TCardQuad>> parts = Parted(region, faintEdges, cardLongPx, grey, scale);
        if (!parts) {
            // Half as big again as a card of the scan's size, and not to be
            // parted: papers run together.
            if (cardLongPx > 0 && QuadArea(region) > 1.5 * cardLongPx * cardLongPx / CardAspect)
                unsplit.push_back(region);
            continue;
        }
        for (const TCardQuad& part : *parts)
            if (!known(part))
                cards.push_back(part);
    }
    // A region holding the centres of two or more smaller cards is a group,
    // not a card of its own.
    std::vector<TCardQuad> kept;
    for (const TCardQuad& c : cards) {
        int holds = 0;
        for (const TCardQuad& other : cards)
            holds += &other != &c && QuadArea(other) < 0.7 * QuadArea(c) && Inside(c, Centre(other));
        if (holds < 2)
            kept.push_back(c);
    }
    // A card-shaped thing inside a card (its stamp, its boxes) is part of it.
    cards.clear();
    for (const TCardQuad& c : kept) {
        bool within = false;
        for (const TCardQuad& other : kept)
            within = within || (&other != &c && QuadArea(c) < 0.5 * QuadArea(other) && Inside(other, Centre(c)));
        if (!within)
            cards.push_back(c);
    }
    // An unsplit sheet whose place the cards already cover is no sheet; one
    // found by several means is one sheet.
    for (const TCardQuad& u : unsplit) {
        int covered = 0;
        for (const TCardQuad& c : cards)
            covered += Inside(u, Centre(c));
        for (const TCardQuad& known : found.Unsplit)
            covered += Inside(known, Centre(u));
        if (covered == 0)
            found.Unsplit.push_back(u);
    }
    for (TCardQuad& quad : cards)
        for (cv::Point2f& p : quad)
            p *= static_cast<float>(1.0 / scale);
    for (TCardQuad& quad : found.Unsplit)
        for (cv::Point2f& p : quad)
            p *= static_cast<float>(1.0 / scale);
    if (cards.empty() && found.Unsplit.empty() && mean[0] >= 140) {
        // A scan cut to the card, or a card on a backing as light as itself.
        const float w = static_cast<float>(grey.cols), h = static_cast<float>(grey.rows);
        TCardQuad frame = Ordered({{0, 0}, {w, 0}, {w, h}, {0, h}});
        const bool sized = pxPerMm <= 0 || std::abs(std::log(std::max(w, h) / (CardHeightMm * pxPerMm))) < 0.12;
        if (CardShaped(frame) && sized)
            cards.push_back(frame);
    }
    // Reading order: rows of cards from the top, each row from the left. A
    // card starts a new row when its centre is below the row's first card by
    // more than half a card's width.
    std::sort(cards.begin(), cards.end(),
              [&](const TCardQuad& a, const TCardQuad& b) { return Centre(a).y < Centre(b).y; });
    for (std::size_t rowStart = 0; rowStart < cards.size();) {
        const float rowY = Centre(cards[rowStart]).y;
        const double reach = Distance(cards[rowStart][0], cards[rowStart][1]) * 0.5;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < cards.size() && Centre(cards[rowEnd]).y - rowY < reach)
            ++rowEnd;
        std::sort(cards.begin() + static_cast<std::ptrdiff_t>(rowStart),
                  cards.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                  [&](const TCardQuad& a, const TCardQuad& b) { return Centre(a).x < Centre(b).x; });
        rowStart = rowEnd;
    }
    found.Cards = std::move(cards);
    return found;
}

std::vector<TCardQuad> FindCards(const cv::Mat& grey, double pxPerMm)
{
    return FindCardsIn(grey, pxPerMm).Cards;
}

TCardQuad TurnedHalf(const TCardQuad& quad)
{
    return {quad[2], quad[3], quad[0], quad[1]};
}

cv::Mat WarpCard(const cv::Mat& grey, const TCardQuad& quad, double pxPerMm, double bandMm)
{
    const float w = static_cast<float>(CardWidthMm * pxPerMm);
    const float h = static_cast<float>(CardHeightMm * pxPerMm);
    const float top = bandMm > 0 ? static_cast<float>((CardHeightMm - bandMm) * pxPerMm) : 0.0f;
    const cv::Point2f upright[4] = {{0, -top}, {w, -top}, {w, h - top}, {0, h - top}};
    const cv::Mat transform = cv::getPerspectiveTransform(quad.data(), upright);
    cv::Mat card;
    cv::warpPerspective(grey, card, transform, cv::Size(static_cast<int>(w), static_cast<int>(h - top)),
                        cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return card;
}
