// LoadWinningNumbers against reading the file's bytes nine times (one whole
// read per key, the least that nine separate key reads must do), in the same
// run, on a 9-key file and on a 1 MB file whose section comes last. Meeting
// the goal on both shows that the cost grows with the file like one read.

#include "store/HostPath.h"
#include "store/WinningNumberFile.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Section = "[\x8D\x5C\x90\xAC\x97\x76\x91\x66]\r\n";  // 構成要素
const std::string Keys = "First1=834131\r\nFirst2=\r\nSecond=24826\r\nThird1=4332\r\n"
                         "Third2=7237\r\nFifth1=411\r\nFourth1=10\r\nFourth2=43\r\n"
                         "Fourth3=83\r\n";

// Padding of the 1 MB file: sections of key lines, some with CP932 text.
std::string MegabyteFile()
{
    std::string bytes;
    for (int section = 0; bytes.size() < 1'000'000; ++section) {
        bytes += "[Padding" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 20; ++key)
            bytes += "Key" + std::to_string(key) + "=\x93\x96\x82\xB9\x82\xF1 value " +
                     std::to_string(section * 20 + key) + "\r\n";
        bytes += "\r\n";
    }
    return bytes + Section + Keys;
}

struct TBenchFiles {
    fs::path Folder;
    std::string SmallPath;  // CP932 paths, as the program holds them
    std::string LargePath;

    TBenchFiles()
    {
        std::string pattern = (fs::temp_directory_path() / "tavinko-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        Folder = pattern;
        SmallPath = Write("nine.dat", Section + Keys);
        LargePath = Write("large.dat", MegabyteFile());
    }
    ~TBenchFiles() { fs::remove_all(Folder); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Folder / name, std::ios::binary) << bytes;
        const auto path = ToCp932Path(Folder / name);
        if (!path)
            throw std::runtime_error("bench folder has no CP932 form");
        return *path;
    }
};

const TBenchFiles& Files()
{
    static const TBenchFiles files;
    return files;
}

// The baseline: open the file and read it whole into a string.
std::string ReadWholeFile(const char* path)
{
    std::string bytes;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t used = 0;
        while (used < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
            if (got <= 0)
                break;
            used += static_cast<std::size_t>(got);
        }
        bytes.resize(used);
    }
    close(fd);
    return bytes;
}

void LoadNumbers(benchmark::State& state, const std::string& path)
{
    if (LoadWinningNumbers(path)[0] != "834131") {
        state.SkipWithError("the file does not load");
        return;
    }
    for (auto _ : state) {
        TWinningNumbers numbers = LoadWinningNumbers(path);
        benchmark::DoNotOptimize(numbers);
    }
}

void ReadNineTimes(benchmark::State& state, const std::string& path)
{
    // The host name once: the baseline reads, it does not convert.
    const std::string host = ToHostPath(path)->string();
    for (auto _ : state) {
        for (int key = 0; key < 9; ++key) {
            std::string bytes = ReadWholeFile(host.c_str());
            benchmark::DoNotOptimize(bytes);
        }
    }
}

void BM_LoadWinningNumbers_Small(benchmark::State& state) { LoadNumbers(state, Files().SmallPath); }
void BM_ReadNineTimes_Small(benchmark::State& state) { ReadNineTimes(state, Files().SmallPath); }
void BM_LoadWinningNumbers_Large(benchmark::State& state) { LoadNumbers(state, Files().LargePath); }
void BM_ReadNineTimes_Large(benchmark::State& state) { ReadNineTimes(state, Files().LargePath); }

BENCHMARK(BM_LoadWinningNumbers_Small)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNineTimes_Small)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWinningNumbers_Large)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNineTimes_Large)->Unit(benchmark::kMicrosecond);

constexpr double RatioGoal = 3.0;  // LoadWinningNumbers over nine whole reads

void PrintLoadGoal(const TGoalReporter& reporter, const std::string& label, const std::string& suffix)
{
    PrintGoal("LoadWinningNumbers over nine reads, " + label,
              Ratio(reporter.Seconds("BM_LoadWinningNumbers_" + suffix),
                    reporter.Seconds("BM_ReadNineTimes_" + suffix)),
              "", TGoal::AtMost, RatioGoal);
}

}  // namespace

int main(int argc, char** argv)
{
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    PrintLoadGoal(reporter, "9-key file", "Small");
    PrintLoadGoal(reporter, "1 MB file", "Large");
    return 0;
}
