#pragma once
// The check of an entered number against the winning numbers: the rule for
// one number, and the check of the nine slots built on it.

#include "core/PrizeSlots.h"

#include <array>
#include <string_view>

struct TCheckResult {
    std::array<TSlotMark, SlotCount> Marks;  // never smUnchecked
    bool AnyMatched;                         // some slot is smHit or smPossible
};

namespace NumberCheckDetail {

// True when `text` ends with `tail`. The texts are a few bytes long, so a
// plain loop beats a call to memcmp.
inline bool EndsWith(std::string_view text, std::string_view tail)
{
    if (tail.size() > text.size())
        return false;
    const char* end = text.data() + text.size() - tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (end[i] != tail[i])
            return false;
    }
    return true;
}

}  // namespace NumberCheckDetail

// The mark of one winning number of `width` digits, already normalised to it.
// Inline: every check calls it once per number.
inline TSlotMark MarkOfNumber(std::string_view entry, std::string_view number, std::size_t width)
{
    using NumberCheckDetail::EndsWith;
    if (entry.empty())
        return smMiss;
    if (entry.size() >= width) {
        // Win: the entry's last `width` bytes are the whole number. An empty
        // number has the wrong length and never matches.
        return number.size() == width && EndsWith(entry, number) ? smHit : smMiss;
    }
    // Possible win: the entry is the number's last bytes. A number shorter
    // than the entry (an empty one) cannot end with it.
    return EndsWith(number, entry) ? smPossible : smMiss;
}

// Normalises `numbers` in place, then marks every slot.
TCheckResult CheckNumber(std::string_view entry, TWinningNumbers& numbers);
