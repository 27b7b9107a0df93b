// CheckPrizeTable, the check the program runs, against the rule written out
// the simplest way: each number normalised to its row's width, then for an
// entry of n bytes a win when n >= W and the entry's last W bytes are the
// number, a possible win when n < W and the number's last n bytes are the
// entry. Rows carry no 組 condition and the number no 組, as a typed one.
// A table of the 2004 shape gives what CheckNumber gives its nine slots.
//
// Input: a mode byte, the entry (at most six bytes), the row count (1 to 8),
// then per row its digit count (1 to 6), its count of numbers (1 to 6) and
// the numbers as FuzzedDataProvider strings. With an even mode byte every
// byte is turned into a digit, so that wins and possible wins are common.

#include "FuzzDigits.h"
#include "FuzzExpect.h"
#include "core/NumberCheck.h"
#include "core/PrizeTable.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

TSlotMark SimpleMark(const std::string& entry, const std::string& number, std::size_t width)
{
    const std::size_t n = entry.size();
    if (n == 0)
        return smMiss;
    if (n >= width)
        return number.size() == width && number == entry.substr(n - width) ? smHit : smMiss;
    return number.size() >= n && number.substr(number.size() - n) == entry ? smPossible : smMiss;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool digitsOnly = input.ConsumeIntegral<std::uint8_t>() % 2 == 0;
    const bool of2004 = input.ConsumeBool();
    std::string entry = input.ConsumeRandomLengthString(6);
    TPrizeTable table;
    if (of2004) {
        TWinningNumbers numbers;
        for (std::string& text : numbers)
            text = input.ConsumeRandomLengthString(12);
        table = TableOf2004(numbers);
    } else {
        table.Rows.resize(input.ConsumeIntegralInRange<std::size_t>(1, MaxPrizeRows));
        for (TPrizeRow& row : table.Rows) {
            row.Name = "P";
            row.Digits = input.ConsumeIntegralInRange<int>(1, MaxPrizeDigits);
            row.Numbers.resize(input.ConsumeIntegralInRange<std::size_t>(1, MaxRowNumbers));
            for (std::string& number : row.Numbers)
                number = input.ConsumeRandomLengthString(12);
        }
    }
    if (digitsOnly) {
        entry = Digits(entry);
        for (TPrizeRow& row : table.Rows)
            for (std::string& number : row.Numbers)
                number = Digits(number);
    }

    const TPrizeTable given = table;
    const TTableCheckResult result = CheckPrizeTable({entry}, table);

    FUZZ_EXPECT(result.Marks.size() == table.Rows.size());
    bool anyMatched = false;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const auto width = static_cast<std::size_t>(table.Rows[r].Digits);
        FUZZ_EXPECT(result.Marks[r].size() == table.Rows[r].Numbers.size());
        for (std::size_t k = 0; k < table.Rows[r].Numbers.size(); ++k) {
            const std::string number = Normalised(given.Rows[r].Numbers[k], width);
            FUZZ_EXPECT(table.Rows[r].Numbers[k] == number);
            const TSlotMark mark = SimpleMark(entry, number, width);
            FUZZ_EXPECT(result.Marks[r][k] == mark);
            anyMatched = anyMatched || mark != smMiss;
        }
    }
    FUZZ_EXPECT(result.AnyMatched == anyMatched);
    FUZZ_EXPECT(!result.KumiAsked && result.KumiNote.empty());

    if (of2004) {
        TWinningNumbers slots = *NineSlotsOf(given);
        const TCheckResult nine = CheckNumber(entry, slots);
        std::size_t slot = 0;
        for (const auto& marks : result.Marks)
            for (const TSlotMark mark : marks)
                FUZZ_EXPECT(mark == nine.Marks[slot++]);
        FUZZ_EXPECT(nine.AnyMatched == result.AnyMatched);
    }
    return 0;
}
