#include "core/PrizeSlots.h"

namespace {

constexpr TColor clHitBlue = 0x00FFFFAA;       // light blue, a win
constexpr TColor clPossibleYellow = 0x00AAFFFF;  // yellow, a possible win
constexpr TColor clNearMissRose = 0x00C8C8FF;    // light rose: the digits won, the 組 did not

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
    case smNearMiss:
        return clNearMissRose;
    }
    return clWhite;  // not a mark: show the field as unchecked
}

std::string_view MarkWord(TSlotMark mark)
{
    switch (mark) {
    case smMiss: return "\x82\xCD\x82\xB8\x82\xEA";  // はずれ
    case smHit: return "\x93\x96\x82\xB9\x82\xF1";   // 当せん
    case smPossible:
        return "\x93\x96\x82\xB9\x82\xF1\x82\xCC\x89\xC2\x94\x5C\x90\xAB\x82\xA0\x82\xE8";  // 当せんの可能性あり
    case smNearMiss: return "\x91\x67\x88\xE1\x82\xA2";  // 組違い
    case smUnchecked: break;
    }
    return "\x96\xA2\x8A\x6D\x94\x46";  // 未確認
}

void PrizeSlotsDetail::FillOrCut(std::string& text, std::size_t width)
{
    // With width 4, "123456" becomes "3456" and "12" becomes "0012".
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
