// SPDX-License-Identifier: MIT
#pragma once

// Keeps a second copy of the program from starting while one shows its window.
//
// A copy that is to show a window of its own (the saver or the settings dialog) first takes a
// lock that it holds for the rest of its life (flock on a file beside the socket, which the
// system lets go when the process ends, however it ends). Only one copy can hold it, however
// many start at the same moment; the others ask the holder to raise its window and end.
// The holder then listens on a local socket that only this user can reach. Since only the
// lock's holder ever listens, a socket found there by the holder was left by a copy that died,
// and the holder may replace it. The preview takes no lock and only asks.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace fish {

// The socket's path: in $XDG_RUNTIME_DIR when set, else in the temporary folder, named per user.
QString SingleInstanceSocketPath();

// Asks a running copy to raise its window. True when a copy answered.
bool FindRunningInstance();

// The lock that makes this copy the one that shows a window.
class InstanceClaim {
public:
    enum class State {
        Held,        // this copy holds it
        HeldByOther, // another copy holds it: that copy is (or is about to be) showing a window
        Unavailable, // no lock could be made here (an unwritable folder): copies are not kept apart
    };
    // Tries once, without waiting.
    InstanceClaim();
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    State Result() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

// The lock file's path: beside the socket.
QString InstanceLockPath();

// Asks the copy that holds the claim to raise its window, waiting up to `patience` for it to
// start listening (it may have just taken the lock). True when it answered.
bool RaiseRunningInstance(int patienceMs = 3000);

// Answers the probe for as long as it lives, calling raise for every copy that asks.
class SingleInstanceListener : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceListener(std::function<void()> raise, QObject* parent = nullptr);
    bool IsListening() const;

private:
    QLocalServer* server_;
    std::function<void()> raise_;
};

}
