// ReadIniString on any file bytes with any section and key bytes.
//
// Input: the section and the key as FuzzedDataProvider strings, then the
// file's bytes. Besides surviving every input (the sanitizers watch), a read
// must give:
// - the default only when the key is missing, whatever the default is (two
//   defaults longer than any value tell "missing" from a value);
// - at most 1023 bytes and no line end;
// - in a file without a byte-order mark, bytes that stand in the file;
// and the nine keys of a winning-number file load as nine single reads do.

#include "FuzzDigits.h"
#include "FuzzExpect.h"
#include "FuzzFiles.h"
#include "store/IniFile.h"
#include "store/IniText.h"
#include "store/WinningNumberFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool HasByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF");
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const auto file = fuzzfiles::Folder() / "read.ini";
    fuzzfiles::Put(file, bytes);
    const std::string path = file.string();

    const std::string defaultA(1024, 'a');
    const std::string defaultB(1024, 'b');
    const std::string a = ReadIniString(section, key, defaultA, path);
    const std::string b = ReadIniString(section, key, defaultB, path);
    FUZZ_EXPECT((a == defaultA) == (b == defaultB));
    if (a != defaultA) {
        FUZZ_EXPECT(a == b);
        FUZZ_EXPECT(a.size() <= 1023);
        FUZZ_EXPECT(a.find_first_of("\r\n") == std::string::npos);
        if (!HasByteOrderMark(bytes) && !IsUtf8WithoutMark(bytes))  // CP932: the value's own bytes
            FUZZ_EXPECT(bytes.find(a) != std::string::npos);
    }

    // A load folds full-width digits, as the fields do; nothing else changes.
    FUZZ_EXPECT(LoadWinningNumbers(path) == Folded(NineKeyTexts(path)));
    return 0;
}
