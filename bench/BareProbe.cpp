// One start of the bare window with the main window's controls, in a
// program that links Qt alone: the baseline of the start-up benchmark.

#include "BareWindow.h"
#include "ExposeProbe.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const auto window = BuildBareWindow();
    TExposeProbe probe(*window);
    window->show();
    return application.exec();
}
