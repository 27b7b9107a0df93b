#include "PrizeSlots.h"

namespace {

constexpr TColor clHitBlue = 0x00FFFFAA;       // light blue, a win
constexpr TColor clPossibleYellow = 0x00AAFFFF;  // yellow, a possible win

}  // namespace

TColor MarkColour(TSlotMark mark)
{
    switch (mark) {
    case smUnchecked:
        return clWhite;
    case smMiss:
        return clBtnFace;
    case smHit:
        return clHitBlue;
    case smPossible:
        return clPossibleYellow;
    }
    return clWhite;  // not a mark: show the field as unchecked
}

void PrizeSlotsDetail::FillOrCut(std::string& text, std::size_t width)
{
    if (text.size() > width)
        text.erase(0, text.size() - width);
    else
        text.insert(0, width - text.size(), '0');
}

void NormaliseSlots(TWinningNumbers& numbers)
{
    for (std::size_t i = 0; i < SlotCount; ++i)
        NormaliseNumber(numbers[i], static_cast<std::size_t>(PrizeSlots[i].Width));
}
