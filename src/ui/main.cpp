// The program entry: the application, the main window, the message loop.

#include "Application.h"
#include "Desktop.h"
#include "HostPath.h"
#include "Unit1.h"

#include <QFile>

#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    TTavinkoApplication application(argc, argv);
    TSystemDesktop desktop;
    application.SetDesktop(&desktop);
    try {
        const QByteArray hostExe = QFile::encodeName(QCoreApplication::applicationFilePath());
        std::string exePath = ToCp932Path(hostExe.toStdString()).value_or(std::string());
        if (exePath.empty())
            desktop.MessageBox(nullptr,
                               QStringLiteral("プログラムのフォルダの名前を CP932 で表せないため、"
                                              "そこにある設定ファイルと当せん番号構成ファイルを使えません。\r\n"
                                              "2004 年の当せん番号で起動します。設定は保存されません。"),
                               AppTitle, QMessageBox::Warning, QMessageBox::Ok);
        auto form = std::make_unique<TForm1>(desktop, std::move(exePath));
        form->show();
        application.exec();
    } catch (const std::exception& error) {
        ShowException(desktop, QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
