// A record of 1.5 million checks, as a day of a large office's cards may
// give: select-all and copy, the CSV and the .xlsx exports, and the paste
// that makes it, each against the way it was done before, in the same run:
// the copy through one model index per line and the CSV built whole and
// then converted. The exports' peak memory above the record itself is
// measured in child processes, each on a fresh heap.

#include "BenchGoals.h"
#include "core/CheckRecord.h"
#include "store/CsvFile.h"
#include "store/FileBytes.h"
#include "store/TextCodec.h"
#include "qt/Cp932Text.h"
#include "qt/QuietDesktop.h"
#include "qt/RecordWindow.h"
#include "qt/Unit1.h"
#include "store/XlsxFile.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Lines = 1'500'000;

// `count` numbers of 1 to 6 digits, the same in every run.
std::vector<std::string> Numbers(int count)
{
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    unsigned value = 12345;
    for (int i = 0; i < count; ++i) {
        value = value * 1103515245u + 12345u;
        const int digits = 1 + static_cast<int>((value >> 8) % 6);
        std::string number = std::to_string((value >> 4) % 1000000);
        number.insert(0, 6 - std::min<std::size_t>(6, number.size()), '0');
        numbers.push_back(number.substr(6 - static_cast<std::size_t>(digits)));
    }
    return numbers;
}

const TCheckRecord& LargeRecord()
{
    static const TCheckRecord record = [] {
        TCheckRecord made;
        TPrizeTable table = TableOf2004(Default2004Numbers());
        for (const std::string& number : Numbers(Lines))
            made.Check({number}, table, {2026, 1, 15, 10, 0, 0});
        return made;
    }();
    return record;
}

// The copy as it was: every selected index, sorted, each line's text from the model.
QString CopyByIndexes(QListView& list)
{
    QModelIndexList selected = list.selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& line : selected)
        text += line.data().toString() + u'\n';
    return text;
}

struct TWindowUnderTest {
    TQuietDesktop Desktop;
    TCheckRecord Record = LargeRecord();
    QWidget Main;
    TRecordWindow Window{Desktop, Record, [](std::span<const TCardNumber>, bool) {}, [] {}, &Main};
    TWindowUnderTest()
    {
        Window.ShowNewChecks();
        Window.RecordList->selectAll();
    }
};

TWindowUnderTest& Window()
{
    static TWindowUnderTest window;
    return window;
}

void BM_CopyAllLines(benchmark::State& state)
{
    TWindowUnderTest& w = Window();
    for (auto _ : state) {
        w.Window.CopySelectedLines();
        if (QGuiApplication::clipboard()->text().size() < Lines)
            throw std::runtime_error("the copy is short");
    }
}

void BM_CopyAllLinesByIndexes(benchmark::State& state)
{
    TWindowUnderTest& w = Window();
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyByIndexes(*w.Window.RecordList));
}

const std::filesystem::path& ScratchFolder()
{
    static QTemporaryDir folder;
    static const std::filesystem::path path(folder.path().toStdString());
    return path;
}

TStoreFault CsvInPieces() { return SaveRecordCsv(ScratchFolder() / "pieces.csv", LargeRecord()); }
TStoreFault CsvWhole()
{
    return ReplaceFileBytes(ScratchFolder() / "whole.csv", "\xEF\xBB\xBF" + LargeRecord().CsvText(Cp932ToUtf8Lossy));
}
TStoreFault Xlsx() { return SaveRecordXlsx(ScratchFolder() / "record.xlsx", LargeRecord()); }

void Export(benchmark::State& state, TStoreFault (*save)())
{
    LargeRecord();
    for (auto _ : state)
        if (save() != TStoreFault::None)
            throw std::runtime_error("the export failed");
}

void BM_CsvInPieces(benchmark::State& state) { Export(state, CsvInPieces); }
void BM_CsvWhole(benchmark::State& state) { Export(state, CsvWhole); }
void BM_Xlsx(benchmark::State& state) { Export(state, Xlsx); }

// The paste of 1.5 million numbers into the main window's record window.
void BM_PasteAll(benchmark::State& state)
{
    TQuietDesktop desktop;
    QTemporaryDir folder;
    TForm1 form(desktop, {folder.path(), {}});
    form.show();
    form.mmmRecord->trigger();
    TRecordWindow& window = *form.RecordWindow;
    QString text;
    for (const std::string& number : Numbers(Lines))
        text += QString::fromLatin1(number) + u'\n';
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : state) {
        window.BtnPaste->click();
        state.PauseTiming();
        if (form.Record.Checks().size() != Lines)
            throw std::runtime_error("not every pasted number was recorded");
        form.Record.Clear();
        window.ShowNewChecks();
        state.ResumeTiming();
    }
}

// Resident memory now, in MB.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The peak resident memory (MB) of `save` above the record: in a child
// forked with the record built, whose high-water mark starts at what it
// shares of it.
double ExportPeakMegabytes(TStoreFault (*save)())
{
    LargeRecord();
    const pid_t child = fork();
    if (child == 0) {
        const double before = ResidentMegabytes();
        save();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const double grown = static_cast<double>(after.ru_maxrss) / 1024.0 - before;
        _exit(static_cast<int>(std::clamp(grown, 0.0, 250.0)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

BENCHMARK(BM_CopyAllLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyAllLinesByIndexes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CsvInPieces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteAll)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The memory first, before this process's heap holds the record.
    const double piecesPeak = ExportPeakMegabytes(CsvInPieces);
    const double wholePeak = ExportPeakMegabytes(CsvWhole);
    QApplication app(argc, argv);
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    const auto copy = reporter.Seconds("BM_CopyAllLines");
    const auto csv = reporter.Seconds("BM_CsvInPieces");
    std::printf("CSV of 1.5 M lines: peak %.0f MB above the record, built whole %.0f MB (250: at least)\n", piecesPeak,
                wholePeak);
    PrintGoal("copy of 1.5 M lines over the copy by indexes", Ratio(copy, reporter.Seconds("BM_CopyAllLinesByIndexes")),
              "", TGoal::AtMost, 0.5);
    PrintGoal("CSV of 1.5 M lines over the CSV built whole", Ratio(csv, reporter.Seconds("BM_CsvWhole")), "",
              TGoal::AtMost, 1.0);
    PrintGoal("CSV peak memory over the CSV built whole", Ratio(piecesPeak, wholePeak), "", TGoal::AtMost, 0.5);
    PrintGoal("copy of 1.5 M lines", copy, " s", TGoal::Below, 1.0);
    PrintGoal("CSV of 1.5 M lines", csv, " s", TGoal::Below, 1.0);
    PrintGoal("paste of 1.5 M numbers", reporter.Seconds("BM_PasteAll"), " s", TGoal::Below, 5.0);
    return 0;
}
