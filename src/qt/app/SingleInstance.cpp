// SPDX-License-Identifier: MIT
#include "qt/app/SingleInstance.h"

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fish {

// Settles which copy shows a window through two per-user names, a lock file taken with flock and a
// local socket. A copy that cannot get the lock connects to the socket, and the connection alone
// makes the holder's listener call its callback. Both names are built from the same folder choice,
// so copies meet only when they see the same runtime or temporary folder.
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
    // The listener does not read this text: being connected already counts as the answer, whatever
    // becomes of the write.
    socket.write("raise\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

QString InstanceLockPath()
{
    QString path = SingleInstanceSocketPath();
    // For user 1000, "fishsaver-1000.socket" becomes "fishsaver-1000.lock".
    path.chop(QStringLiteral(".socket").size());
    return path + QStringLiteral(".lock");
}

InstanceClaim::InstanceClaim()
{
    const QByteArray path = InstanceLockPath().toLocal8Bit();
    // O_NOFOLLOW: in a shared temporary folder a link planted there must not lead us elsewhere.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    // Read errno before the close below, which may change it.
    state_ = errno == EWOULDBLOCK ? State::HeldByOther : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

InstanceClaim::~InstanceClaim()
{
    if (fd_ >= 0)
        ::close(fd_); // lets the lock go
}

bool RaiseRunningInstance(int patienceMs)
{
    QElapsedTimer waited;
    waited.start();
    // Probes at least once, even with a patience of 0. The time is checked only between probes,
    // and one probe may itself wait half a second to connect, so the call can run past patienceMs.
    do {
        if (FindRunningInstance())
            return true;
        QThread::msleep(50);
    } while (waited.elapsed() < patienceMs);
    return false;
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
        // Only the holder of the instance claim listens, so whatever holds the name is left over
        // from a copy that died.
        QLocalServer::removeServer(path);
        server_->listen(path);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Takes every connection waiting, and raises once for each.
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
