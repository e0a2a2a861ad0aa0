#pragma once

// Keeps a second copy of the program from starting while one shows its window.
//
// A copy that shows a window of its own (the saver or the settings dialog) listens on a local
// socket that only this user can reach. A new copy first asks that socket: when a copy answers,
// it is asked to raise its window and the new copy ends. A socket left behind by a copy that was
// killed answers nobody and is replaced by the next copy that listens.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace fish {

// The socket's path: in $XDG_RUNTIME_DIR when set, else in the temporary folder, named per user.
QString SingleInstanceSocketPath();

// Asks a running copy to raise its window. True when a copy answered.
bool FindRunningInstance();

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
