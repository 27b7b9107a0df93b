// tavinko-scan: see ScanCommand.h.
#include "scan/OneThread.h"
#include "scan/cli/ScanCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    KeepOpenMpToOneThread(argv);
    // The reader shows nothing: an inherited platform (xcb without a display)
    // would only abort it. Each worker runs one Tesseract, whose own threads
    // would only fight the workers for the cores.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The names as the system gave them, bytes that need not be UTF-8.
    const std::vector<std::filesystem::path> arguments(argv + std::min(argc, 1), argv + argc);
    // Qt sees none of them: an image's name is never one of its options.
    int qtArgc = 1;
    // While it starts, the platform looks for a display and a runtime folder,
    // neither of which the reader needs, and says so on stderr where there
    // is none (cron, ssh, a service): those words are not the reader's.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(qtArgc, argv);
    qInstallMessageHandler(previous);
    return RunScanCommand(arguments, stdout, stderr, true);
}
