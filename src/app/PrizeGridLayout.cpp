/*
 * Computes where a prize table's labels and fields stand and words the texts shown around them.
 * TGridLayout::For fixes the first column, then measures the box with the same FieldAt that
 * callers use to place fields, so box and fields agree. The text functions return CP932 bytes,
 * converting their UTF-8 literals on the way. ReshapedFieldSources maps the fields of a changed
 * table back to the fields shown before.
 */
#include "app/PrizeGridLayout.h"

#include "core/Cp932Path.h"

#include "store/TextCodec.h"

#include <algorithm>

namespace {

// The rows' rule; with the 2004 table it gives the layout of the nine slots.
constexpr int LabelLeft = 8;
constexpr int LabelTop = 22;
constexpr int RowPitch = 28;
constexpr int FieldTop = 19;
constexpr int FieldHeight = 23;
constexpr int WideWidth = 57;    // 3 to 6 digits
constexpr int WidePitch = 64;
constexpr int NarrowWidth = 37;  // 1 or 2 digits
constexpr int NarrowPitch = 42;
constexpr int RightMargin = 8;
constexpr int BottomMargin = 7;
// Two wide fields from the least first column end at 72 + 64 + 57 = 193, which with the right
// margin makes 201.
constexpr int LeastBoxWidth = 201;
// Five rows need 19 + 28 * 4 + 23 + 7 = 161, so smaller tables keep the height of five rows.
constexpr int LeastBoxHeight = 161;

}  // namespace

TGridLayout TGridLayout::For(const TPrizeTable& table, int widestLabel, int labelRoom)
{
    TGridLayout layout;
    if (!Has2004Shape(table))
        layout.FirstLeft = std::max(LeastFirstLeft, LeastFirstLeft + widestLabel - labelRoom);
    // FirstLeft has to be set by now, since FieldAt counts from it. Rows without numbers are
    // skipped because size() - 1 would wrap around.
    int right = 0;
    for (std::size_t row = 0; row < table.Rows.size(); ++row)
        if (!table.Rows[row].Numbers.empty())
            right = std::max(right, layout.FieldAt(row, table.Rows[row].Numbers.size() - 1, table.Rows[row].Digits).Right());
    // The cast comes before the subtraction, so a table without rows gives 19 - 28 + 23 = 14
    // instead of wrapping, and the least height applies.
    const int bottom = FieldTop + RowPitch * static_cast<int>(table.Rows.size()) - RowPitch + FieldHeight;
    layout.BoxWidth = std::max(LeastBoxWidth, right + RightMargin);
    layout.BoxHeight = std::max(LeastBoxHeight, bottom + BottomMargin);
    return layout;
}

TGridPoint TGridLayout::LabelAt(std::size_t row)
{
    return {LabelLeft, LabelTop + RowPitch * static_cast<int>(row)};
}

TGridRect TGridLayout::FieldAt(std::size_t row, std::size_t number, int digits) const
{
    const bool narrow = digits <= 2;
    const int pitch = narrow ? NarrowPitch : WidePitch;
    return {FirstLeft + pitch * static_cast<int>(number), FieldTop + RowPitch * static_cast<int>(row),
            narrow ? NarrowWidth : WideWidth, FieldHeight};
}

std::optional<std::string> ShortNumberNote(std::string_view number, int digits)
{
    // Testing digits <= 0 first keeps a negative value from becoming a huge unsigned one in the
    // comparison.
    if (number.empty() || digits <= 0 || number.size() >= static_cast<std::size_t>(digits))
        return std::nullopt;
    return Utf8ToCp932Lossy("桁が足りません");
}

bool HasKumiCondition(const TPrizeTable& table)
{
    return std::any_of(table.Rows.begin(), table.Rows.end(), [](const TPrizeRow& row) { return !row.Kumi.IsAny(); });
}

std::string GridTitle(const TPrizeTable& table)
{
    // The 2004 cards came in A組 and B組 only; later sets say 各組 unless a
    // prize is for some 組 only, which its own label then tells.
    if (Has2004Shape(table))
        return Utf8ToCp932Lossy("当せん番号 （Ａ組Ｂ組共通）");
    return Utf8ToCp932Lossy(HasKumiCondition(table) ? "当せん番号" : "当せん番号 （各組共通）");
}

// Collects character starts until a line is full, cuts it, then scans again from the cut, so
// characters behind the break count toward the next line. An empty note gives one empty line.
std::vector<std::string> NoteTipLines(std::string_view note)
{
    // Where a line may end: after a blank or a Japanese comma or full stop.
    const auto breakAfter = [](std::string_view character) {
        // In CP932, 0x8140 is the full-width space, 0x8141 "、" and 0x8142 "。".
        return character == " " || character == "\x81\x40" || character == "\x81\x41" || character == "\x81\x42";
    };
    std::vector<std::string> lines;
    std::vector<std::size_t> starts;  // of each character of the line being made
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < note.size()) {
        starts.push_back(at);
        // A lead byte with nothing after it counts as one byte, so `at` cannot run past the end.
        at += IsCp932LeadByte(static_cast<unsigned char>(note[at])) && at + 1 < note.size() ? 2 : 1;
        if (starts.size() < NoteTipLineChars || at == note.size())
            continue;
        // Full: end after the last break within its last third, else here.
        std::size_t end = at;
        // With 30 characters to a line, c runs from 29 down to 20, so a cut line keeps at least 21
        // characters and the loop always advances.
        for (std::size_t c = starts.size(); c-- > NoteTipLineChars * 2 / 3;) {
            const std::size_t next = c + 1 < starts.size() ? starts[c + 1] : at;
            if (breakAfter(note.substr(starts[c], next - starts[c]))) {
                end = next;
                break;
            }
        }
        lines.emplace_back(note.substr(lineStart, end - lineStart));
        lineStart = end;
        at = end;
        starts.clear();
    }
    if (lineStart < note.size() || lines.empty())
        lines.emplace_back(note.substr(lineStart));
    return lines;
}

std::string PrizeLabelText(const TPrizeRow& row)
{
    const std::string caption = RowCaption(row);
    return row.Note.empty() ? caption : caption + Utf8ToCp932Lossy("※");
}

std::string PrizeFieldName(const TPrizeRow& row, std::size_t number)
{
    return row.Numbers.size() > 1 ? row.Name + ' ' + std::to_string(number + 1) : row.Name;
}

std::string CheckedFieldDescription(TSlotMark mark, const std::optional<std::string>& note)
{
    const std::string word(MarkWord(mark));
    return note ? word + ' ' + *note : word;
}

std::vector<std::vector<std::optional<TFieldSource>>> ReshapedFieldSources(
    const TPrizeTable& shape, const TRowOrigins& origins, const std::vector<std::size_t>& shownCounts)
{
    std::vector<std::vector<std::optional<TFieldSource>>> sources;
    for (std::size_t r = 0; r < shape.Rows.size(); ++r) {
        auto& row = sources.emplace_back(shape.Rows[r].Numbers.size());
        // A row beyond the end of `origins` is treated as a new one.
        const std::optional<std::size_t> from = r < origins.size() ? origins[r] : std::nullopt;
        if (!from || *from >= shownCounts.size())
            continue;
        // A row grown from 2 numbers to 3 takes over fields 0 and 1 and leaves the third empty.
        for (std::size_t k = 0; k < row.size() && k < shownCounts[*from]; ++k)
            row[k] = TFieldSource{*from, k};
    }
    return sources;
}
