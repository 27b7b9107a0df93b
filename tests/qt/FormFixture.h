#pragma once
// A fresh program folder for one test and the real main window started
// from it, with the recording desktop.

#include "RecordingDesktop.h"
#include "qt/Unit1.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class TProgramFolder {
public:
    TProgramFolder();

    // The folders the window is given: this one as the program folder, and a
    // user data folder inside it that is made only when the window needs it.
    TForm1Folders Folders() const;
    // The CP932 path of a file in the folder, as the program holds paths.
    std::string Cp932(const QString& name) const;
    QString Host(const QString& name) const;

    void Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

    // A settings file holding only "File", set to the named file in this folder.
    QByteArray FileSetting(const QString& name) const;

private:
    QTemporaryDir Dir;
};

// CP932 bytes of a text, for file contents.
QByteArray Cp932Bytes(const QString& text);

// A settings file and a winning-number file with the given lines (CR LF at
// their ends) under their sections.
QByteArray SettingsFile(const QString& lines);
QByteArray NumberFile(const QString& lines);

// The name of the file that the first start creates, the texts it holds and
// its bytes.
extern const QString File2004;
extern const QStringList Texts2004;
QByteArray File2004Bytes();

// The nine slot fields' texts, in slot order.
QStringList Texts(const TForm1& form);

// Creates the window (it holds everything a run starts with); the
// start-up (and any notice) has run when this returns.
std::unique_ptr<TForm1> CreateForm(TDesktop& desktop, const TForm1Folders& folders);
std::unique_ptr<TForm1> CreateForm(TDesktop& desktop, const TProgramFolder& folder);

// A program folder that has been started once: the 2004 file and the
// settings exist, so no notice comes up.
struct TStartedFolder {
    TProgramFolder Folder;
    TStartedFolder();
    QByteArray Settings() const { return Folder.Read(QStringLiteral("tavinko.ini")); }
};

// CreateForm, then shows and activates the window, so that focus, shortcuts
// and clicks behave.
std::unique_ptr<TForm1> ShowForm(TDesktop& desktop, const TForm1Folders& folders);
std::unique_ptr<TForm1> ShowForm(TDesktop& desktop, const TProgramFolder& folder);

// Calls `answer` once a modal T is up, from inside that modal's own loop.
template <typename T>
void AnswerWhenUp(QObject& context, std::function<void(T&)> answer)
{
    auto* poll = new QTimer(&context);
    QObject::connect(poll, &QTimer::timeout, &context, [poll, answer] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(*modal);
        }
    });
    poll->start(10);
}
