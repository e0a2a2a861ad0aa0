/*
 * Probes for a running copy and answers such probes, both over the path from
 * SingleInstanceSocketPath. The connection itself is the request: the listener raises its window
 * without reading the line sent. Probe before making a listener, because the listener removes
 * whatever holds the name when its first listen fails.
 */
#include "shell/app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace fish {

QString SingleInstanceSocketPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/fishsaver-%1.socket").arg(getuid());
}

bool FindRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstanceSocketPath());
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise\n");
    // No event loop runs here, so the wait is what pushes the buffered line out.
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

SingleInstanceListener::SingleInstanceListener(std::function<void()> raise, QObject* parent)
    : QObject(parent)
    , server_(new QLocalServer(this))
    , raise_(std::move(raise))
{
    // Must come before listen, which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = SingleInstanceSocketPath();
    if (!server_->listen(path)) {
        // Nobody answered the probe, so whatever holds the name is left over from a killed copy.
        QLocalServer::removeServer(path);
        server_->listen(path);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (raise_)
                raise_();
        }
    });
}

bool SingleInstanceListener::IsListening() const
{
    return server_->isListening();
}

}
