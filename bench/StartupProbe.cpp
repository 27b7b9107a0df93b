// One start of タビンコ's main window, as the program starts it, for the
// start-up benchmark: "tavinko_startup_probe <program folder>". Its
// baseline is tavinko_bare_probe.

#include "qt/Application.h"
#include "qt/Desktop.h"
#include "ExposeProbe.h"
#include "qt/Unit1.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int qtArgc = 1;
    // As main.cpp does it.
    TTavinkoApplication application(qtArgc, argv);
    TSystemDesktop desktop;
    application.SetDesktop(&desktop);
    TForm1 form(desktop, TForm1Folders{folder, QString()});
    TExposeProbe probe(form);
    form.show();
    return application.exec();
}
