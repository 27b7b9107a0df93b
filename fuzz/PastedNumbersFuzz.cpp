// ParsePastedNumbers on any bytes: every number it reads is 1 to 6 ASCII
// digits with a 組 of capitals and digits or none, and a number or a skipped part needs at least one byte of its own
// and a separator between it and the next; the same text pasted twice, with
// a line end between, reads twice over. The skipped parts it names are the
// first few, each a whole part or its cut start, inside the text.

#include "core/CheckRecord.h"
#include "FuzzExpect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// True when the text's last character is a lead byte with nothing after it:
// it takes the next byte with it.
bool EndsWithALoneLeadByte(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead && i + 1 == text.size())
            return true;
        i += lead ? 2 : 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TPastedNumbers pasted = ParsePastedNumbers(text);
    for (const TCardNumber& number : pasted.Numbers) {
        FUZZ_EXPECT(!number.Digits.empty() && number.Digits.size() <= 6);
        FUZZ_EXPECT(number.Digits.find_first_not_of("0123456789") == std::string::npos);
        // A 組 is read into capitals and digits, or there is none.
        FUZZ_EXPECT(!number.Group || (!number.Group->empty()
                                      && number.Group->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                             == std::string::npos));
    }
    const std::size_t parts = pasted.Numbers.size() + pasted.Skipped;
    FUZZ_EXPECT(parts <= (size + 1) / 2);
    FUZZ_EXPECT(pasted.FirstSkipped.size() == std::min(pasted.Skipped, MaxNamedSkippedParts));
    for (const TSkippedPart& part : pasted.FirstSkipped) {
        FUZZ_EXPECT(!part.Start.empty() && part.Start.size() <= 2 * MaxSkippedPartCharacters);
        FUZZ_EXPECT(text.find(part.Start) != std::string::npos);
    }

    const TPastedNumbers twice = ParsePastedNumbers(text + "\n" + text);
    // A lead byte at the end of the first copy takes the line end with it.
    if (!EndsWithALoneLeadByte(text)) {
        FUZZ_EXPECT(twice.Skipped == 2 * pasted.Skipped);
        FUZZ_EXPECT(twice.Numbers.size() == 2 * pasted.Numbers.size());
    }
    return 0;
}
