// Renders the main window after a check of the 2004 set into a PNG file, for
// the documentation: scripts/screenshot runs it on the offscreen platform.
// Usage: tavinko_screenshot OUTPUT.png

#include "qt/Application.h"
#include "qt/QuietDesktop.h"
#include "qt/Unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    TTavinkoApplication application(argc, argv);
    TQuietDesktop desktop;
    application.SetDesktop(&desktop);

    // A first start in a fresh program folder: the 2004 set.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary program folder\n");
        return 1;
    }
    TForm1 form(desktop, TForm1Folders{folder.path(), QString()});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.Edit->setFocus();
    QTest::keyClicks(form.Edit, QStringLiteral("834131"));
    form.BtnOk->click();
    QCoreApplication::processEvents();

    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
