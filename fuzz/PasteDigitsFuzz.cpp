// PasteDigits on any bytes: what it gives is ASCII digits that fit the room;
// what it gives pastes again unchanged and silently; a paste that sounds
// nothing held only digits with blanks at its ends. FoldFullWidthDigits never
// makes a text longer.
//
// Input: the pasted text, then the room (its last byte, as FuzzedDataProvider takes it).

#include "FuzzExpect.h"
#include "core/NumberEntry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto room = input.ConsumeIntegralInRange<std::size_t>(0, 8);
    const std::string pasted = input.ConsumeRemainingBytesAsString();

    const std::string folded = FoldFullWidthDigits(pasted);
    FUZZ_EXPECT(folded.size() <= pasted.size());

    const TPastedDigits result = PasteDigits(pasted, room);
    FUZZ_EXPECT(result.Digits.size() <= room);
    FUZZ_EXPECT(std::all_of(result.Digits.begin(), result.Digits.end(), [](char c) { return c >= '0' && c <= '9'; }));

    const TPastedDigits again = PasteDigits(result.Digits, room);
    FUZZ_EXPECT(again.Digits == result.Digits && !again.Beep);

    if (!result.Beep) {
        // Only digits between the blanks: the folded text holds them as one run.
        const std::size_t first = folded.find_first_of("0123456789");
        if (result.Digits.empty())
            FUZZ_EXPECT(first == std::string::npos);
        else
            FUZZ_EXPECT(folded.substr(first, result.Digits.size()) == result.Digits);
    }
    return 0;
}
