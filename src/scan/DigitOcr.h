#pragma once
// The first reader: Tesseract's LSTM model on digits alone.

#include <opencv2/core.hpp>

#include <memory>
#include <string>

namespace tesseract { class TessBaseAPI; }

struct TOcrRead {
    std::string Digits;     // the digits read, in order
    int LeastConfidence = 0;  // of the digits, 0–100
};

class TDigitOcr {
public:
    // Starts the engine; false in `ready` when it or its English data is missing.
    TDigitOcr();
    ~TDigitOcr();
    bool Ready() const { return Engine != nullptr; }

    // A line of digits, dark on light.
    TOcrRead ReadLine(const cv::Mat& grey);
    // One digit alone: its ink (255 on 0) cut to its bounds.
    TOcrRead ReadDigit(const cv::Mat& ink);
    // One glyph's ink (255 on 0) read as a capital letter or a digit, in Digits.
    TOcrRead ReadCharacter(const cv::Mat& ink);

private:
    TOcrRead Recognise(const cv::Mat& grey, int pageSegMode, const char* allowed);
    std::unique_ptr<tesseract::TessBaseAPI> Engine;
};
