// One start of a window, for the start-up benchmark: "form <program folder>"
// starts タビンコ's main window as the program does, "bare" the bare window
// with the same controls. When the window is first exposed (mapped), it
// prints the monotonic clock in nanoseconds, then, once that first showing
// has painted, its resident memory in kB, and exits.

#include "Application.h"
#include "BareWindow.h"
#include "Desktop.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Reports the first expose of the watched window, then the memory once the
// event loop has painted it.
class TExposeProbe final : public QObject {
public:
    explicit TExposeProbe(QWidget& window) : Window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!Reported && event->type() == QEvent::Expose && watched == Window.windowHandle()
            && Window.windowHandle()->isExposed()) {
            Reported = true;
            std::printf("%lld\n", MonotonicNanoseconds());
            QTimer::singleShot(0, this, [] {
                std::printf("%ld\n", ResidentKb());
                std::fflush(stdout);
                _exit(0);  // the tear-down is no part of the start
            });
        }
        return false;
    }

private:
    QWidget& Window;
    bool Reported = false;
};

int RunForm(int argc, char** argv, const char* programFolder)
{
    // As main.cpp does it.
    TTavinkoApplication application(argc, argv);
    TSystemDesktop desktop;
    application.SetDesktop(&desktop);
    TForm1 form(desktop, TForm1Folders{QString::fromLocal8Bit(programFolder), QString()});
    TExposeProbe probe(form);
    form.show();
    return application.exec();
}

int RunBare(int argc, char** argv)
{
    QApplication application(argc, argv);
    const auto window = BuildBareWindow();
    TExposeProbe probe(*window);
    window->show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "form") == 0)
        return RunForm(1, argv, argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return RunBare(1, argv);
    std::fprintf(stderr, "usage: %s form <program folder> | bare\n", argv[0]);
    return 2;
}
