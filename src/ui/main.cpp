// The program entry: the application, the main window, the message loop.

#include "Application.h"
#include "Desktop.h"
#include "Unit1.h"

#include <QStandardPaths>

#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    TTavinkoApplication application(argc, argv);
    TSystemDesktop desktop;
    application.SetDesktop(&desktop);
    try {
        // The user's data folder serves when the program folder cannot, as
        // for a program installed into a system folder.
        TForm1Folders folders{QCoreApplication::applicationDirPath(),
                              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
        auto form = std::make_unique<TForm1>(desktop, std::move(folders));
        form->show();
        application.exec();
    } catch (const std::exception& error) {
        ShowException(desktop, QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
