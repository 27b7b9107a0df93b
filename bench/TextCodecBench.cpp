// The store's text conversions on input that is mostly characters the other
// side lacks (random bytes, Hangul), at 1 MB and at 10 MB in the same run:
// the time per megabyte must stay about the same (linear cost), and 10 MB must
// convert in well under a second. Also the load of a small UTF-16 table file
// whose one value holds 150,000 Hangul characters.

#include "store/HostPath.h"
#include "store/TextCodec.h"
#include "store/WinningNumberFile.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t Megabyte = 1024 * 1024;

std::string RandomBytes(std::size_t size)
{
    std::mt19937 random(20040101);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// 한 (U+D55C) over and over: three UTF-8 bytes that CP932 has no form for.
std::string HangulUtf8(std::size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + 3 <= size)
        text += "\xED\x95\x9C";
    return text;
}

const std::string& Input(char kind, std::size_t megabytes)
{
    static std::string cache[2][2];
    std::string& slot = cache[kind == 'h'][megabytes == 10];
    if (slot.empty())
        slot = kind == 'h' ? HangulUtf8(megabytes * Megabyte) : RandomBytes(megabytes * Megabyte);
    return slot;
}

void ToCp932(benchmark::State& state, char kind, std::size_t megabytes)
{
    const std::string& input = Input(kind, megabytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8ToCp932Lossy(input));
}

void FromCp932(benchmark::State& state, std::size_t megabytes)
{
    const std::string& input = Input('r', megabytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp932ToUtf8Lossy(input));
}

void BM_Utf8ToCp932Lossy_Random1(benchmark::State& state) { ToCp932(state, 'r', 1); }
void BM_Utf8ToCp932Lossy_Random10(benchmark::State& state) { ToCp932(state, 'r', 10); }
void BM_Utf8ToCp932Lossy_Hangul1(benchmark::State& state) { ToCp932(state, 'h', 1); }
void BM_Utf8ToCp932Lossy_Hangul10(benchmark::State& state) { ToCp932(state, 'h', 10); }
void BM_Cp932ToUtf8Lossy_Random1(benchmark::State& state) { FromCp932(state, 1); }
void BM_Cp932ToUtf8Lossy_Random10(benchmark::State& state) { FromCp932(state, 10); }

BENCHMARK(BM_Utf8ToCp932Lossy_Random1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp932Lossy_Random10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp932Lossy_Hangul1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp932Lossy_Hangul10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp932ToUtf8Lossy_Random1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp932ToUtf8Lossy_Random10)->Unit(benchmark::kMillisecond);

// A UTF-16LE table file: Prize1 with a name of 150,000 Hangul characters.
struct THangulTableFile {
    fs::path Folder;
    std::string Path;

    THangulTableFile()
    {
        std::string pattern = (fs::temp_directory_path() / "tavinko-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        Folder = pattern;
        std::string text = "[Prize1]\r\nDigits=6\r\nCount=1\r\nNumber1=123456\r\nName=";
        for (int i = 0; i < 150'000; ++i)
            text += "\xED\x95\x9C";
        text += "\r\n";
        std::ofstream(Folder / "hangul.dat", std::ios::binary) << "\xFF\xFE" << Wtf8ToUtf16Le(text);
        Path = ToCp932Path(Folder / "hangul.dat").value();
    }
    ~THangulTableFile() { fs::remove_all(Folder); }
};

void BM_LoadPrizeTable_HangulUtf16(benchmark::State& state)
{
    static const THangulTableFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPrizeTable(file.Path));
}
BENCHMARK(BM_LoadPrizeTable_HangulUtf16)->Unit(benchmark::kMillisecond);

constexpr double MillisecondsPerMegabyteGoal = 100.0;  // 10 MB within 1 s
constexpr double LinearityGoal = 2.0;  // per-MB time at 10 MB over that at 1 MB
constexpr double HangulLoadGoal = 0.25;  // seconds for the 300 KB UTF-16 file

void PrintConversionGoals(const TGoalReporter& reporter, const std::string& label,
                          const std::string& name)
{
    const auto large = reporter.Seconds(name + "10");
    const auto small = reporter.Seconds(name + "1");
    PrintGoal(label + ", time per MB at 10 MB",
              large ? std::optional<double>(*large * 1000.0 / 10.0) : std::nullopt, " ms",
              TGoal::Below, MillisecondsPerMegabyteGoal);
    PrintGoal(label + ", per-MB time at 10 MB over at 1 MB",
              Ratio(large ? std::optional<double>(*large / 10.0) : std::nullopt, small), "",
              TGoal::AtMost, LinearityGoal);
}

}  // namespace

int main(int argc, char** argv)
{
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    PrintConversionGoals(reporter, "UTF-8 to CP932 of random bytes", "BM_Utf8ToCp932Lossy_Random");
    PrintConversionGoals(reporter, "UTF-8 to CP932 of Hangul", "BM_Utf8ToCp932Lossy_Hangul");
    PrintConversionGoals(reporter, "CP932 to UTF-8 of random bytes", "BM_Cp932ToUtf8Lossy_Random");
    PrintGoal("load of a 300 KB UTF-16 file of Hangul", reporter.Seconds("BM_LoadPrizeTable_HangulUtf16"),
              " s", TGoal::Below, HangulLoadGoal);
    return 0;
}
