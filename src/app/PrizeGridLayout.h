#pragma once
// Where the rows and fields of a prize table stand inside the group box of
// the winning numbers, in the layout's pixels at 96 dpi, for every front-end;
// and what a field says of its number after a check.

#include "app/MainView.h"
#include "core/PrizeTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TGridPoint {
    int Left = 0;
    int Top = 0;
    friend bool operator==(const TGridPoint&, const TGridPoint&) = default;
};

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }  // the first pixel past it
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

struct TGridLayout {
    static constexpr int LeastFirstLeft = 72;
    int FirstLeft = LeastFirstLeft;  // of every row's first field
    int BoxWidth = 0;                // the group box
    int BoxHeight = 0;

    // `widestLabel`: the widest caption's width; a caption wider than
    // `labelRoom` (the widest 2004 caption, 62 pixels in the layout's face)
    // pushes the fields right. The 2004 table keeps its first column.
    static TGridLayout For(const TPrizeTable& table, int widestLabel, int labelRoom);
    static TGridPoint LabelAt(std::size_t row);
    TGridRect FieldAt(std::size_t row, std::size_t number, int digits) const;
};

// The group box's title, CP932: "当せん番号 （Ａ組Ｂ組共通）" for the 2004 set, "（各組共通）"
// for a set without 組 conditions, none of them when a prize has one.
std::string GridTitle(const TPrizeTable& table);
// Whether a prize of the table is for some 組 only: the entry then takes a 組.
bool HasKumiCondition(const TPrizeTable& table);
// A row's label: its caption (RowCaption), with "※" when it has a note.
std::string PrizeLabelText(const TPrizeRow& row);
// A note's tooltip as lines of at most NoteTipLineChars characters (CP932),
// so that a long note is a block beside the label, never a line wider than
// the screen; a line ends after a blank, "、" or "。" where one is near its end.
inline constexpr std::size_t NoteTipLineChars = 30;
std::vector<std::string> NoteTipLines(std::string_view note);
// A field's accessible name: the prize and, where the row has several
// numbers, which one (from 0): "１等 1", "２等".
std::string PrizeFieldName(const TPrizeRow& row, std::size_t number);

// After a check: "桁が足りません" (CP932) for a number that has fewer
// characters than its row's digits, so it can never be hit; none for one
// that is long enough, or empty (an unused field).
std::optional<std::string> ShortNumberNote(std::string_view number, int digits);
// A field's accessible description after a check: its mark's word, and the note when there is one.
std::string CheckedFieldDescription(TSlotMark mark, const std::optional<std::string>& note);

// The contents a front-end's fields take for `table`: each row's numbers as
// they are, in a content type built from the number's bytes and an empty text.
template <typename TContent>
std::vector<std::vector<TContent>> NumberContents(const TPrizeTable& table)
{
    std::vector<std::vector<TContent>> contents;
    for (const TPrizeRow& row : table.Rows) {
        std::vector<TContent>& line = contents.emplace_back();
        for (const std::string& number : row.Numbers)
            line.push_back({number, {}});
    }
    return contents;
}

// Where a field of a reshaped table takes its text from: the field `Number`
// of the shown row `Row` (both from 0).
struct TFieldSource {
    std::size_t Row = 0;
    std::size_t Number = 0;
    friend bool operator==(const TFieldSource&, const TFieldSource&) = default;
};
// For each row of `shape` and each of its numbers, the field of the table
// shown that it takes over, by the rows' origins; none: it starts empty (a
// new row, or a number past those of the row it came from). `shownCounts`:
// how many fields each shown row has.
std::vector<std::vector<std::optional<TFieldSource>>> ReshapedFieldSources(
    const TPrizeTable& shape, const TRowOrigins& origins, const std::vector<std::size_t>& shownCounts);
// The same as the contents a front-end's fields take: `contentOf` a shown
// field's, else `empty`.
template <typename TContent, typename TContentOf>
std::vector<std::vector<TContent>> ReshapedContents(const TPrizeTable& shape, const TRowOrigins& origins,
                                                    const std::vector<std::size_t>& shownCounts,
                                                    const TContent& empty, TContentOf contentOf)
{
    std::vector<std::vector<TContent>> contents;
    for (const auto& sources : ReshapedFieldSources(shape, origins, shownCounts)) {
        std::vector<TContent>& line = contents.emplace_back();
        for (const std::optional<TFieldSource>& source : sources)
            line.push_back(source ? contentOf(*source) : empty);
    }
    return contents;
}
