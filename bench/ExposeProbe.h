#pragma once
// What both start-up probes print: the monotonic clock in nanoseconds when
// the window is first exposed (mapped), then, once that first showing has
// painted, the process's resident memory in kB; then the process exits.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

inline long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

inline long ResidentKb()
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
