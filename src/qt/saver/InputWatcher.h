// SPDX-License-Identifier: MIT
#pragma once

// Watches every event of the application for the input that may end the saver and hands it to
// the run's input rule (core/saver/InputRule.h): Qt's key presses, pointer moves in screen
// coordinates and deactivations. It never consumes an event.

#include "core/saver/InputRule.h"

#include <QObject>

namespace fish {

class InputWatcher : public QObject {
    Q_OBJECT
public:
    // rule must outlive the watcher.
    explicit InputWatcher(InputRule& rule, QObject* parent = nullptr);

    // Whether the rule has ended the run.
    bool Done() const { return rule_.Ended(); }
    // From now on no input counts: the run ends some other way (a locker takes over). The run's
    // rule holds (InputRule::Hold); the watcher goes on handing it what comes.
    void Hold() { rule_.Hold(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputRule& rule_;
};

}
