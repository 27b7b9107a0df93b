#pragma once
// The address side's own layout, which card-sized papers of other kinds
// lack: the row of postal-code boxes near the short end opposite the
// lottery number.

#include <opencv2/core.hpp>

inline constexpr double AddressPxPerMm = 6;   // the resolution the boxes are looked for at
inline constexpr double AddressBandMm = 34;   // how far in from the top edge

// Whether `top` (grey, AddressPxPerMm, the band along the short end
// opposite the number, either way up) shows a row of postal-code boxes.
bool HasPostalCodeBoxes(const cv::Mat& top);
