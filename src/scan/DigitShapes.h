#pragma once
// The second reader: each digit's ink compared with the shapes of the bold
// digits of known faces. It knows nothing of Tesseract's model, so the two
// rarely go wrong the same way.

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int ShapeSide = 24;                          // a digit is compared on 24 × 24 cells
inline constexpr int ShapeLength = ShapeSide * ShapeSide + 1;  // and its width to height

// A digit's ink (255 on 0, cut to its bounds) as a shape to compare.
std::array<float, ShapeLength> DigitShape(const cv::Mat& ink);

struct TShapeRead {
    int Digit = -1;
    double Margin = 0;  // the nearest other digit's distance over the best one's: 1 is a tie
};
TShapeRead ReadDigitShape(const cv::Mat& ink);

// The known shapes, made at build time from the faces (DigitShapeTable.cpp).
struct TKnownShape {
    int Digit;
    std::array<std::uint8_t, ShapeLength> Cells;
};
extern const std::vector<TKnownShape> KnownDigitShapes;
