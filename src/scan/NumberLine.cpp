#include "scan/NumberLine.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The number's digits are 2.6 to 5.5 mm tall.
constexpr double MinDigitPx = 2.6 * BandPxPerMm;
constexpr double MaxDigitPx = 5.5 * BandPxPerMm;

struct TMark {
    cv::Rect Box;
    int Area = 0;
};

std::vector<TMark> MarksOf(const cv::Mat& ink)
{
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    std::vector<TMark> marks;
    for (int i = 1; i < count; ++i) {
        const cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                           stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
        marks.push_back({box, stats.at<int>(i, cv::CC_STAT_AREA)});
    }
    return marks;
}

// Ink against the paper round it, so that light falling off across the
// card changes nothing. The first level takes faint ink; the stricter ones
// take only the dark middle of the strokes, which parts bold digits that a
// blur has run together.
constexpr std::array<double, 3> InkLevels{18, 40, 70};

void InkOf(const cv::Mat& grey, cv::Mat& ink, double level)
{
    cv::adaptiveThreshold(grey, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 45, level);
}

// Two bold digits that a coarse or blurred image ran into one mark, parted
// at the column of least ink in the mark's middle; other marks as they are.
std::vector<TMark> PartRunTogether(const std::vector<TMark>& marks, const cv::Mat& ink, double minHeight,
                                   double maxHeight)
{
    std::vector<TMark> parted;
    for (const TMark& m : marks) {
        const cv::Rect& b = m.Box;
        if (b.height < minHeight || b.height > maxHeight || b.width < 1.0 * b.height || b.width > 2.1 * b.height) {
            parted.push_back(m);
            continue;
        }
        cv::Mat columns;
        cv::reduce(ink(b), columns, 0, cv::REDUCE_SUM, CV_32S);
        int cut = b.width / 2;
        for (int x = b.width * 3 / 10; x <= b.width * 7 / 10; ++x)
            if (columns.at<int>(0, x) < columns.at<int>(0, cut))
                cut = x;
        parted.push_back({cv::Rect(b.x, b.y, cut, b.height), m.Area / 2});
        parted.push_back({cv::Rect(b.x + cut + 1, b.y, b.width - cut - 1, b.height), m.Area / 2});
    }
    return parted;
}

bool DigitSized(const TMark& mark)
{
    const cv::Rect& b = mark.Box;
    return b.height >= MinDigitPx && b.height <= MaxDigitPx && b.width >= 0.12 * b.height &&
           b.width <= 1.0 * b.height && mark.Area >= 0.12 * b.width * b.height;
}

// `next` follows `mark` in a printed number: as tall, on the same line, close.
bool Follows(const cv::Rect& mark, const cv::Rect& next)
{
    const double h = mark.height;
    const double gap = next.x - (mark.x + mark.width);
    return next.height >= 0.86 * h && next.height <= 1.16 * h && std::abs(next.y - mark.y) < 0.16 * h &&
           std::abs(next.br().y - mark.br().y) < 0.16 * h && gap >= -0.04 * h && gap <= 0.5 * h;
}

bool TouchesBorder(const cv::Rect& box, const cv::Size& size)
{
    return box.x <= 0 || box.y <= 0 || box.br().x >= size.width || box.br().y >= size.height;
}

cv::Rect Union(const std::vector<cv::Rect>& boxes)
{
    cv::Rect all = boxes.front();
    for (const cv::Rect& b : boxes)
        all |= b;
    return all;
}

