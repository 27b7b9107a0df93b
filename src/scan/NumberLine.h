#pragma once
// The lottery number on the band along one short side of an upright card:
// the six digit-sized marks right after a 組 label, and whether anything
// else stands on that line.

#include <opencv2/core.hpp>

#include <array>
#include <optional>
#include <vector>

inline constexpr double BandPxPerMm = 10;  // the resolution cards are read at
inline constexpr double BandMm = 18;       // how far in from the edge the number is looked for

struct TNumberLine {
    bool SixDigits = false;     // six separate marks; false: a number-like stretch (a mark across it)
    bool GroupLabel = false;    // the six stand right after a 組 label; false: only a guess
    bool OtherOnLine = false;   // more marks after the six, another run or text on the line
    bool MarkOnNumber = false;  // other ink touching or crossing the digits
    double EdgeMm = 0;          // from the digits' feet to the card's edge
    double SideMm = 0;          // from the last digit's right end to the card's side
    cv::Mat Crop;               // grey, the line levelled, the digits with a margin
    cv::Mat Ink;                // the crop's ink (255) on 0, when SixDigits
    std::array<cv::Mat, 6> Digits;  // each digit's ink (255) on 0, cut to its bounds, when SixDigits
    // The label's letters and digits before its 組, when GroupLabel: how
    // many characters they look like, and each glyph's ink (255) on 0, cut
    // to its bounds.
    int GroupCharacters = 0;
    std::vector<cv::Mat> GroupInk;
};

// The number on `band` (grey, BandPxPerMm, the card's edge at the bottom),
// or none.
std::optional<TNumberLine> FindNumberLine(const cv::Mat& band);
