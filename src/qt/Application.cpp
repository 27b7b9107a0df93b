/*
 * Sets up the process-wide Qt state (name, locale, translations, fonts, icon) and turns standard
 * exceptions that escape event handlers into an error box. Events pass through notify, which hands
 * a caught message to ShowException and on to the desktop given by SetDesktop, or to a temporary
 * one before that.
 */
#include "qt/Application.h"

#include "qt/Cp932Text.h"
#include "qt/Desktop.h"
#include "app/MainTexts.h"
#include "app/Product.h"
#include "qt/Unit1.h"
#include "qt/Win2kmenu.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>

#include <exception>

QString ExceptionDisplayText(const QString& message)
{
    // The std::string argument selects the other overload, so this does not call itself.
    return QString::fromStdString(ExceptionDisplayText(message.toStdString()));
}

void ShowException(TDesktop& desktop, const QString& message)
{
    desktop.ShowBox(nullptr, ExceptionDisplayText(message), AppTitle, QMessageBox::Critical,
                       QMessageBox::Ok);
}

void InstallFontSubstitutions()
{
    const QStringList gothic{"MS PGothic", "IPAPGothic", "Noto Sans CJK JP"};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), gothic);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), {"MS PMincho", "IPAPMincho"});
    QFont::insertSubstitutions(QStringLiteral("Arial Black"), {"Arial Black", "DejaVu Sans"});
}

TTavinkoApplication::TTavinkoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // No display name: X11 would append it to every caption.
    setApplicationName(AppTitle);
    setApplicationVersion(QString::fromLatin1(ProductVersion.data(), static_cast<qsizetype>(ProductVersion.size())));
    setDesktopFileName(QStringLiteral("jp.example.tavinko.Tavinko"));  // the installed desktop entry
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt keeps only a pointer to an installed translator, so it is a member rather than a local.
    if (QtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&QtTexts);
    // Comes before the font below, whose family is one of the substituted names.
    InstallFontSubstitutions();
    InstallAlwaysUnderlinedMenus(*this);
    // The system's interface font of the layouts: menus, boxes and dialogs.
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setPixelSize(12);
    setFont(font);
    setWindowIcon(MainIcon());
}

bool TTavinkoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // Nothing may unwind through Qt's event loop: shown here, the loop goes on.
        if (Desktop) {
            // The box can run its own event loop, so notify may be entered again before this call
            // returns.
            ShowException(*Desktop, QString::fromLocal8Bit(error.what()));
        } else {
            // A local is enough: its ShowBox returns only once the box is closed.
            TSystemDesktop desktop;
            ShowException(desktop, QString::fromLocal8Bit(error.what()));
        }
        // The handler never finished, so the event is reported as not handled.
        return false;
    }
}
