// Pasting many numbers into the record window of the main window: each is
// checked against the 2004 numbers and recorded, the main window shows the
// last one, and the record window every line and the summary.
// Ten thousand must take under a second, and ten times as many numbers about
// ten times as long (the ratio of 10,000 to 1,000 in the same run).

#include "BenchGoals.h"
#include "qt/QuietDesktop.h"
#include "qt/RecordWindow.h"
#include "qt/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// `count` numbers of 1 to 6 digits, one a line, the same in every run.
QString PastedText(int count)
{
    QString text;
    unsigned value = 12345;
    for (int i = 0; i < count; ++i) {
        value = value * 1103515245u + 12345u;
        const int digits = 1 + static_cast<int>((value >> 8) % 6);
        text += QString::number((value >> 4) % 1000000).rightJustified(6, u'0').right(digits) + u'\n';
    }
    return text;
}

void PasteNumbers(benchmark::State& state, int count)
{
    TQuietDesktop desktop;
    QTemporaryDir folder;  // the first start makes the 2004 file in it
    TForm1 form(desktop, {folder.path(), {}});
    form.show();
    form.mmmRecord->trigger();
    TRecordWindow& window = *form.RecordWindow;
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(PastedText(count));
    for (auto _ : state) {
        window.BtnPaste->click();
        QCoreApplication::processEvents();  // the windows paint what changed
        state.PauseTiming();
        if (window.RecordList->model()->rowCount() != count)
            throw std::runtime_error("not every pasted number was recorded");
        form.Record.Clear();
        window.ShowNewChecks();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Paste1000Numbers(benchmark::State& state) { PasteNumbers(state, 1000); }
void BM_Paste10000Numbers(benchmark::State& state) { PasteNumbers(state, 10000); }

} // namespace

BENCHMARK(BM_Paste1000Numbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste10000Numbers)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    const auto thousand = reporter.Seconds("BM_Paste1000Numbers");
    const auto tenThousand = reporter.Seconds("BM_Paste10000Numbers");
    PrintGoal("paste of 10,000 numbers into the record", tenThousand, " s", TGoal::Below, 1.0);
    // Linear: ten times the numbers, about ten times the time.
    PrintGoal("paste of 10,000 numbers over 1,000", Ratio(tenThousand, thousand), "", TGoal::AtMost, 13.0);
    return 0;
}
