#include "scan/CardFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double CardAspect = CardHeightMm / CardWidthMm;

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

// The card-shaped regions of a mask, in the small image's scale.
std::vector<TCardQuad> QuadsOf(const cv::Mat& mask)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const double imageArea = static_cast<double>(mask.cols) * mask.rows;
    std::vector<TCardQuad> cards;
    for (const std::vector<cv::Point>& contour : contours) {
        const double area = cv::contourArea(contour);
        if (area < imageArea * 0.01)
            continue;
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
        if (CardShaped(quad) && area >= 0.85 * cv::contourArea(polygon))
            cards.push_back(quad);
    }
    return cards;
}

} // namespace

std::vector<TCardQuad> FindCards(const cv::Mat& grey)
{
    if (grey.empty() || grey.cols < 16 || grey.rows < 16)
        return {};
    // Cards are found on a small copy: their outline needs no detail.
    const double scale = std::min(1.0, 900.0 / std::max(grey.cols, grey.rows));
    // At least a pixel each way: a sliver of an image must not scale to nothing.
    const cv::Size smallSize(std::max(1, cvRound(grey.cols * scale)), std::max(1, cvRound(grey.rows * scale)));
    cv::Mat small;
    cv::resize(grey, small, smallSize, 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(5, 5), 0);
    // Cards brighter than the background everywhere: one threshold. The
    // text inside a card must not split it; thin bridges between cards that
    // nearly touch must not join them.
    cv::Scalar mean, spread;
    cv::meanStdDev(small, mean, spread);
    if (spread[0] < 4)
        return {};  // one flat shade: nothing on it
    cv::Mat bright;
    cv::threshold(small, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    std::vector<TCardQuad> cards = QuadsOf(bright);
    // On a light desk under uneven light no threshold parts them all: the
    // cards' edges do, each outline filled.
    cv::Mat edges;
    cv::Canny(small, edges, 25, 75);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(edges, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::Mat filled = cv::Mat::zeros(small.size(), CV_8U);
    cv::drawContours(filled, outlines, -1, cv::Scalar(255), cv::FILLED);
    cv::erode(filled, filled, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    if (std::vector<TCardQuad> byEdges = QuadsOf(filled); byEdges.size() > cards.size())
        cards = std::move(byEdges);
    for (TCardQuad& quad : cards)
        for (cv::Point2f& p : quad)
            p *= static_cast<float>(1.0 / scale);
    if (cards.empty() && mean[0] >= 140) {
        // A scan cut to the card, or a card on a backing as light as itself.
        const float w = static_cast<float>(grey.cols), h = static_cast<float>(grey.rows);
        TCardQuad frame = Ordered({{0, 0}, {w, 0}, {w, h}, {0, h}});
        if (CardShaped(frame))
            cards.push_back(frame);
    }
    // Reading order: rows of cards from the top, each row from the left. A
    // card starts a new row when its centre is below the row's first card by
    // more than half a card's width.
    auto centre = [](const TCardQuad& q) { return (q[0] + q[1] + q[2] + q[3]) * 0.25f; };
    std::sort(cards.begin(), cards.end(),
              [&](const TCardQuad& a, const TCardQuad& b) { return centre(a).y < centre(b).y; });
    for (std::size_t rowStart = 0; rowStart < cards.size();) {
        const float rowY = centre(cards[rowStart]).y;
        const double reach = Distance(cards[rowStart][0], cards[rowStart][1]) * 0.5;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < cards.size() && centre(cards[rowEnd]).y - rowY < reach)
            ++rowEnd;
        std::sort(cards.begin() + static_cast<std::ptrdiff_t>(rowStart),
                  cards.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                  [&](const TCardQuad& a, const TCardQuad& b) { return centre(a).x < centre(b).x; });
        rowStart = rowEnd;
    }
    return cards;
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
