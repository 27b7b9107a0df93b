// CheckNumber against the rule written out the simplest way: normalise each
// slot to its width, then for an entry of n bytes compare, slot by slot, the
// entry's last W bytes with the slot (a win) when n >= W, else the slot's last
// n bytes with the entry (a possible win).
//
// Input: one mode byte, then the entry (at most six bytes) and the nine slot
// texts, as FuzzedDataProvider strings. With an even mode byte every byte is
// turned into a digit, so that wins and possible wins are common.

#include "FuzzDigits.h"
#include "FuzzExpect.h"
#include "core/NumberCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string LastBytes(const std::string& text, std::size_t n)
{
    return text.size() <= n ? text : text.substr(text.size() - n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool digitsOnly = input.ConsumeIntegral<std::uint8_t>() % 2 == 0;
    std::string entry = input.ConsumeRandomLengthString(6);
    TWinningNumbers numbers;
    for (std::string& text : numbers)
        text = input.ConsumeRandomLengthString(12);
    if (digitsOnly) {
        entry = Digits(entry);
        for (std::string& text : numbers)
            text = Digits(text);
    }

    const TWinningNumbers given = numbers;
    const TCheckResult result = CheckNumber(entry, numbers);

    bool anyMatched = false;
    for (std::size_t i = 0; i < SlotCount; ++i) {
        const auto width = static_cast<std::size_t>(PrizeSlots[i].Width);
        const std::string slot = Normalised(given[i], width);
        FUZZ_EXPECT(numbers[i] == slot);

        TSlotMark mark = smMiss;
        const std::size_t n = entry.size();
        if (n > 0 && n >= width && slot == entry.substr(n - width))
            mark = smHit;
        if (n > 0 && n < width && LastBytes(slot, n) == entry)
            mark = smPossible;
        FUZZ_EXPECT(result.Marks[i] == mark);
        anyMatched = anyMatched || mark != smMiss;
    }
    FUZZ_EXPECT(result.AnyMatched == anyMatched);
    return 0;
}
