#pragma once
// Where the cards lie in an image, and an upright view of each.

#include <opencv2/core.hpp>

#include <array>
#include <vector>

// A card's corners in the image, clockwise, the first two on one of its
// short sides.
using TCardQuad = std::array<cv::Point2f, 4>;

struct TFoundCards {
    std::vector<TCardQuad> Cards;   // in reading order
    std::vector<TCardQuad> Unsplit; // card-sized papers run together that could not be parted
};

// The cards in an image, on dark or light backgrounds, apart, touching or a
// little over each other, in reading order. `pxPerMm` is the scan's
// resolution when the image says it, else 0. An image that is itself one
// card (a scan cut to the card) gives its own frame; an image of neither
// gives none. `saturation` (8-bit, as large as `grey`, or empty) tells the
// barely coloured card paper from a coloured table.
TFoundCards FindCardsIn(const cv::Mat& grey, double pxPerMm = 0, const cv::Mat& saturation = cv::Mat());
// The cards alone.
std::vector<TCardQuad> FindCards(const cv::Mat& grey, double pxPerMm = 0);

// The same card turned half round: its other short side first.
TCardQuad TurnedHalf(const TCardQuad& quad);

// The card upright (short sides top and bottom) at `pxPerMm`, or only the
// band of its last `bandMm` millimetres when bandMm > 0.
cv::Mat WarpCard(const cv::Mat& grey, const TCardQuad& quad, double pxPerMm, double bandMm = 0);

inline constexpr double CardWidthMm = 100;
inline constexpr double CardHeightMm = 148;
