// ApplyKeypadDigit against the rule written out the simplest way: with nothing
// selected on a six-byte entry nothing changes; otherwise the selection is cut
// out, the digit goes where it began and the caret stands just behind it.
//
// Input: the digit, the selection's start and length, then the entry text.
// Entries of at most six bytes with a selection inside them and digits 0 to 9
// are checked against the rule; anything else only has to be survived.

#include "FuzzExpect.h"
#include "core/NumberEntry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int digit = input.ConsumeIntegralInRange<int>(-2, 11);
    const auto selStart = input.ConsumeIntegralInRange<std::size_t>(0, 9);
    const auto selLength = input.ConsumeIntegralInRange<std::size_t>(0, 9);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const auto result = ApplyKeypadDigit(text, selStart, selLength, digit);
    if (result)
        FUZZ_EXPECT(result->Caret <= result->Text.size());

    const bool inDomain = text.size() <= 6 && selStart <= text.size() &&
                          selLength <= text.size() - selStart && digit >= 0 && digit <= 9;
    if (!inDomain)
        return 0;

    if (selLength == 0 && text.size() == 6) {
        FUZZ_EXPECT(!result);
        return 0;
    }
    FUZZ_EXPECT(result.has_value());
    const std::string expected = text.substr(0, selStart) + std::to_string(digit) +
                                 text.substr(selStart + selLength);
    FUZZ_EXPECT(result->Text == expected);
    FUZZ_EXPECT(result->Caret == selStart + 1);
    return 0;
}
