#pragma once
// The application object: one QApplication for the whole run, Japanese
// throughout, that shows what escapes an event handler instead of dying.

#include <QApplication>
#include <QString>
#include <QTranslator>

class TDesktop;

// The exception display: the application layer's text for the message,
// caption AppTitle, the error icon, the application's box.
QString ExceptionDisplayText(const QString& message);
void ShowException(TDesktop& desktop, const QString& message);

// The face names of the layouts mapped to the fonts of this system (IPA fonts).
void InstallFontSubstitutions();

class TTavinkoApplication final : public QApplication {
public:
    TTavinkoApplication(int& argc, char** argv);

    // Where escaping exceptions are shown; none until the desktop exists.
    void SetDesktop(TDesktop* desktop) { Desktop = desktop; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator QtTexts;
    TDesktop* Desktop = nullptr;
};
