#include "qt/SingleInstance.h"

#include "app/StartArguments.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

#include <memory>

namespace {

// A running program answers at once; a wait this long only spares a start
// from hanging on a program that accepts and never reads.
constexpr int HandOverMilliseconds = 5000;

QString UserName()
{
    const QByteArray user = qgetenv("USER");
    return user.isEmpty() ? QString::number(getuid()) : QString::number(getuid()) + '-' + QString::fromLocal8Bit(user);
}

} // namespace

QString InstanceSocketPath()
{
    const std::string name = InstanceName(UserName().toStdString());
    // The runtime folder is the user's own (mode 0700); the temporary
    // folder is shared, so there the user's id is in the name.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()
                               ? QString::fromLocal8Bit(runtime)
                               : QDir::tempPath();
    return QDir(folder).filePath(QString::fromStdString(name));
}

bool HandToRunningInstance(const QString& socketPath, const QByteArray& message)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(HandOverMilliseconds))
        return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(HandOverMilliseconds) && socket.bytesToWrite() > 0)
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(HandOverMilliseconds);
    return true;
}

TInstanceServer::TInstanceServer(std::function<void(const QByteArray&)> received, QObject* parent)
    : QObject(parent), Received(std::move(received)), Server(new QLocalServer(this))
{
    // Only this user may hand files to the window.
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server, &QLocalServer::newConnection, this, [this] { TakeConnection(); });
}

bool TInstanceServer::Listen(const QString& socketPath)
{
    // Qt puts a socket with access options in place by a rename, which
    // would take the path from a program that listens there: ask first.
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(HandOverMilliseconds)) {
        probe.abort();
        return false;
    }
    // What is left is a socket file that no program answers, as a crash leaves it.
    QLocalServer::removeServer(socketPath);
    return Server->listen(socketPath);
}

void TInstanceServer::TakeConnection()
{
    while (QLocalSocket* socket = Server->nextPendingConnection()) {
        // The whole message is there once the sender has closed its end.
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, message] { message->append(socket->readAll()); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, message] {
            message->append(socket->readAll());
            socket->deleteLater();
            Received(*message);
        });
        if (socket->state() != QLocalSocket::ConnectedState) {
            message->append(socket->readAll());
            socket->deleteLater();
            Received(*message);
        }
    }
}
