// SaveWinningNumbers on any file bytes with any nine slot texts, against nine
// WriteIniString calls in key order on a copy of the same file.
//
// Input: a flags byte (taken from the end; bit 0: no file at all), then the
// nine slot texts as FuzzedDataProvider strings, then the old file's bytes.
//
// What must hold: whether a write is refused depends on its own section, key
// and value and on the file's encoding, never on the writes before it, so
// - the save stores when each of the nine writes on the old file stores;
// - then it gives the bytes that the nine writes give, and the set loads back
//   as saved;
// - otherwise it changes nothing (no file where there was none);
// and neither leaves a stray file.

#include "FuzzDigits.h"
#include "FuzzExpect.h"
#include "FuzzFiles.h"
#include "store/IniFile.h"
#include "store/WinningNumberFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

const std::string SectionName = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    TWinningNumbers numbers;
    for (std::string& text : numbers)
        text = input.ConsumeRandomLengthString(16);
    std::optional<std::string> before;
    if (!(flags & 1))
        before = input.ConsumeRemainingBytesAsString();

    const auto saved = fuzzfiles::Folder() / "save.dat";
    const auto written = fuzzfiles::Folder() / "writes.dat";
    fuzzfiles::Put(saved, before);
    fuzzfiles::Put(written, before);

    // Each write on its own copy of the old file: is it refused by itself?
    bool everyWriteStores = true;
    const auto single = fuzzfiles::Folder() / "single.dat";
    for (std::size_t i = 0; i < SlotCount; ++i) {
        fuzzfiles::Put(single, before);
        everyWriteStores = WriteIniString(SectionName, PrizeSlots[i].FileKey, numbers[i],
                                          single.string()) &&
                           everyWriteStores;
    }
    fuzzfiles::Put(single, std::nullopt);

    const bool ok = SaveWinningNumbers(saved.string(), numbers);
    FUZZ_EXPECT(ok == everyWriteStores);
    if (!ok) {
        FUZZ_EXPECT(fuzzfiles::Read(saved) == before);
    } else {
        for (std::size_t i = 0; i < SlotCount; ++i)
            FUZZ_EXPECT(WriteIniString(SectionName, PrizeSlots[i].FileKey, numbers[i],
                                       written.string()));
        FUZZ_EXPECT(fuzzfiles::Read(saved) == fuzzfiles::Read(written));
        FUZZ_EXPECT(NineKeyTexts(saved.string()) == numbers);
        FUZZ_EXPECT(LoadWinningNumbers(saved.string()) == Folded(numbers));
    }
    FUZZ_EXPECT(fuzzfiles::EntryCount() ==
                static_cast<std::size_t>(fuzzfiles::Read(saved).has_value()) +
                    static_cast<std::size_t>(fuzzfiles::Read(written).has_value()));
    return 0;
}
