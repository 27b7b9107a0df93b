#pragma once
// One window a user: the first start waits under a per-user local socket
// for the files of later starts; a later start hands its files over and ends.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// The socket's full path: in the user's runtime folder, or the temporary
// folder under a name of the user's own.
QString InstanceSocketPath();

// True when a running program took the message (HandedFilesMessage); false
// when none listens, a socket left by a crashed run included.
bool HandToRunningInstance(const QString& socketPath, const QByteArray& message);

class TInstanceServer final : public QObject {
public:
    explicit TInstanceServer(std::function<void(const QByteArray&)> received, QObject* parent = nullptr);
    // Waits under the path; a socket that no program answers (left by a
    // crash) is taken over. False when it cannot listen: the program runs
    // on, without taking later starts' files.
    bool Listen(const QString& socketPath);

private:
    void TakeConnection();

    std::function<void(const QByteArray&)> Received;
    QLocalServer* Server = nullptr;
};
