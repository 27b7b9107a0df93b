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
constexpr int PaperLevel = 215, PaperTexture = 40, PaperSaturation = 50;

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

// The corners where the four longest sides of a polygon meet when drawn
// on: the outline of a group of cards in rows with a corner's card missing,
// seen at a slant. None when they do not make a quad round the polygon.
std::vector<cv::Point2f> LongestSidesMet(const std::vector<cv::Point>& polygon)
{
    const std::size_t n = polygon.size();
    std::vector<std::size_t> sides(n);
    for (std::size_t i = 0; i < n; ++i)
        sides[i] = i;
    auto length = [&](std::size_t i) {
        const cv::Point d = polygon[(i + 1) % n] - polygon[i];
        return std::hypot(d.x, d.y);
    };
    std::sort(sides.begin(), sides.end(), [&](std::size_t a, std::size_t b) { return length(a) > length(b); });
    sides.resize(4);
    std::sort(sides.begin(), sides.end());
    std::vector<cv::Point2f> corners;
    for (std::size_t k = 0; k < 4; ++k) {
        const cv::Point2f a = polygon[sides[k]], b = polygon[(sides[k] + 1) % n];
        const cv::Point2f c = polygon[sides[(k + 1) % 4]], d = polygon[(sides[(k + 1) % 4] + 1) % n];
        const cv::Point2f r = b - a, q = d - c;
        const float cross = r.x * q.y - r.y * q.x;
        if (std::abs(cross) < 1e-3f * static_cast<float>(std::hypot(r.x, r.y) * std::hypot(q.x, q.y)))
            return {};
        const cv::Point2f w = c - a;
        corners.push_back(a + r * ((w.x * q.y - w.y * q.x) / cross));
    }
    std::vector<cv::Point2f> hull;
    cv::convexHull(corners, hull);
    if (hull.size() != 4)
        return {};
    for (const cv::Point& p : polygon)
        if (cv::pointPolygonTest(hull, cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y)), true) < -3)
            return {};
    return corners;
}

// The four-sided region an outline bounds, when the outline fills it: a
// card, or cards run together; in the small image's scale.
std::optional<TCardQuad> QuadOf(const std::vector<cv::Point>& contour, double minArea, double minFill = 0.85)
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
    } else if (minFill < 0.85 && corners.size() > 4 && corners.size() <= 8) {
        points = LongestSidesMet(corners);
    }
    if (points.size() != 4) {
        cv::Point2f box[4];
        cv::minAreaRect(hull).points(box);
        points.assign(box, box + 4);
    }
    const TCardQuad quad = Ordered(points);
    std::vector<cv::Point2f> polygon(quad.begin(), quad.end());
    if (area < minFill * cv::contourArea(polygon))
        return std::nullopt;
    return quad;
}

// The regions of a mask's outlines: the outer ones only, or every outline
// (an edge map's, where a card inside a group's outline is one of its own).
std::vector<TCardQuad> QuadsOf(const cv::Mat& mask, int mode = cv::RETR_EXTERNAL, double minFill = 0.85)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, mode, cv::CHAIN_APPROX_SIMPLE);
    const double minArea = static_cast<double>(mask.cols) * mask.rows * 0.004;
    std::vector<TCardQuad> quads;
    for (const std::vector<cv::Point>& contour : contours)
        if (const std::optional<TCardQuad> quad = QuadOf(contour, minArea, minFill))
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
            // fits closely or is not known, where every cell shows an address
            // side (cards of one paper touching show no edge between them).
            // A blank page of four cards' size is no four cards.
            if (across * along > 1 && InnerLinesSupport(edges, quad, across, along) < (cardLongPx > 0 ? 0.4 : 0.55) &&
                !((cardLongPx <= 0 || misfit < 0.1) && EveryCellAPostcard(Cells(quad, across, along), grey, scale)))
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

