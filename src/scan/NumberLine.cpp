#include "scan/NumberLine.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The number's digits are 2.6 to 5.5 mm tall.
constexpr double MinDigitPx = 2.6 * BandPxPerMm;
constexpr double MaxDigitPx = 5.5 * BandPxPerMm;
// A stretch of digits run into one mark is looked for this close to the edge.
constexpr double MaxStretchEdgePx = 12 * BandPxPerMm;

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

// Pieces of ink merged into glyphs: pieces whose columns overlap are one.
struct TGlyph {
    cv::Rect Box;
    int Pieces = 0;
};

std::vector<TGlyph> GlyphsOf(std::vector<cv::Rect> pieces, double h)
{
    std::sort(pieces.begin(), pieces.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    std::vector<TGlyph> glyphs;
    for (const cv::Rect& p : pieces) {
        if (!glyphs.empty() && p.x < glyphs.back().Box.br().x - 0.02 * h) {
            glyphs.back().Box |= p;
            ++glyphs.back().Pieces;
        } else {
            glyphs.push_back({p, 1});
        }
    }
    return glyphs;
}

// 組 is two full-height parts side by side (糸 and 且), which at a coarse
// resolution touch only at their feet: a valley of ink between them and no
// empty row across. 号, 番 and 員, which end the labels of other numbers,
// are parts one above the other, with a row of paper between.
bool SplitLeftRight(const cv::Mat& band, const cv::Rect& kanji)
{
    const cv::Rect box = kanji & cv::Rect(0, 0, band.cols, band.rows);
    if (box.width < 6 || box.height < 6)
        return false;
    // The glyph's own threshold: the faint level's fat strokes join the parts.
    cv::Mat ink;
    cv::threshold(band(box), ink, 0, 1, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::Mat columns, rows;
    cv::reduce(ink, columns, 0, cv::REDUCE_SUM, CV_32S);
    cv::reduce(ink, rows, 1, cv::REDUCE_SUM, CV_32S);
    for (int y = box.height / 4; y <= box.height * 7 / 10; ++y)
        if (rows.at<int>(y, 0) <= 0.06 * box.width)
            return false;
    int most = 0;
    for (int x = 0; x < box.width; ++x)
        most = std::max(most, columns.at<int>(0, x));
    int cut = box.width * 3 / 10;
    for (int x = cut; x <= box.width * 65 / 100; ++x)
        if (columns.at<int>(0, x) < columns.at<int>(0, cut))
            cut = x;
    if (columns.at<int>(0, cut) > 0.45 * most)
        return false;
    // Both parts as tall as the glyph: a digit beside 糸 is shorter.
    auto heightOf = [&](int from, int to) {
        cv::Mat rowsOfPart;
        cv::reduce(ink(cv::Rect(from, 0, to - from, box.height)), rowsOfPart, 1, cv::REDUCE_MAX);
        int first = -1, last = -1;
        for (int y = 0; y < box.height; ++y)
            if (rowsOfPart.at<std::uint8_t>(y, 0) > 0) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    const int whole = heightOf(0, box.width);
    return heightOf(0, cut) >= 0.8 * whole && heightOf(cut + 1, box.width) >= 0.8 * whole;
}

// Whether the run of digits in `number` stands right after a 組 label:
// one to three letters or digits and then 組, at the number's height, the
// 組 a space and at most two digits' heights before the first digit, nothing
// between them. `marks` and `ink` are of the faintest level, where the
// label's thin strokes hold together.
// The label's letters and digits before its 組, when it is one.
struct TGroupLabel {
    cv::Rect Characters;  // in the band
    int Count = 0;        // how many characters they look like
    std::vector<cv::Rect> Glyphs;  // each glyph's bounds, left to right
};

std::optional<TGroupLabel> GroupLabelBefore(const std::vector<TMark>& marks, const cv::Mat& band,
                                            const cv::Rect& number)
{
    const double h = number.height;
    const double middle = number.y + h / 2.0;
    std::vector<cv::Rect> pieces;
    for (const TMark& m : marks) {
        const cv::Rect& b = m.Box;
        const double centre = b.y + b.height / 2.0;
        if (b.br().x <= number.x + 0.05 * h && b.br().x > number.x - 7 * h && std::abs(centre - middle) < 0.6 * h &&
            b.height <= 1.5 * h && (b.height >= 0.08 * h || b.width >= 0.08 * h))
            pieces.push_back(b);
    }
    const std::vector<TGlyph> glyphs = GlyphsOf(pieces, h);
    if (glyphs.empty())
        return std::nullopt;
    // The kanji: the one to three glyphs nearest the number, close together.
    const std::size_t last = glyphs.size() - 1;
    // A space before the number: the halves of 組 stand closer than that,
    // so 且 is never taken for the number's first digit.
    const double gap = number.x - glyphs[last].Box.br().x;
    if (gap < 0.15 * h || gap > 2.0 * h)
        return std::nullopt;
    for (std::size_t first = last + 1; first-- > 0 && last - first < 3;) {
        if (first < last && glyphs[first + 1].Box.x - glyphs[first].Box.br().x > 0.25 * h)
            break;
        cv::Rect kanji = glyphs[first].Box;
        for (std::size_t g = first; g <= last; ++g)
            kanji |= glyphs[g].Box;
        const double ratio = static_cast<double>(kanji.width) / kanji.height;
        if (kanji.height < 0.7 * h || kanji.height > 1.4 * h || ratio < 0.75 || ratio > 1.5 ||
            std::abs(kanji.br().y - number.br().y) > 0.3 * h || std::abs(kanji.y - number.y) > 0.4 * h)
            continue;
        if (!SplitLeftRight(band, kanji))
            continue;
        // Then one to three letters or digits, each narrower than a kanji,
        // as tall as the 組 and on its line.
        int before = 0;
        double right = kanji.x;
        cv::Rect characters;
        std::vector<cv::Rect> glyphBoxes;
        // Whether something close before them is not one of them: then
        // which characters the group has is not known.
        bool ragged = false;
        for (std::size_t g = first; g-- > 0 && before < 4;) {
            const cv::Rect& b = glyphs[g].Box;
            const double r = static_cast<double>(b.width) / b.height;
            // Two digits run together in a coarse image are one glyph.
            if (right - b.br().x > 0.8 * h)
                break;
            if (b.height < 0.72 * kanji.height || b.height > 1.25 * kanji.height || r < 0.12 || r > 1.45 ||
                std::abs(b.br().y - kanji.br().y) > 0.25 * kanji.height) {
                ragged = true;
                break;
            }
            before += r > 0.95 ? 2 : 1;
            right = b.x;
            characters = characters.empty() ? b : characters | b;
            glyphBoxes.insert(glyphBoxes.begin(), b);
        }
        // A 組 wider than square may have taken a narrow digit beside it
        // (a "1"): the label is one, but its characters are not known.
        if (before >= 1 && before <= 3)
            return TGroupLabel{characters, ratio <= 1.12 && !ragged ? before : 0, glyphBoxes};
    }
    return std::nullopt;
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
    std::vector<TMark> digits, others;
    for (const TMark& m : PartRunTogether(MarksOf(ink), ink, 0.7 * h, 1.3 * h)) {
        // The crop has 0.4 h round the digits: what stands at its sides,
        // such as the label's 組 cut at the border, is no digit.
        const bool within = m.Box.x >= 0.25 * h && m.Box.br().x <= crop.cols - 0.25 * h;
        if (within && m.Box.height >= 0.7 * h && m.Box.height <= 1.3 * h && m.Box.width <= 1.05 * h)
            digits.push_back(m);
        else if (m.Area > 0.03 * h * h)
            others.push_back(m);
    }
    std::sort(digits.begin(), digits.end(), [](const TMark& a, const TMark& b) { return a.Box.x < b.Box.x; });
    // Only ink over the digits' own stretch is on the number: the label
    // before it and what follows it are the line's, judged there.
    extra = 0;
    const int left = digits.empty() ? 0 : digits.front().Box.x;
    const int right = digits.empty() ? crop.cols : digits.back().Box.br().x;
    for (const TMark& m : others)
        extra += m.Box.br().x > left && m.Box.x < right;
    return digits;
}

// The line of six digits `run`, levelled and cut, its digits' ink apart.
TNumberLine LineOf(const cv::Mat& band, const std::vector<cv::Rect>& run, double level)
{
    const cv::Rect all = Union(run);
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
    line.SideMm = (band.cols - all.br().x) / BandPxPerMm;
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
        // The label's 組 or what follows may reach into the crop's margin:
        // paper there, so that the line reader sees the six digits alone.
        const int margin = std::max(2, digitHeight / 8);
        const int left = std::max(0, digits.front().Box.x - margin);
        const int right = std::min(line.Crop.cols, digits.back().Box.br().x + margin);
        const cv::Scalar paper = cv::mean(line.Crop, cropInk == 0);
        line.Crop(cv::Rect(0, 0, left, line.Crop.rows)).setTo(paper);
        line.Crop(cv::Rect(right, 0, line.Crop.cols - right, line.Crop.rows)).setTo(paper);
        cropInk(cv::Rect(0, 0, left, cropInk.rows)).setTo(0);
        cropInk(cv::Rect(right, 0, cropInk.cols - right, cropInk.rows)).setTo(0);
        line.Ink = cropInk;
    } else {
        line.SixDigits = false;
    }
    return line;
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

    // Chains of marks that follow one another, left to right.
    std::vector<std::vector<cv::Rect>> chains;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (followsOne[i])
            continue;
        std::vector<cv::Rect> chain{candidates[i]};
        for (std::optional<std::size_t> j = next[i]; j && chain.size() < candidates.size(); j = next[*j])
            chain.push_back(candidates[*j]);
        chains.push_back(std::move(chain));
    }
    // The number is the six digits right after a 組 label; where no label
    // vouches for any, the likeliest six (alone in a chain, the right-most,
    // nearest the edge) are only a guess for the user to confirm.
    struct TRun {
        std::size_t Chain = 0, Start = 0;
        cv::Rect All;
        std::optional<TGroupLabel> Label;
    };
    auto runOf = [&](std::size_t c, std::size_t start) {
        const std::vector<cv::Rect> six(chains[c].begin() + static_cast<std::ptrdiff_t>(start),
                                        chains[c].begin() + static_cast<std::ptrdiff_t>(start + 6));
        return TRun{c, start, Union(six), std::nullopt};
    };
    std::vector<TRun> labelled;
    std::optional<TRun> guess;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        for (std::size_t start = 0; start + 6 <= chains[c].size(); ++start) {
            const TRun run = runOf(c, start);
            if (const std::optional<TGroupLabel> label = GroupLabelBefore(faintMarks, band, run.All))
                labelled.push_back({run.Chain, run.Start, run.All, label});
        }
        if (chains[c].size() == 6) {
            const TRun run = runOf(c, 0);
            if (!guess || run.All.br().y > guess->All.br().y + 0.5 * run.All.height ||
                (std::abs(run.All.br().y - guess->All.br().y) <= 0.5 * run.All.height && run.All.x > guess->All.x))
                guess = run;
        }
    }
    // Of two labelled starts in one chain the later is the number: the
    // earlier took a part of the label for a digit.
    std::vector<TRun> labelledLines;
    for (const TRun& run : labelled)
        if (!labelledLines.empty() && labelledLines.back().Chain == run.Chain)
            labelledLines.back() = run;
        else
            labelledLines.push_back(run);
    labelled = labelledLines;
    const std::optional<TRun> chosen = labelled.empty() ? guess : std::optional<TRun>(labelled.front());
    if (chosen) {
        const std::vector<cv::Rect>& chain = chains[chosen->Chain];
        const std::vector<cv::Rect> run(chain.begin() + static_cast<std::ptrdiff_t>(chosen->Start),
                                        chain.begin() + static_cast<std::ptrdiff_t>(chosen->Start + 6));
        TNumberLine line = LineOf(band, run, level);
        line.GroupLabel = !labelled.empty();
        if (chosen->Label) {
            // Each of the group's glyphs as ink, by the threshold of the
            // characters with a margin of paper round them; what lies outside
            // them (the 組's edge, small print beside) is none of theirs.
            const cv::Rect& c = chosen->Label->Characters;
            const int margin = std::max(2, c.height / 4);
            const cv::Rect around =
                cv::Rect(c.x - margin, c.y - margin, c.width + 2 * margin, c.height + 2 * margin) &
                cv::Rect(0, 0, band.cols, band.rows);
            line.GroupCharacters = chosen->Label->Count;
            cv::Mat ink;
            cv::threshold(band(around), ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
            cv::Mat outside(ink.size(), CV_8U, cv::Scalar(255));
            outside(((c - around.tl()) & cv::Rect(0, 0, ink.cols, ink.rows))).setTo(0);
            ink.setTo(0, outside);
            for (const cv::Rect& g : chosen->Label->Glyphs) {
                const cv::Rect inCrop = (g - around.tl()) & cv::Rect(0, 0, ink.cols, ink.rows);
                if (inCrop.area() > 0)
                    line.GroupInk.push_back(ink(inCrop).clone());
            }
        }
        // Anything else on the number's line: more digit-like marks after
        // it, another six-digit run, a second label, text to its right.
        const cv::Rect& all = chosen->All;
        const double h = all.height;
        auto onLine = [&](const cv::Rect& b) {
            const int overlap = std::min(b.br().y, all.br().y) - std::max(b.y, all.y);
            return overlap > 0.5 * std::min<double>(b.height, h);
        };
        line.OtherOnLine = labelled.size() > 1 || chosen->Start + 6 < chain.size();
        for (std::size_t c = 0; c < chains.size() && !line.OtherOnLine; ++c)
            line.OtherOnLine = c != chosen->Chain && chains[c].size() >= 6 && onLine(Union(chains[c]));
        // Text, not the card's own cut edge or its shadow: a line along
        // the band's side, taller than any glyph, near the band's end.
        const double edgeZone = 2.5 * BandPxPerMm;
        for (const TMark& m : faintMarks)
            if (!line.OtherOnLine && m.Box.x > all.br().x + 0.05 * h && m.Box.height >= 0.3 * h &&
                m.Box.height <= 2 * h && m.Box.br().x < band.cols - edgeZone && m.Area >= 0.02 * h * h &&
                onLine(m.Box) && !TouchesBorder(m.Box, band.size()))
                line.OtherOnLine = true;
        return line;
    }

    // No six marks apart, but a number-sized stretch near the edge: digits
    // with a mark across them, which may reach the label too. Never read,
    // only shown.
    for (const TMark& m : marks) {
        const cv::Rect& b = m.Box;
        if (TouchesBorder(b, band.size()) || b.height < MinDigitPx || b.height > MaxDigitPx + 1.5 * BandPxPerMm ||
            b.width < 3 * MinDigitPx || b.width > 9 * MaxDigitPx || band.rows - b.br().y > MaxStretchEdgePx ||
            m.Area < 0.2 * b.area())
            continue;
        TNumberLine line;
        line.GroupLabel = GroupLabelBefore(faintMarks, band, b).has_value();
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
        if (line && line->SixDigits && !line->MarkOnNumber && line->GroupLabel)
            return line;
        if (line && (!found || (line->SixDigits && !found->SixDigits) || (line->GroupLabel && !found->GroupLabel)))
            found = std::move(line);
    }
    return found;
}
