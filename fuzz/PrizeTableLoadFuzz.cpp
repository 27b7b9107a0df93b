// LoadPrizeTable on any file bytes.
//
// Input: the file's bytes. Besides surviving every input (the sanitizers
// watch), a load must give:
// - for a file without a "Prize1" that has "Digits": no error, and the nine
//   keys as the 2004 table, exactly as LoadWinningNumbers reads them;
// - for an invalid table: an error naming a Prize section, and the nine keys;
// - otherwise a table that PrizeTableError takes;
// and a loaded table saved over the same file, when that stores, loads back
// equal.

#include "FuzzExpect.h"
#include "FuzzFiles.h"
#include "store/IniFile.h"
#include "store/WinningNumberFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzzfiles::Folder() / "table.dat";
    fuzzfiles::Put(file, bytes);

    const TLoadedTable loaded = LoadPrizeTable(file.string());
    const TPrizeTable nineKeys = TableOf2004(LoadWinningNumbers(file.string()));
    // No value holds a line end, so this default tells a missing key.
    const bool tableFile = ReadIniString("Prize1", "Digits", "\n", file.string()) != "\n";
    if (!tableFile) {
        // Refused only as no table at all: then it has no nine keys either.
        FUZZ_EXPECT(!loaded.Error || loaded.Fault == TStoreFault::NotAPrizeTable);
        FUZZ_EXPECT(loaded.Table == nineKeys);
    } else if (loaded.Error) {
        FUZZ_EXPECT(loaded.Error->find("[Prize") != std::string::npos);
        FUZZ_EXPECT(loaded.Table == nineKeys);
    } else {
        FUZZ_EXPECT(!PrizeTableError(loaded.Table));
        if (SavePrizeTable(file.string(), loaded.Table)) {
            const TLoadedTable again = LoadPrizeTable(file.string());
            FUZZ_EXPECT(!again.Error);
            FUZZ_EXPECT(again.Table == loaded.Table);
        }
    }
    return 0;
}
