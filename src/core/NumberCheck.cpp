#include "core/NumberCheck.h"

TCheckResult CheckNumber(std::string_view entry, TWinningNumbers& numbers)
{
    NormaliseSlots(numbers);

    TCheckResult result{};
    result.AnyMatched = false;
    // The slot table runs from the first prize to the fifth, so index order
    // is prize order.
    for (std::size_t i = 0; i < SlotCount; ++i) {
        const TSlotMark mark =
            MarkOfNumber(entry, numbers[i], static_cast<std::size_t>(PrizeSlots[i].Width));
        result.Marks[i] = mark;
        result.AnyMatched = result.AnyMatched || mark != smMiss;
    }
    return result;
}