// Card paper in a photo: brighter than what lies round it, once the light's
// fall across the photo is taken out, smooth where a table's grain, checks,
// fabric or print is not, and barely coloured where the photo has colour.
cv::Mat PaperMask(const cv::Mat& small, const cv::Mat& saturation)
{
    // The light: the brightest shade round each place, a card's breadth wide.
    cv::Mat tiny, light;
    const double down = 1.0 / 8;
    cv::resize(small, tiny, cv::Size(), down, down, cv::INTER_AREA);
    cv::dilate(tiny, tiny, cv::getStructuringElement(cv::MORPH_RECT, {9, 9}));
    cv::blur(tiny, tiny, cv::Size(9, 9));
    cv::resize(tiny, light, small.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat level;
    cv::divide(small, light, level, 255.0, CV_8U);
    cv::Mat gx, gy, texture;
    cv::Sobel(small, gx, CV_16S, 1, 0);
    cv::Sobel(small, gy, CV_16S, 0, 1);
    cv::convertScaleAbs(gx, gx);
    cv::convertScaleAbs(gy, gy);
    cv::add(gx, gy, texture);
    cv::blur(texture, texture, cv::Size(7, 7));
    cv::Mat paper = (level > PaperLevel) & (texture < PaperTexture);
    if (!saturation.empty())
        paper &= saturation < PaperSaturation;
    cv::morphologyEx(paper, paper, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    return paper;
}

// The share of a cell's middle that is card paper, by a few dozen samples.
double PaperShare(const cv::Mat& paper, const TCardQuad& cell)
{
    const cv::Point2f unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const cv::Mat toImage = cv::getPerspectiveTransform(unit, cell.data());
    std::vector<cv::Point2f> samples, mapped;
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 7; ++i)
            samples.emplace_back(0.12f + 0.76f * i / 6, 0.1f + 0.8f * j / 8);
    cv::perspectiveTransform(samples, mapped, toImage);
    int on = 0;
    for (const cv::Point2f& p : mapped) {
        const int x = cvRound(p.x), y = cvRound(p.y);
        on += x >= 0 && y >= 0 && x < paper.cols && y < paper.rows && paper.at<std::uint8_t>(y, x) != 0;
    }
    return static_cast<double>(on) / static_cast<double>(mapped.size());
}

// Each side of a card moved to the edge it lies on nearby: a grid's cells
// are where the cards would lie in rows, the cards themselves a little off.
TCardQuad Snapped(const TCardQuad& cell, const cv::Mat& edges)
{
    const cv::Point2f centre = Centre(cell);
    const double reach = 0.07 * std::min(Distance(cell[0], cell[1]), Distance(cell[1], cell[2]));
    constexpr int Steps = 6;
    std::array<std::pair<cv::Point2f, cv::Point2f>, 4> sides;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = cell[i], b = cell[(i + 1) % 4];
        cv::Point2f normal(b.y - a.y, a.x - b.x);
        normal *= static_cast<float>(1.0 / std::max(1e-6, Distance(a, b)));
        if (normal.dot(centre - a) > 0)
            normal = -normal;  // outwards
        double best = -1;
        std::pair<cv::Point2f, cv::Point2f> chosen{a, b};
        for (int s = -Steps; s <= Steps; ++s)
            for (int t = -Steps; t <= Steps; ++t) {
                const cv::Point2f from = a + normal * static_cast<float>(reach * s / Steps);
                const cv::Point2f to = b + normal * static_cast<float>(reach * t / Steps);
                // Of equal support, the outer line: a card's own print
                // inside it runs parallel to its edge.
                const double support = EdgeSupport(edges, from, to) + 0.001 * (s + t);
                if (support > best)
                    best = support, chosen = {from, to};
            }
        sides[i] = chosen;
    }
    auto meet = [](const std::pair<cv::Point2f, cv::Point2f>& l, const std::pair<cv::Point2f, cv::Point2f>& m,
                   cv::Point2f fallback) {
        const cv::Point2f r = l.second - l.first, q = m.second - m.first;
        const float cross = r.x * q.y - r.y * q.x;
        if (std::abs(cross) < 1e-6f)
            return fallback;
        const cv::Point2f w = m.first - l.first;
        return l.first + r * ((w.x * q.y - w.y * q.x) / cross);
    };
    TCardQuad snapped;
    for (std::size_t i = 0; i < 4; ++i)
        snapped[i] = meet(sides[(i + 3) % 4], sides[i], cell[i]);
    return snapped;
}

