// SPDX-License-Identifier: MIT
#pragma once

// Watches every event of the application for the input that ends the saver (the rule is the
// core's, core/saver/InputRule.h): Qt's key presses, pointer moves in screen coordinates and
// deactivations go to it. It never consumes an event, and once it has seen such input it stays
// done.

#include <QObject>
#include <QPoint>

namespace fish {

class InputWatcher : public QObject {
    Q_OBJECT
public:
    // startPos is the pointer position in screen coordinates when the saver was shown.
    explicit InputWatcher(QPoint startPos, QObject* parent = nullptr);

    bool Done() const { return done_; }
    void SetDone() { done_ = true; }
    // From now on no input counts: the run ends some other way (a locker takes over).
    void Hold() { held_ = true; }
    QPoint StartPos() const { return startPos_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint startPos_;
    bool done_ = false;
    bool held_ = false;
};

}
