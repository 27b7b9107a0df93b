// CheckNumber against the plainest std::string code for the same rule, in the
// same run. Both work on one persistent copy of the 2004 set each: the first
// call normalises it, every later call finds it normalised, as the window's
// fields are after the first check.

#include "core/NumberCheck.h"
#include "core/PrizeTable.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

const TWinningNumbers Set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

// Lengths 0 to 6; hits, possible wins and misses on every prize.
const std::array<std::string, 16> Entries{
    "", "3", "1", "7", "43", "10", "56", "411",
    "131", "4332", "7237", "12343", "24826", "834131", "924826", "999999",
};
static_assert((Entries.size() & (Entries.size() - 1)) == 0, "cycled with a mask");
// The same entries as card numbers, made once, outside the timed loop.
const std::array<TCardNumber, 16> CardEntries = [] {
    std::array<TCardNumber, 16> numbers;
    for (std::size_t i = 0; i < Entries.size(); ++i)
        numbers[i].Digits = Entries[i];
    return numbers;
}();

// The rule written the obvious way. Kept out of line, as CheckNumber is in
// its library, so that neither gains from inlining into the loop.
[[gnu::noinline]] TCheckResult SimplestCheck(const std::string& entry, TWinningNumbers& numbers)
{
    for (std::size_t i = 0; i < SlotCount; ++i) {
        const auto width = static_cast<std::size_t>(PrizeSlots[i].Width);
        std::string& text = numbers[i];
        if (text.size() != width && !text.empty()) {
            const std::string padded = std::string(width, '0') + text;
            text = padded.substr(padded.size() - width);
        }
    }

    TCheckResult result{};
    result.Marks.fill(smMiss);
    result.AnyMatched = false;
    if (entry.empty())
        return result;

    const std::size_t n = entry.size();
    for (std::size_t i = 0; i < SlotCount; ++i) {
        const auto width = static_cast<std::size_t>(PrizeSlots[i].Width);
        const std::string& text = numbers[i];
        if (n >= width) {
            if (text == entry.substr(n - width)) {
                result.Marks[i] = smHit;
                result.AnyMatched = true;
            }
        } else {
            const std::string last = text.size() > n ? text.substr(text.size() - n) : text;
            if (last == entry) {
                result.Marks[i] = smPossible;
                result.AnyMatched = true;
            }
        }
    }
    return result;
}

void BM_CheckNumber(benchmark::State& state)
{
    TWinningNumbers numbers = Set2004;
    std::size_t next = 0;
    for (auto _ : state) {
        TCheckResult result = CheckNumber(Entries[next++ & (Entries.size() - 1)], numbers);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SimplestCheck(benchmark::State& state)
{
    TWinningNumbers numbers = Set2004;
    std::size_t next = 0;
    for (auto _ : state) {
        TCheckResult result = SimplestCheck(Entries[next++ & (Entries.size() - 1)], numbers);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// The same check on the nine slots as the 2004 table of prize rows.
void BM_CheckPrizeTable2004(benchmark::State& state)
{
    TPrizeTable table = TableOf2004(Set2004);
    std::size_t next = 0;
    for (auto _ : state) {
        TTableCheckResult result = CheckPrizeTable(CardEntries[next++ & (CardEntries.size() - 1)], table);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CheckNumber)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CheckPrizeTable2004)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SimplestCheck)->Unit(benchmark::kNanosecond);

constexpr double RatioGoal = 1.5;  // CheckNumber time over the plain code's
constexpr double RateGoal = 10;    // million checks per second on one core
constexpr double TableRatioGoal = 2;  // CheckPrizeTable on the 2004 table over CheckNumber

}  // namespace

int main(int argc, char** argv)
{
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    const auto check = reporter.Seconds("BM_CheckNumber");
    PrintGoal("CheckNumber over the simplest code", Ratio(check, reporter.Seconds("BM_SimplestCheck")),
              "", TGoal::AtMost, RatioGoal);
    PrintGoal("CheckNumber rate", Ratio(1e-6, check), " M checks/s", TGoal::AtLeast, RateGoal);
    PrintGoal("CheckPrizeTable on the 2004 table over CheckNumber",
              Ratio(reporter.Seconds("BM_CheckPrizeTable2004"), check), "", TGoal::AtMost,
              TableRatioGoal);
    return 0;
}
