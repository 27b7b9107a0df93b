/*
 * Finds the digit whose known shape lies nearest to the ink, keeping the least squared distance
 * for each digit over all its faces, and tells how clearly it beats the runner-up.
 */
#include "scan/DigitShapes.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

TShapeRead ReadDigitShape(const cv::Mat& ink)
{
    const std::array<float, ShapeLength> shape = DigitShape(ink);
    std::array<double, 10> nearest;
    nearest.fill(std::numeric_limits<double>::max());
    for (const TKnownShape& known : KnownDigitShapes) {
        double distance = 0;
        for (std::size_t i = 0; i + 1 < ShapeLength; ++i) {
            const double d = shape[i] - known.Cells[i] / 255.0;
            distance += d * d;
        }
        // The proportions weigh as much as a few dozen cells.
        const double d = (shape[ShapeLength - 1] - known.Cells[ShapeLength - 1] / 255.0) * 8;
        // A ratio off by 0.5 adds (0.5 * 8)² = 16, where one cell adds at most 1.
        distance += d * d;
        nearest[static_cast<std::size_t>(known.Digit)] =
            std::min(nearest[static_cast<std::size_t>(known.Digit)], distance);
    }
    TShapeRead read;
    double best = std::numeric_limits<double>::max(), second = best;
    for (int digit = 0; digit < 10; ++digit) {
        const double d = nearest[static_cast<std::size_t>(digit)];
        if (d < best) {
            second = best;
            best = d;
            read.Digit = digit;
        } else if (d < second) {
            second = d;
        }
    }
    // The distances are squared, hence the root: 4 against 1 gives a margin of 2. The floor keeps
    // an exact match from dividing by zero.
    if (read.Digit >= 0)
        read.Margin = std::sqrt(second / std::max(best, 1e-6));
    return read;
}
