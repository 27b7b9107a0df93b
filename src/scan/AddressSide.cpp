#include "scan/AddressSide.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {

// A postal-code box is about 5.7 mm wide and 8 mm tall; printers and
// generators differ, so the range is wide, but a box is always taller than
// wide and an outline, not a blot.
constexpr double MinBoxWidthMm = 4.0, MaxBoxWidthMm = 7.5;
constexpr double MinBoxHeightMm = 5.5, MaxBoxHeightMm = 10.5;
// Of the seven boxes, this many in a row are enough: a digit written across
// a box's side or a faint line may hide the others.
constexpr int MinBoxesInRow = 3;

bool BoxesAt(const cv::Mat& top, double level)
{
    cv::Mat ink;
    cv::adaptiveThreshold(top, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 31, level);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    std::vector<cv::Rect> boxes;
    for (const std::vector<cv::Point>& contour : contours) {
        const cv::Rect b = cv::boundingRect(contour);
        const double w = b.width / AddressPxPerMm, h = b.height / AddressPxPerMm;
        if (w < MinBoxWidthMm || w > MaxBoxWidthMm || h < MinBoxHeightMm || h > MaxBoxHeightMm || h < w * 1.05)
            continue;
        // An outline: its contour fills its box (a rectangle), and inside
        // it is not a blot of ink.
        if (cv::contourArea(contour) < 0.8 * b.area())
            continue;
        const cv::Rect inner(b.x + b.width / 5, b.y + b.height / 5, b.width * 3 / 5, b.height * 3 / 5);
        if (cv::countNonZero(ink(inner)) > 0.7 * inner.area())
            continue;
        // The outer and inner edge of one outline are one box.
        const bool known = std::any_of(boxes.begin(), boxes.end(), [&](const cv::Rect& o) {
            return std::abs(o.x - b.x) < 0.3 * b.width + 2 && std::abs(o.y - b.y) < 0.3 * b.height + 2;
        });
        if (!known)
            boxes.push_back(b);
    }
    std::sort(boxes.begin(), boxes.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    // Boxes in a row: tops level, each close to the one before.
    for (std::size_t first = 0; first < boxes.size(); ++first) {
        int count = 1;
        cv::Rect last = boxes[first];
        for (std::size_t i = first + 1; i < boxes.size(); ++i) {
            const cv::Rect& b = boxes[i];
            const double gap = b.x - last.br().x;
            if (std::abs(b.y - last.y) < 0.2 * last.height && std::abs(b.height - last.height) < 0.2 * last.height &&
                gap > -0.1 * last.width && gap < 1.6 * last.width) {
                ++count;
                last = b;
            }
        }
        if (count >= MinBoxesInRow)
            return true;
    }
    return false;
}

} // namespace

bool HasPostalCodeBoxes(const cv::Mat& top)
{
    // Thin outlines of a photographed card keep little contrast: a fainter
    // level where the usual one finds no row.
    return !top.empty() && (BoxesAt(top, 12) || BoxesAt(top, 7));
}
