#pragma once
// The check of an entered number against the nine winning numbers.

#include "PrizeSlots.h"

#include <array>
#include <string_view>

struct TCheckResult {
    std::array<TSlotMark, SlotCount> Marks;  // never smUnchecked
    bool AnyMatched;                         // some slot is smHit or smPossible
};

// Normalises `numbers` in place, then marks every slot.
TCheckResult CheckNumber(std::string_view entry, TWinningNumbers& numbers);
