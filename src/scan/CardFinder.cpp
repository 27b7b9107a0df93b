#include "CardFinder.h"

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

} // namespace

TCardQuad TurnedHalf(const TCardQuad& quad)
{
    return {quad[2], quad[3], quad[0], quad[1]};
}

std::vector<TCardQuad> FindCards(const cv::Mat& grey)
{
    if (grey.empty() || grey.cols < 16 || grey.rows < 16)
        return {};
    // Cards are found on a small copy: their outline needs no detail.
    const double scale = std::min(1.0, 900.0 / std::max(grey.cols, grey.rows));
    cv::Mat small;
    cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(5, 5), 0);
    cv::Mat bright;
    cv::threshold(small, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // The text inside a card must not split it; thin bridges between cards
    // that nearly touch must not join them.
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bright, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);

    const double imageArea = static_cast<double>(small.cols) * small.rows;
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
        TCardQuad quad = Ordered(points);
        std::vector<cv::Point2f> polygon(quad.begin(), quad.end());
        if (!CardShaped(quad) || area < 0.85 * cv::contourArea(polygon))
            continue;
        for (cv::Point2f& p : quad)
            p *= static_cast<float>(1.0 / scale);
        cards.push_back(quad);
    }
    if (cards.empty()) {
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
