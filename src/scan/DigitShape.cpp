#include "scan/DigitShapes.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

std::array<float, ShapeLength> DigitShape(const cv::Mat& ink)
{
    std::array<float, ShapeLength> shape{};
    if (ink.empty())
        return shape;
    // Stretched to the cells, so that narrow and wide faces compare alike;
    // the proportions are kept apart, so that a 1 is still told by them.
    cv::Mat scaled;
    cv::resize(ink, scaled, cv::Size(ShapeSide - 2, ShapeSide - 2), 0, 0, cv::INTER_AREA);
    cv::Mat cells = cv::Mat::zeros(ShapeSide, ShapeSide, CV_32F);
    scaled.convertTo(cells(cv::Rect(1, 1, ShapeSide - 2, ShapeSide - 2)), CV_32F, 1.0 / 255);
    cv::GaussianBlur(cells, cells, cv::Size(3, 3), 0.8);
    for (int y = 0; y < ShapeSide; ++y)
        for (int x = 0; x < ShapeSide; ++x)
            shape[static_cast<std::size_t>(y * ShapeSide + x)] = cells.at<float>(y, x);
    shape[ShapeLength - 1] = std::min(1.0f, static_cast<float>(ink.cols) / static_cast<float>(ink.rows));
    return shape;
}
