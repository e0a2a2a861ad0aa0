// SPDX-License-Identifier: MIT
#pragma once

// A rest that handles Qt's events as they come rather than after it: the saver's dark rest, long
// enough that the input that ends the run must not wait for its end. Qt's own events (a key from
// the X server, a timer, a close) wake it at once; so does a stop signal, and news on the
// descriptors it is given (the connections of windows that may show again).

#include <chrono>
#include <functional>
#include <span>

namespace fish {

class StopSignals;

// Rests until `pause` is over, a stop signal has come (stop may be null), `over` holds (asked
// before the rest and after each wake) or one of `wakeFds` has become readable. True when a stop
// signal ended it.
bool RestOnEvents(std::chrono::milliseconds pause, StopSignals* stop,
                  const std::function<bool()>& over, std::span<const int> wakeFds = {});

}
