// The main window against a bare Qt window with the same controls, both
// measured in the same run:
// - the start-up of a process, from its start to its window being mapped, and
//   its resident memory then: alternated pairs of fresh processes of the two
//   start-up probes beside this benchmark (tavinko_startup_probe starts the
//   program's window, tavinko_bare_probe the bare one);
// - creating and first showing TForm1 (start-up load included) in this process;
// - the same from a file of a table of 8 rows of 6 numbers, over the 2004 file;
// - the latency of a keystroke that completes an auto-check: the key event
//   through CheckNumber, the colours and the window's repaint of what changed.

#include "qt/Application.h"
#include "BareWindow.h"
#include "ExposeProbe.h"
#include "store/HostPath.h"
#include "store/IniFile.h"
#include "qt/QuietDesktop.h"
#include "store/Settings.h"
#include "core/PrizeTable.h"
#include "qt/Unit1.h"
#include "store/WinningNumberFile.h"

#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A program folder after its first start: the 2004 file and the settings,
// so that creating the window reads both and shows no notice.
struct TProgramFolder {
    fs::path Folder;
    TForm1Folders Folders;  // the window's program folder

    explicit TProgramFolder(int autoDigits, const TPrizeTable& table = TableOf2004(Default2004Numbers()))
    {
        std::string pattern = (fs::temp_directory_path() / "tavinko-window-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        Folder = pattern;
        const auto folder = ToCp932Path(Folder);
        if (!folder)
            throw std::runtime_error("bench folder has no CP932 form");
        Folders.Program = QFile::decodeName(Folder.c_str());
        const std::string numbers = *folder + "/numbers.dat";
        const std::string settings = *folder + "/tavinko.ini";
        if (!SavePrizeTable(numbers, table)
            || !WriteIniString("Data", "File", numbers, settings)
            || !WriteIniString("Data", "Auto", std::to_string(autoDigits), settings))
            throw std::runtime_error("cannot write the bench folder");
    }
    ~TProgramFolder() { fs::remove_all(Folder); }
};

const TProgramFolder& StartFolder()
{
    static const TProgramFolder folder(0);
    return folder;
}

std::unique_ptr<QMainWindow> BuildForm(TDesktop& desktop, const TForm1Folders& folders)
{
    return std::make_unique<TForm1>(desktop, folders);
}

// Shows the window and lets it paint, as the first showing does.
void ShowFirstTime(QMainWindow& window)
{
    window.show();
    QCoreApplication::processEvents();
}

void BM_CreateShowBareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = BuildBareWindow();
        ShowFirstTime(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_CreateShowMainWindow(benchmark::State& state)
{
    TQuietDesktop desktop;
    for (auto _ : state) {
        auto window = BuildForm(desktop, StartFolder().Folders);
        ShowFirstTime(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The largest table the window takes: 8 rows of 6 numbers of 6 digits.
TPrizeTable LargestTable()
{
    TPrizeTable table;
    for (std::size_t row = 1; row <= MaxPrizeRows; ++row)
        table.Rows.push_back({DefaultPrizeName(row), MaxPrizeDigits, std::vector<std::string>(MaxRowNumbers, "123456"), {}});
    return table;
}

// As BM_CreateShowMainWindow, from a file of the largest table.
void BM_CreateShowLargestTable(benchmark::State& state)
{
    static const TProgramFolder folder(0, LargestTable());
    TQuietDesktop desktop;
    for (auto _ : state) {
        auto window = BuildForm(desktop, folder.Folders);
        ShowFirstTime(*window);
        state.PauseTiming();
        if (static_cast<TForm1&>(*window).SlotFields().size() != MaxPrizeRows * MaxRowNumbers)
            state.SkipWithError("the table was not shown");
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

std::vector<double> KeystrokeSeconds;

void SendKey(QWidget& widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

// Counts the paints of one field, to make sure the timed part repainted it.
class TPaintCounter final : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

void BM_KeystrokeCompletingAutoCheck(benchmark::State& state)
{
    // Six digits a card, each card another number, so that every check is a
    // new line of the season's record, stored as it is checked.
    static const TProgramFolder folder(6);
    TQuietDesktop desktop;
    TForm1 form(desktop, folder.Folders);
    ShowFirstTime(form);
    form.Edit->setFocus();
    TPaintCounter counter;
    form.Edit5_2()->installEventFilter(&counter);
    KeystrokeSeconds.clear();
    int card = 0;
    for (auto _ : state) {
        // The first five digits replace the checked entry; the sixth
        // completes the next check ("…43" wins ５等), and the event loop
        // repaints what the check changed.
        const QString digits = QString::number(10000 + card++ % 90000).right(4) + u'4';
        for (QChar digit : digits)
            SendKey(*form.Edit, static_cast<Qt::Key>(Qt::Key_0 + digit.digitValue()), QString(digit));
        QCoreApplication::processEvents();
        const int paints = counter.Paints;
        const std::size_t lines = form.Record.Checks().size();
        const auto start = std::chrono::steady_clock::now();
        SendKey(*form.Edit, Qt::Key_3, QStringLiteral("3"));
        QCoreApplication::processEvents();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        KeystrokeSeconds.push_back(took.count());
        if (counter.Paints == paints || FieldMark(*form.Edit5_2()) != smHit) {
            state.SkipWithError("the keystroke did not complete a check and a repaint");
            break;
        }
        if (form.Record.Checks().size() != lines + 1 || form.Record.Checks().back().Key == 0) {
            state.SkipWithError("the check's line was not stored");
            break;
        }
    }
}

BENCHMARK(BM_CreateShowBareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateShowMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateShowLargestTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeCompletingAutoCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct TStart {
    double Seconds;  // from just before the process was started to its window mapped
    double Kb;       // resident memory after the first showing
};

// One fresh process of the probe with these arguments.
std::optional<TStart> StartProbe(const std::string& probe, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), probe);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    const long long start = MonotonicNanoseconds();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, probe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    long long mapped = 0;
    long kb = 0;
    if (std::sscanf(output.c_str(), "%lld %ld", &mapped, &kb) != 2 || mapped <= start || kb <= 0)
        return std::nullopt;
    return TStart{static_cast<double>(mapped - start) * 1e-9, static_cast<double>(kb)};
}

struct TStartFigures {
    std::optional<double> TimeRatio, MemoryRatio;  // medians of the pairs' main window over bare window
    std::optional<double> FormSeconds, BareSeconds, FormKb, BareKb;  // medians
    int Pairs = 0;
};

// Alternated pairs, so that a drift of the machine weighs on both alike.
TStartFigures MeasureStarts(int pairs)
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string formProbe = (folder / "tavinko_startup_probe").string();
    const std::string bareProbe = (folder / "tavinko_bare_probe").string();
    const std::vector<std::string> form{StartFolder().Folder.string()};
    // Once each first, for the file cache.
    StartProbe(formProbe, form);
    StartProbe(bareProbe, {});
    std::vector<double> timeRatios, memoryRatios, formSeconds, bareSeconds, formKb, bareKb;
    for (int pair = 0; pair < pairs; ++pair) {
        std::optional<TStart> main, plain;
        if (pair % 2 == 0) {
            main = StartProbe(formProbe, form);
            plain = StartProbe(bareProbe, {});
        } else {
            plain = StartProbe(bareProbe, {});
            main = StartProbe(formProbe, form);
        }
        if (!main || !plain)
            continue;
        timeRatios.push_back(main->Seconds / plain->Seconds);
        memoryRatios.push_back(main->Kb / plain->Kb);
        formSeconds.push_back(main->Seconds);
        bareSeconds.push_back(plain->Seconds);
        formKb.push_back(main->Kb);
        bareKb.push_back(plain->Kb);
    }
    return {Median(timeRatios), Median(memoryRatios), Median(formSeconds), Median(bareSeconds),
            Median(formKb), Median(bareKb), static_cast<int>(timeRatios.size())};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    constexpr int StartPairs = 31;
    const TStartFigures starts = MeasureStarts(StartPairs);

    TTavinkoApplication application(argc, argv);
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("start-up, %d of %d pairs: main window %.1f ms %.0f kB, bare window %.1f ms %.0f kB (medians)\n",
                starts.Pairs, StartPairs, starts.FormSeconds.value_or(0) * 1e3, starts.FormKb.value_or(0),
                starts.BareSeconds.value_or(0) * 1e3, starts.BareKb.value_or(0));
    // The application layer and what it loads may add no start-up work.
    PrintGoal("start-up to the window mapped, main window over bare window", starts.TimeRatio, "",
              TGoal::AtMost, 1.10);
    PrintGoal("resident memory at start-up, main window over bare window", starts.MemoryRatio, "",
              TGoal::AtMost, 1.05);
    PrintGoal("create and first show, main window over bare window",
              Ratio(reporter.Seconds("BM_CreateShowMainWindow"), reporter.Seconds("BM_CreateShowBareWindow")),
              "", TGoal::AtMost, 1.3);
    PrintGoal("create and first show with a table of 8 rows x 6 numbers, over the 2004 table",
              Ratio(reporter.Seconds("BM_CreateShowLargestTable"), reporter.Seconds("BM_CreateShowMainWindow")), "",
              TGoal::Below, 1.3);
    const auto median = Median(KeystrokeSeconds);
    PrintGoal("median keystroke completing an auto-check", Ratio(median, 1e-3), " ms", TGoal::Below, 1.0);
    return 0;
}
