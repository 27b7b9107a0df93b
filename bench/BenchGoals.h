#pragma once
// What every benchmark of ours ends with: one line per goal, with the figure
// measured in this run, the goal, and whether it was met.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Prints as usual (plain text: the output usually goes to a log) and keeps
// each benchmark's time per iteration.
class TGoalReporter final : public benchmark::ConsoleReporter {
public:
    TGoalReporter();
    void ReportRuns(const std::vector<Run>& reports) override;

    // Seconds per iteration: the median aggregate when repetitions give one,
    // else the median of the runs; none when the benchmark did not run.
    std::optional<double> Seconds(const std::string& name) const;

private:
    std::map<std::string, double> Medians;
    std::map<std::string, std::vector<double>> Runs;
};

// The middle value (the upper one of an even count); none for no values.
std::optional<double> Median(std::vector<double> values);

// a / b, when both were measured.
std::optional<double> Ratio(std::optional<double> a, std::optional<double> b);

enum class TGoal { AtMost, Below, AtLeast };

// "GOAL <name>: <figure><unit> (goal <= <goal><unit>) met|missed", or
// "not measured" when there is no figure.
void PrintGoal(std::string_view name, std::optional<double> figure, std::string_view unit,
               TGoal kind, double goal);

// Runs the benchmarks named on the command line (all by default) into `reporter`.
// False: the command line was not understood.
bool RunBenchmarks(int& argc, char** argv, TGoalReporter& reporter);
