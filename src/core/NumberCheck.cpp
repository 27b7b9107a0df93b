#include "NumberCheck.h"

namespace {

// True when `text` ends with `tail`. The texts are a few bytes long, so a
// plain loop beats a call to memcmp.
bool EndsWith(std::string_view text, std::string_view tail)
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

}  // namespace

TCheckResult CheckNumber(std::string_view entry, TWinningNumbers& numbers)
{
    NormaliseSlots(numbers);

    TCheckResult result{};
    result.Marks.fill(smMiss);
    result.AnyMatched = false;
    if (entry.empty())
        return result;

    // The slot table runs from the first prize to the fifth, so index order
    // is prize order.
    for (std::size_t i = 0; i < SlotCount; ++i) {
        const std::string_view text = numbers[i];
        const auto width = static_cast<std::size_t>(PrizeSlots[i].Width);
        bool matched = false;
        if (entry.size() >= width) {
            // Win: the entry's last `width` bytes are the whole slot text.
            // An empty slot has the wrong length and never matches.
            matched = text.size() == width && EndsWith(entry, text);
            if (matched)
                result.Marks[i] = smHit;
        } else {
            // Possible win: the entry is the slot text's last bytes. A slot
            // text shorter than the entry (an empty one) cannot end with it.
            matched = EndsWith(text, entry);
            if (matched)
                result.Marks[i] = smPossible;
        }
        result.AnyMatched = result.AnyMatched || matched;
    }
    return result;
}
