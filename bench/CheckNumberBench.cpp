// CheckNumber against the plainest std::string code for the same rule, in the
// same run. Both work on one persistent copy of the 2004 set each: the first
// call normalises it, every later call finds it normalised, as the window's
// fields are after the first check.

#include "NumberCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const TWinningNumbers Set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

// Lengths 0 to 6; hits, possible wins and misses on every prize.
const std::array<std::string, 16> Entries{
    "", "3", "1", "7", "43", "10", "56", "411",
    "131", "4332", "7237", "12343", "24826", "834131", "924826", "999999",
};
static_assert((Entries.size() & (Entries.size() - 1)) == 0, "cycled with a mask");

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

BENCHMARK(BM_CheckNumber)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SimplestCheck)->Unit(benchmark::kNanosecond);

// Prints as usual and keeps each benchmark's time per check in seconds: the
// median aggregate when repetitions give one, else the median of the runs.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the output usually goes to a log.
    GoalReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians_[name] = seconds;
            } else {
                runs_[name].push_back(seconds);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // Seconds per check, or a negative value when the benchmark did not run.
    double SecondsPerCheck(const std::string& name) const
    {
        if (const auto median = medians_.find(name); median != medians_.end())
            return median->second;
        const auto found = runs_.find(name);
        if (found == runs_.end() || found->second.empty())
            return -1;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> runs_;
};

constexpr double RatioGoal = 1.5;      // CheckNumber time over the plain code's
constexpr double RateGoal = 10e6;      // checks per second on one core

void PrintGoals(const GoalReporter& reporter)
{
    const double check = reporter.SecondsPerCheck("BM_CheckNumber");
    const double simplest = reporter.SecondsPerCheck("BM_SimplestCheck");

    if (check > 0 && simplest > 0) {
        const double ratio = check / simplest;
        std::printf("GOAL CheckNumber vs simplest: ratio %.2f (goal <= %.1f) %s\n", ratio,
                    RatioGoal, ratio <= RatioGoal ? "met" : "not met");
    } else {
        std::printf("GOAL CheckNumber vs simplest: not measured (goal <= %.1f)\n", RatioGoal);
    }
    if (check > 0) {
        const double rate = 1.0 / check;
        std::printf("GOAL CheckNumber rate: %.1f M checks/s (goal >= %.0f M/s) %s\n", rate / 1e6,
                    RateGoal / 1e6, rate >= RateGoal ? "met" : "not met");
    } else {
        std::printf("GOAL CheckNumber rate: not measured (goal >= %.0f M/s)\n", RateGoal / 1e6);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    PrintGoals(reporter);
    return 0;
}
