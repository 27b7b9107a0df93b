// The main window on the offscreen platform, against a bare Qt window with
// the same controls built in the same run:
// - creating and first showing TForm1 (start-up load included) over the bare window;
// - the peak memory of a process that shows one or the other, each measured
//   in a child forked before any Qt state exists;
// - the same from a file of a table of 8 rows of 6 numbers, over the 2004 file;
// - the latency of a keystroke that completes an auto-check: the key event
//   through CheckNumber, the colours and the window's repaint of what changed.

#include "Application.h"
#include "HostPath.h"
#include "IniFile.h"
#include "QuietDesktop.h"
#include "Settings.h"
#include "PrizeTable.h"
#include "Unit1.h"
#include "WinningNumberFile.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The same controls as the main window, with nothing of the program behind them.
std::unique_ptr<QMainWindow> BuildBareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* client = new QWidget(window.get());
    client->setFixedSize(341, 177);
    window->setCentralWidget(client);
    new QWidget(client);  // the bevel
    for (int i = 0; i < 3; ++i)
        new QLabel(QStringLiteral("下１桁～６桁:"), client);
    new QLineEdit(client);
    for (int digit = 0; digit < 10; ++digit)
        new QPushButton(QString(QChar(u'０' + digit)), client);
    new QPushButton(QStringLiteral("確認"), client);
    auto* group = new QGroupBox(QStringLiteral("当せん番号 （Ａ組Ｂ組共通）"), client);
    for (int i = 0; i < 5; ++i)
        new QLabel(QStringLiteral("１等(\u3000 ６桁):"), group);
    for (int i = 0; i < 9; ++i)
        new QLineEdit(QStringLiteral("834131"), group);

    QMenuBar* bar = window->menuBar();
    auto* autoGroup = new QActionGroup(window.get());
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QIcon(QStringLiteral(":/icons/open.png")), QStringLiteral("構成をファイルから開く(&O)..."));
    file->addAction(QIcon(QStringLiteral(":/icons/save.png")), QStringLiteral("この構成をファイルに保存(&S)..."));
    file->addSeparator();
    file->addAction(QIcon(QStringLiteral(":/icons/exit.png")), QStringLiteral("アプリケーションの終了(&X)"));
    QMenu* automatic = bar->addMenu(QStringLiteral("自動確認(&A)"));
    for (int i = 0; i < 7; ++i) {
        QAction* item = automatic->addAction(QStringLiteral("下１桁目で自動確認(&1)"));
        item->setCheckable(true);
        autoGroup->addAction(item);
    }
    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("使い方(&H)..."));
    help->addAction(QStringLiteral("説明ファイル(&R)..."));
    help->addSeparator();
    help->addAction(QStringLiteral("バージョン情報(&V)..."));
    for (int i = 0; i < 2; ++i) {
        auto* dialog = new QFileDialog(window.get());
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    }
    return window;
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
    static const TProgramFolder folder(2);
    TQuietDesktop desktop;
    TForm1 form(desktop, folder.Folders);
    ShowFirstTime(form);
    form.Edit->setFocus();
    TPaintCounter counter;
    form.Edit5_2()->installEventFilter(&counter);
    KeystrokeSeconds.clear();
    for (auto _ : state) {
        // The first digit replaces the checked entry; the second completes the
        // next check, and the event loop repaints what the check changed.
        SendKey(*form.Edit, Qt::Key_4, QStringLiteral("4"));
        QCoreApplication::processEvents();
        const int paints = counter.Paints;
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
    }
}

// The largest table the window takes: 8 rows of 6 numbers of 6 digits.
TPrizeTable LargestTable()
{
    TPrizeTable table;
    for (std::size_t row = 1; row <= MaxPrizeRows; ++row)
        table.push_back({DefaultPrizeName(row), MaxPrizeDigits, std::vector<std::string>(MaxRowNumbers, "123456"), {}});
    return table;
}

// As BM_CreateShowMainWindow, from a file of the largest table.
void BM_CreateShowLargestTable(benchmark::State& state)
{
    static const TProgramFolder folder(0, LargestTable());
    TQuietDesktop desktop;
    for (auto _ : state) {
        auto window = std::make_unique<TForm1>(desktop, folder.Folders);
        ShowFirstTime(*window);
        state.PauseTiming();
        if (window->SlotFields().size() != MaxPrizeRows * MaxRowNumbers)
            state.SkipWithError("the table was not shown");
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CreateShowBareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateShowMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateShowLargestTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeCompletingAutoCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Peak resident memory in kB of a child that shows one window and exits.
long PeakMemoryKb(bool mainWindow)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int argc = 1;
        char name[] = "tavinko_window_bench";
        char* argv[] = {name, nullptr};
        TTavinkoApplication application(argc, argv);
        TQuietDesktop desktop;
        auto window = mainWindow ? BuildForm(desktop, StartFolder().Folders) : BuildBareWindow();
        ShowFirstTime(*window);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long peak = usage.ru_maxrss;
        const bool written = write(pipeEnds[1], &peak, sizeof peak) == sizeof peak;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    long peak = -1;
    if (child < 0 || read(pipeEnds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before the application exists, so that the children start from nothing of Qt.
    const long formKb = PeakMemoryKb(true);
    const long bareKb = PeakMemoryKb(false);

    TTavinkoApplication application(argc, argv);
    TGoalReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("peak memory: main window %ld kB, bare window %ld kB\n", formKb, bareKb);
    PrintGoal("create and first show, main window over bare window",
              Ratio(reporter.Seconds("BM_CreateShowMainWindow"), reporter.Seconds("BM_CreateShowBareWindow")),
              "", TGoal::AtMost, 1.3);
    PrintGoal("create and first show with a table of 8 rows x 6 numbers, over the 2004 table",
              Ratio(reporter.Seconds("BM_CreateShowLargestTable"), reporter.Seconds("BM_CreateShowMainWindow")), "",
              TGoal::Below, 1.3);
    const auto kb = [](long value) { return value > 0 ? std::optional<double>(value) : std::nullopt; };
    PrintGoal("peak memory, main window over bare window", Ratio(kb(formKb), kb(bareKb)), "",
              TGoal::AtMost, 1.25);
    const auto median = Median(KeystrokeSeconds);
    PrintGoal("median keystroke completing an auto-check", Ratio(median, 1e-3), " ms", TGoal::Below, 1.0);
    return 0;
}