// Whether the marks left of `numberLeft` on the line from `top` to `bottom`
// hold a group label: one or two digits and then one glyph that is not a
// digit (組 is square, and often in pieces), maybe a letter after it.
bool HasGroupLabel(const std::vector<TMark>& marks, int top, int bottom, int numberLeft)
{
    const double h = bottom - top;
    const double middle = (top + bottom) / 2.0;
    std::vector<cv::Rect> pieces;
    for (const TMark& m : marks) {
        const double centre = m.Box.y + m.Box.height / 2.0;
        if (m.Box.br().x < numberLeft - 1.5 * h && std::abs(centre - middle) < 0.45 * h &&
            m.Box.height >= 0.2 * h && m.Box.height <= 1.35 * h)
            pieces.push_back(m.Box);
    }
    std::sort(pieces.begin(), pieces.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    // Pieces whose columns overlap are one glyph.
    struct TGlyph {
        cv::Rect Box;
        int Pieces;
    };
    std::vector<TGlyph> glyphs;
    for (const cv::Rect& p : pieces) {
        if (!glyphs.empty() && p.x < glyphs.back().Box.br().x - 0.02 * h) {
            glyphs.back().Box |= p;
            ++glyphs.back().Pieces;
        } else {
            glyphs.push_back({p, 1});
        }
    }
    // 組 is two halves side by side, which a coarse image may show apart:
    // the kanji is one glyph or a few close ones that together are square.
    auto squareKanji = [&](std::size_t first, std::size_t last, cv::Rect& kanji) {
        kanji = glyphs[first].Box;
        int pieceCount = 0;
        for (std::size_t g = first; g <= last; ++g) {
            if (g > first && glyphs[g].Box.x - glyphs[g - 1].Box.br().x > 0.25 * h)
                return false;
            kanji |= glyphs[g].Box;
            pieceCount += glyphs[g].Pieces;
        }
        const double ratio = static_cast<double>(kanji.width) / kanji.height;
        if (kanji.height < 0.6 * h || ratio < 0.75 || ratio > 1.35 || (pieceCount < 2 && ratio < 0.85))
            return false;
        // Two digits side by side are square too, but each as tall as both.
        bool partLikeNoDigit = last == first;
        for (std::size_t g = first; g <= last && !partLikeNoDigit; ++g) {
            const cv::Rect& b = glyphs[g].Box;
            partLikeNoDigit = b.height < 0.85 * kanji.height || b.width > 0.85 * b.height;
        }
        if (partLikeNoDigit)
            return true;
        // In a coarse image the halves of 組 look like two digits; then only
        // the layout tells: a group of its own, at most two digits before
        // the halves and nothing close after them.
        const bool endsGroup = last + 1 == glyphs.size() || glyphs[last + 1].Box.x - kanji.br().x > 2.5 * h;
        std::size_t groupStart = first;
        while (groupStart > 0 && glyphs[groupStart].Box.x - glyphs[groupStart - 1].Box.br().x <= 0.6 * h)
            --groupStart;
        return endsGroup && first - groupStart >= 1 && first - groupStart <= 2;
    };
    for (std::size_t k = 1; k < glyphs.size(); ++k) {
        for (std::size_t last = k; last < glyphs.size() && last < k + 3; ++last) {
            cv::Rect kanji;
            if (!squareKanji(k, last, kanji))
                continue;
            // One digit, or two run together in a coarse image, just before
            // it; of two digits, noise may have broken one.
            for (std::size_t d = k; d-- > 0 && d + 2 >= k;) {
                const cv::Rect& g = glyphs[d].Box;
                const double r = static_cast<double>(g.width) / g.height;
                if (glyphs[d + 1].Box.x - g.br().x > 0.6 * kanji.height)
                    break;
                if (glyphs[d].Pieces <= 2 && r >= 0.15 && r <= 1.35 && g.height >= 0.75 * kanji.height &&
                    g.height <= 1.2 * kanji.height)
                    return true;
            }
        }
    }
    return false;
}

// The grey line levelled and cut round `digits`; `angle` in degrees.
cv::Mat LevelledCrop(const cv::Mat& band, const cv::Rect& around, double angle)
{
    const cv::Point2f centre(around.x + around.width / 2.0f, around.y + around.height / 2.0f);
    const double h = around.height;
    const cv::Size size(static_cast<int>(around.width + 0.8 * h), static_cast<int>(1.6 * h));
    cv::Mat turn = cv::getRotationMatrix2D(centre, angle, 1.0);
    turn.at<double>(0, 2) += size.width / 2.0 - centre.x;
    turn.at<double>(1, 2) += size.height / 2.0 - centre.y;
    cv::Mat crop;
    cv::warpAffine(band, crop, turn, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return crop;
}

// Six digits on the levelled crop, left to right, or fewer when they no
// longer come apart; `extra` counts other ink of some size.
std::vector<TMark> DigitsOfCrop(const cv::Mat& crop, double level, cv::Mat& ink, int& extra)
{
    // The band's own threshold: darker than Otsu's, it keeps blurred digits apart.
    InkOf(crop, ink, level);
    const double h = crop.rows / 1.6;
    std::vector<TMark> digits;
    extra = 0;
    for (const TMark& m : PartRunTogether(MarksOf(ink), ink, 0.7 * h, 1.3 * h)) {
        if (m.Box.height >= 0.7 * h && m.Box.height <= 1.3 * h && m.Box.width <= 1.05 * h)
            digits.push_back(m);
        else if (m.Area > 0.03 * h * h)
            ++extra;
    }
    std::sort(digits.begin(), digits.end(), [](const TMark& a, const TMark& b) { return a.Box.x < b.Box.x; });
    return digits;
}

// The number at one ink level; the label is looked for in `faintMarks`, the
// marks of the faintest level, as its thin strokes break at stricter ones.
std::optional<TNumberLine> NumberLineAt(const cv::Mat& band, double level, const std::vector<TMark>& faintMarks)
{
    cv::Mat ink;
    InkOf(band, ink, level);
    const std::vector<TMark> marks = PartRunTogether(MarksOf(ink), ink, MinDigitPx, MaxDigitPx);

    std::vector<cv::Rect> candidates;
    for (const TMark& m : marks)
        if (DigitSized(m) && !TouchesBorder(m.Box, band.size()))
            candidates.push_back(m.Box);
    std::sort(candidates.begin(), candidates.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });

    auto successor = [&](std::size_t i) -> std::optional<std::size_t> {
        std::optional<std::size_t> best;
        for (std::size_t j = 0; j < candidates.size(); ++j)
            if (j != i && Follows(candidates[i], candidates[j]) &&
                (!best || candidates[j].x < candidates[*best].x))
                best = j;
        return best;
    };
    std::vector<bool> followsOne(candidates.size(), false);
    std::vector<std::optional<std::size_t>> next(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        next[i] = successor(i);
        if (next[i])
            followsOne[*next[i]] = true;
    }

    // Runs of exactly six; the right-most on its line is the number.
    std::vector<std::vector<cv::Rect>> runs;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (followsOne[i])
            continue;
        std::vector<cv::Rect> run{candidates[i]};
        for (std::optional<std::size_t> j = next[i]; j && run.size() <= 6; j = next[*j])
            run.push_back(candidates[*j]);
        if (run.size() == 6)
            runs.push_back(run);
    }
    std::optional<TNumberLine> found;
    int foundBottom = -1;
    for (const std::vector<cv::Rect>& run : runs) {
        const cv::Rect all = Union(run);
        const double h = all.height;
        bool rightMost = true;
        for (const TMark& m : marks) {
            const double centre = m.Box.y + m.Box.height / 2.0;
            if (m.Box.x > all.br().x && m.Box.height >= 0.5 * h && std::abs(centre - (all.y + h / 2)) < 0.5 * h &&
                !TouchesBorder(m.Box, band.size()))
                rightMost = false;
        }
        // Of two lines, the one nearer the card's edge.
        if (!rightMost || all.br().y < foundBottom)
            continue;
        // The slope of the digits' feet levels the line.
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const cv::Rect& r : run) {
            const double x = r.x + r.width / 2.0, y = r.br().y;
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double slope = (6 * sxy - sx * sy) / (6 * sxx - sx * sx);
        const double angle = std::atan(slope) * 180 / 3.14159265358979;
        TNumberLine line;
        line.SixDigits = true;
        line.EdgeMm = (band.rows - all.br().y) / BandPxPerMm;
        line.GroupLabel = HasGroupLabel(faintMarks, all.y, all.br().y, all.x);
        const int digitHeight = std::max_element(run.begin(), run.end(), [](const cv::Rect& a, const cv::Rect& b) {
                                    return a.height < b.height;
                                })->height;
        line.Crop = LevelledCrop(band, cv::Rect(all.x, all.y + (all.height - digitHeight) / 2, all.width, digitHeight),
                                 angle);
        cv::Mat cropInk;
        int extra = 0;
        const std::vector<TMark> digits = DigitsOfCrop(line.Crop, level, cropInk, extra);
        line.MarkOnNumber = extra > 0 || digits.size() != 6;

        if (digits.size() == 6) {
            for (std::size_t d = 0; d < 6; ++d)
                line.Digits[d] = cropInk(digits[d].Box).clone();
            line.Ink = cropInk;
        }
        else
            line.SixDigits = false;
        found = line;
        foundBottom = all.br().y;
    }
    if (found)
        return found;

    // No six marks apart, but a number-sized stretch at the right of a line
    // that has the group label: digits with a mark across them.
    for (const TMark& m : marks) {
        const cv::Rect& b = m.Box;
        if (TouchesBorder(b, band.size()) || b.x < band.cols / 2 || b.height < MinDigitPx ||
            b.height > MaxDigitPx + 1.5 * BandPxPerMm || b.width < 3 * MinDigitPx || b.width > 9 * MaxDigitPx)
            continue;
        if (!HasGroupLabel(faintMarks, b.y, b.br().y, b.x))
            continue;
        TNumberLine line;
        line.GroupLabel = true;
        line.MarkOnNumber = true;
        line.EdgeMm = (band.rows - b.br().y) / BandPxPerMm;
        line.Crop = LevelledCrop(band, b, 0);
        return line;
    }
    return std::nullopt;
}

} // namespace

std::optional<TNumberLine> FindNumberLine(const cv::Mat& band)
{
    cv::Mat faintInk;
    InkOf(band, faintInk, InkLevels.front());
    const std::vector<TMark> faintMarks = MarksOf(faintInk);
    std::optional<TNumberLine> found;
    for (const double level : InkLevels) {
        std::optional<TNumberLine> line = NumberLineAt(band, level, faintMarks);
        if (line && line->SixDigits && !line->MarkOnNumber)
            return line;
        if (line && (!found || (line->SixDigits && !found->SixDigits)))
            found = std::move(line);
    }
    return found;
}
