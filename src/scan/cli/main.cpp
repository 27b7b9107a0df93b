// tavinko-scan: see ScanCommand.h.
#include "scan/cli/ScanCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Images are decoded without a display; each worker runs one Tesseract,
    // whose own threads would only fight the workers for the cores.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("OMP_THREAD_LIMIT", "1", 1);
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return RunScanCommand(arguments, stdout, stderr);
}
