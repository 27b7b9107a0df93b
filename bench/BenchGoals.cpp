/*
 * Collects benchmark times while the library runs and turns them into pass or fail lines.
 * RunBenchmarks must finish before Seconds is asked, since ReportRuns fills the maps as results
 * arrive. A failed or filtered-out benchmark leaves no entry, and that absence travels as an empty
 * optional through Ratio to PrintGoal.
 */
#include "BenchGoals.h"

#include <algorithm>
#include <cstdio>

TGoalReporter::TGoalReporter() : ConsoleReporter(OO_None) {}

void TGoalReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports) {
        if (run.error_occurred)
            continue;
        // The adjusted time is per iteration in the run's own unit: 250 ms / 1000 gives 0.25 s.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The bare function name omits suffixes such as "/iterations:3", so lookups need only the
        // registered name.
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median")
                Medians[name] = seconds;
        } else {
            Runs[name].push_back(seconds);
        }
    }
    ConsoleReporter::ReportRuns(reports);
}

std::optional<double> TGoalReporter::Seconds(const std::string& name) const
{
    if (const auto median = Medians.find(name); median != Medians.end())
        return median->second;
    const auto found = Runs.find(name);
    return found == Runs.end() ? std::nullopt : Median(found->second);
}

std::optional<double> Median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    // Four values give index 2, so {4, 1, 3, 2} yields 3.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::optional<double> Ratio(std::optional<double> a, std::optional<double> b)
{
    // Callers also convert units here: 1e-6 over 5e-8 s is 20 million per second.
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

void PrintGoal(std::string_view name, std::optional<double> figure, std::string_view unit,
               TGoal kind, double goal)
{
    const char* sign = kind == TGoal::AtMost ? "<=" : kind == TGoal::Below ? "<" : ">=";
    // A string_view need not end in a null, so printf gets explicit lengths.
    const int nameLength = static_cast<int>(name.size());
    const int unitLength = static_cast<int>(unit.size());
    if (!figure) {
        std::printf("GOAL %.*s: not measured (goal %s %g%.*s)\n", nameLength, name.data(), sign,
                    goal, unitLength, unit.data());
        return;
    }
    // The unrounded figure is compared: 1.004 prints as 1 yet misses "<= 1".
    const bool met = kind == TGoal::AtMost ? *figure <= goal
                   : kind == TGoal::Below  ? *figure < goal
                                           : *figure >= goal;
    std::printf("GOAL %.*s: %.3g%.*s (goal %s %g%.*s) %s\n", nameLength, name.data(), *figure,
                unitLength, unit.data(), sign, goal, unitLength, unit.data(),
                met ? "met" : "missed");
}

bool RunBenchmarks(int& argc, char** argv, TGoalReporter& reporter)
{
    // Initialize removes the flags it knows from argv; leftovers stop the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    return true;
}
