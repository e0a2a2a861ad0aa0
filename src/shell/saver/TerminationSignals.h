#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into a call on the Qt thread, so that a saver asked to stop
// by a signal ends the way it ends on a key press: the display mode restored, the window closed.
// The handler only writes one byte into a pipe; everything else happens in the event loop.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace fish {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

    // True once any of the signals arrived.
    bool Received() const { return received_; }

private:
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onSignal_;
    bool received_ = false;
};

}