// Cards of a photo lying in rows, touching or a little over each other, as
// one stretch of paper: the region parted into the grid whose cells are
// each card-shaped, paper or bare table, with an edge between neighbouring
// cards, each card then moved onto its own edges.
std::optional<std::vector<TCardQuad>> PaperGrid(const TCardQuad& quad, const cv::Mat& paper, const cv::Mat& edges,
                                                const cv::Mat& grey, double scale)
{
    const double shortSide = (Distance(quad[0], quad[1]) + Distance(quad[2], quad[3])) / 2;
    const double longSide = (Distance(quad[1], quad[2]) + Distance(quad[3], quad[0])) / 2;
    if (shortSide <= 0)
        return std::nullopt;
    struct TGrid {
        int Across, Along, Cards;
        double Misfit;
        std::vector<bool> Paper;
    };
    std::optional<TGrid> best;
    for (int across = 1; across <= 7; ++across)
        for (int along = 1; along <= 7; ++along) {
            const double cellShort = shortSide / across, cellLong = longSide / along;
            const double w = std::min(cellShort, cellLong), h = std::max(cellShort, cellLong);
            // A camera at a slant shortens the cards one way.
            const double misfit = std::abs(std::log(h / w / CardAspect));
            if (misfit > 0.2 || w < MinCardSmallPx)
                continue;
            const std::vector<TCardQuad> cells = Cells(quad, across, along);
            std::vector<bool> isPaper(cells.size());
            int cards = 0;
            bool clear = true;
            for (std::size_t c = 0; c < cells.size() && clear; ++c) {
                const double share = PaperShare(paper, cells[c]);
                isPaper[c] = share >= 0.7;
                cards += isPaper[c];
                clear = share >= 0.7 || share <= 0.25;
            }
            if (!clear || cards < 2 || (best && cards < best->Cards))
                continue;
            // The edges between neighbouring cards, each most of its length.
            const cv::Point2f unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const cv::Mat toImage = cv::getPerspectiveTransform(unit, quad.data());
            auto support = [&](cv::Point2f a, cv::Point2f b, cv::Point2f normal) {
                double most = 0;
                for (int shift = -4; shift <= 4; ++shift) {
                    std::vector<cv::Point2f> ends{a + normal * static_cast<float>(shift), b + normal * static_cast<float>(shift)},
                        mapped;
                    cv::perspectiveTransform(ends, mapped, toImage);
                    most = std::max(most, EdgeSupport(edges, mapped[0], mapped[1]));
                }
                return most;
            };
            double least = 1, sum = 0;
            int lines = 0;
            for (int j = 0; j < along; ++j)
                for (int i = 0; i < across; ++i) {
                    const std::size_t c = static_cast<std::size_t>(j * across + i);
                    if (!isPaper[c])
                        continue;
                    const float x0 = static_cast<float>(i) / across, x1 = static_cast<float>(i + 1) / across;
                    const float y0 = static_cast<float>(j) / along, y1 = static_cast<float>(j + 1) / along;
                    const float dx = 0.012f / across, dy = 0.012f / along;
                    if (i + 1 < across && isPaper[c + 1]) {
                        const double s = support({x1, y0 + 0.1f * (y1 - y0)}, {x1, y1 - 0.1f * (y1 - y0)}, {dx, 0});
                        least = std::min(least, s), sum += s, ++lines;
                    }
                    if (j + 1 < along && isPaper[c + static_cast<std::size_t>(across)]) {
                        const double s = support({x0 + 0.1f * (x1 - x0), y1}, {x1 - 0.1f * (x1 - x0), y1}, {0, dy});
                        least = std::min(least, s), sum += s, ++lines;
                    }
                }
            if (lines == 0 || least < 0.3 || sum / lines < 0.5) {
                // Cards of one paper lying over each other may show no
                // edge between them: most must then show their address
                // side where they lie, and only those are taken (a cell
                // off its card would read a neighbour's number).
                int postcards = 0;
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    isPaper[c] = isPaper[c] && EveryCellAPostcard({Snapped(cells[c], edges)}, grey, scale);
                    postcards += isPaper[c];
                }
                if (postcards < 0.7 * cards)
                    continue;
            }
            if (!best || cards > best->Cards || misfit < best->Misfit)
                best = TGrid{across, along, cards, misfit, isPaper};
        }
    if (!best)
        return std::nullopt;
    const std::vector<TCardQuad> cells = Cells(quad, best->Across, best->Along);
    std::vector<TCardQuad> cards;
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (best->Paper[c]) {
            const TCardQuad snapped = Snapped(cells[c], edges);
            const TCardQuad card = Ordered(std::vector<cv::Point2f>(snapped.begin(), snapped.end()));
            cards.push_back(CardShaped(card) ? card : cells[c]);
        }
    return cards;
}

} // namespace

