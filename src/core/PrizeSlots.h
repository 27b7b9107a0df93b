#pragma once
// The nine prize slots, their marks and the normalisation before a check.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TPrizeSlot {
    int Prize;                     // 1 (first prize) to 5
    int Width;                     // digits of the prize's number: 6, 5, 4, 3 or 2
    std::string_view ControlName;  // the slot's field on the main window
    std::string_view FileKey;      // the key in a winning-number file
};

inline constexpr std::size_t SlotCount = 9;

// Fixed order, used everywhere: marks, files, tab order. The 3-digit fourth
// prize is stored as "Fifth1" and the 2-digit fifth prizes as "Fourth1..3";
// existing files depend on that crossing.
inline constexpr std::array<TPrizeSlot, SlotCount> PrizeSlots{{
    {1, 6, "Edit1_1", "First1"},
    {1, 6, "Edit1_2", "First2"},
    {2, 5, "Edit2_1", "Second"},
    {3, 4, "Edit3_1", "Third1"},
    {3, 4, "Edit3_2", "Third2"},
    {4, 3, "Edit4_1", "Fifth1"},
    {5, 2, "Edit5_1", "Fourth1"},
    {5, 2, "Edit5_2", "Fourth2"},
    {5, 2, "Edit5_3", "Fourth3"},
}};

// CP932 byte strings in slot order; never turned into numbers.
using TWinningNumbers = std::array<std::string, SlotCount>;

// smNearMiss: the digits won, but the prize is for other 組.
enum TSlotMark { smUnchecked, smMiss, smHit, smPossible, smNearMiss };

using TColor = std::uint32_t;  // $00BBGGRR
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clBtnFace = 0x8000000F;  // the system's button face

TColor MarkColour(TSlotMark mark);
// The word for a mark, as the record and the fields' descriptions say it
// (CP932): "当せん", "当せんの可能性あり", "はずれ", "未確認".
std::string_view MarkWord(TSlotMark mark);

namespace PrizeSlotsDetail {
void FillOrCut(std::string& text, std::size_t width);  // to exactly `width` bytes
}

// Brings a non-empty text to `width` bytes: left-filled with "0", or cut to
// its last `width` bytes. A text already of its width, or empty, stays as it
// is, so that the caller can write back exactly the texts that changed.
// Inline: every check calls it once per number, and nearly all are of their width.
inline void NormaliseNumber(std::string& text, std::size_t width)
{
    if (text.size() != width && !text.empty())
        PrizeSlotsDetail::FillOrCut(text, width);
}

// NormaliseNumber on every slot with the slot's width.
void NormaliseSlots(TWinningNumbers& numbers);
