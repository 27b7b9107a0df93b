/*
 * Runs Tesseract on small cuttings of a line or a single glyph and returns the allowed characters
 * with the weakest symbol confidence. The constructor sets the engine up once; the public readers
 * differ only in polarity, page mode and allowed characters before they meet in Recognise. Each
 * call replaces the engine's whitelist, mode and image, so calls on one object must not overlap.
 */
#include "scan/DigitOcr.h"

#include <opencv2/imgproc.hpp>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <string_view>
#include <vector>

TDigitOcr::TDigitOcr()
{
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // No dictionaries: a lottery number is no word. Its warnings stay out of
    // the command line's output.
    std::vector<std::string> names{"load_system_dawg", "load_freq_dawg", "debug_file"};
    std::vector<std::string> values{"0", "0", "/dev/null"};
    if (engine->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
        return;
    engine->SetVariable("user_defined_dpi", "300");
    // Set only after Init has succeeded: a null Engine is how Ready and Recognise know of a
    // failure.
    Engine = std::move(engine);
}

TDigitOcr::~TDigitOcr()
{
    if (Engine)
        Engine->End();
}

namespace {

constexpr const char* Digits = "0123456789";
constexpr const char* Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

TOcrRead TDigitOcr::Recognise(const cv::Mat& grey, int pageSegMode, const char* allowed)
{
    TOcrRead read;
    if (!Engine || grey.empty())
        return read;
    cv::Mat padded;
    // A third of the height, but at least 8 pixels: 30 rows get 10 on each side, 12 rows get 8.
    const int pad = std::max(8, grey.rows / 3);
    cv::copyMakeBorder(grey, padded, pad, pad, pad, pad, cv::BORDER_CONSTANT, cv::Scalar(255));
    Engine->SetVariable("tessedit_char_whitelist", allowed);
    Engine->SetPageSegMode(static_cast<tesseract::PageSegMode>(pageSegMode));
    Engine->SetImage(padded.data, padded.cols, padded.rows, 1, static_cast<int>(padded.step));
    if (Engine->Recognize(nullptr) != 0)
        return read;
    read.LeastConfidence = 100;
    std::unique_ptr<tesseract::ResultIterator> symbols(Engine->GetIterator());
    if (symbols) {
        do {
            std::unique_ptr<char[]> text(symbols->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (!text)
                continue;
            for (const char* c = text.get(); *c; ++c)
                if (std::string_view(allowed).find(*c) != std::string_view::npos)
                    read.Digits += *c;
            // Outside the character filter, so a symbol whose text was dropped still lowers the
            // result.
            read.LeastConfidence =
                std::min(read.LeastConfidence, static_cast<int>(symbols->Confidence(tesseract::RIL_SYMBOL)));
        } while (symbols->Next(tesseract::RIL_SYMBOL));
    }
    if (read.Digits.empty())
        read.LeastConfidence = 0;
    Engine->Clear();
    return read;
}

TOcrRead TDigitOcr::ReadLine(const cv::Mat& grey)
{
    return Recognise(grey, tesseract::PSM_SINGLE_LINE, Digits);
}

TOcrRead TDigitOcr::ReadDigit(const cv::Mat& ink)
{
    cv::Mat grey;
    // The ink is white on black; inverted, it is dark on light and blends into the white border
    // Recognise adds.
    cv::bitwise_not(ink, grey);
    return Recognise(grey, tesseract::PSM_SINGLE_CHAR, Digits);
}


TOcrRead TDigitOcr::ReadCharacter(const cv::Mat& ink)
{
    cv::Mat grey;
    cv::bitwise_not(ink, grey);
    return Recognise(grey, tesseract::PSM_SINGLE_CHAR, Characters);
}
