// The program entry: the application, the main window, the message loop.

#include "app/CommandLine.h"
#include "qt/Application.h"
#include "qt/Desktop.h"
#include "app/HostSeam.h"
#include "app/StartArguments.h"
#include "qt/SingleInstance.h"
#include "qt/Unit1.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    // The commands run without a window, so without a display too.
    const std::vector<std::filesystem::path> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = RunCommandLine(arguments, stdout, stderr))
        return *status;
    TTavinkoApplication application(argc, argv);
    std::vector<std::filesystem::path> files;
    for (const QString& file : QCoreApplication::arguments().mid(1))
        files.emplace_back(QFile::encodeName(file).toStdString());
    // A program already running takes the files, and this start ends.
    const QString instance = InstanceSocketPath();
    const std::string handed = HandedFilesMessage(files, std::filesystem::current_path());
    if (HandToRunningInstance(instance, QByteArray::fromStdString(handed)))
        return 0;
    TSystemDesktop desktop;
    application.SetDesktop(&desktop);
    try {
        // The user's data folder serves when the program folder cannot, as
        // for a program installed into a system folder; with no home for it
        // there is none.
        const bool hasHome = HasUserDataFolder(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"));
        TForm1Folders folders{
            QCoreApplication::applicationDirPath(),
            hasHome ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : QString(),
            hasHome ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : QString()};
        auto form = std::make_unique<TForm1>(desktop, std::move(folders));
        TInstanceServer server([&form](const QByteArray& message) {
            if (const auto files = FilesOfHandedMessage(std::string_view(message.constData(), message.size())))
                form->TakeHandedFiles(*files);
        });
        server.Listen(instance);
        form->show();
        // Files given to the program ("Open with タビンコ") are taken at once.
        form->TakeStartFiles(files);
        application.exec();
    } catch (const std::exception& error) {
        ShowException(desktop, QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