TFoundCards FindCardsIn(const cv::Mat& grey, double pxPerMm, const cv::Mat& saturation)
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
    cv::Mat smallSaturation;
    if (!saturation.empty() && saturation.size() == grey.size()) {
        cv::resize(saturation, smallSaturation, smallSize, 0, 0, cv::INTER_AREA);
        cv::GaussianBlur(smallSaturation, smallSaturation, cv::Size(5, 5), 0);
    }
    // Photos: card paper against any table, and cards in rows run together.
    std::vector<TCardQuad> cards, unsplit;
    if (cardLongPx <= 0) {
        const cv::Mat paper = PaperMask(small, smallSaturation);
        cv::Mat apart = paper.clone();
        apart.setTo(0, faintEdges);
        cv::morphologyEx(apart, apart, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
        // Each stretch of paper whole, its print and holes filled in.
        cv::Mat filled = cv::Mat::zeros(paper.size(), CV_8U);
        std::vector<std::vector<cv::Point>> outlines;
        cv::findContours(paper, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        cv::drawContours(filled, outlines, -1, 255, cv::FILLED);
        // What is coloured is table, even where cards round it closed it in.
        if (!smallSaturation.empty())
            filled.setTo(0, smallSaturation >= PaperSaturation);
        for (const TCardQuad& q : QuadsOf(filled, cv::RETR_EXTERNAL, 0.4))
            if (const std::optional<std::vector<TCardQuad>> grid = PaperGrid(q, filled, faintEdges, grey, scale))
                cards.insert(cards.end(), grid->begin(), grid->end());
        for (const cv::Mat& mask : {filled, apart})
            for (const TCardQuad& q : QuadsOf(mask))
                regions.push_back(q);
        // Cards apart but touching at a corner or a side's end, where the
        // table's colour barely shows between them: each card's core, grown
        // back to its outline.
        const double minArea = static_cast<double>(filled.cols) * filled.rows * 0.004;
        for (const int reach : {3, 6}) {
            const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * reach + 1, 2 * reach + 1});
            cv::Mat cores, labels, stats, centroids;
            cv::erode(filled, cores, disc);
            const int count = cv::connectedComponentsWithStats(cores, labels, stats, centroids, 8, CV_32S);
            for (int label = 1; label < count; ++label) {
                if (stats.at<int>(label, cv::CC_STAT_AREA) < minArea / 2)
                    continue;
                cv::Mat core = labels == label;
                cv::dilate(core, core, disc);
                core &= filled;
                for (const TCardQuad& q : QuadsOf(core))
                    regions.push_back(q);
            }
        }
    }
    // Each region parted into cards; the largest first, so that of a group
    // and its cards found apart the parted group's cards stand.
    std::sort(regions.begin(), regions.end(),
              [](const TCardQuad& a, const TCardQuad& b) { return QuadArea(a) > QuadArea(b); });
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
    // A card-shaped thing inside a card (its stamp, its boxes, a half of it
    // cut off by its print) is part of it.
    cards.clear();
    for (const TCardQuad& c : kept) {
        bool within = false;
        for (const TCardQuad& other : kept)
            within = within || (&other != &c && QuadArea(c) < 0.6 * QuadArea(other) && Inside(other, Centre(c)));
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
