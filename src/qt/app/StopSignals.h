// SPDX-License-Identifier: MIT
#pragma once

// Turns the signals that ask a process to end (SIGTERM from a screen-saver host, SIGINT from a
// terminal, SIGHUP) into something a frame loop can wait on: the loop sleeps between frames in
// WaitFor and wakes at once when one arrives, then ends cleanly.

#include <chrono>

namespace fish {

class StopSignals {
public:
    // Catches the signals for the life of the object (one object at a time).
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Sleeps for up to `timeout`; true as soon as a stop signal has come (now or before).
    bool WaitFor(std::chrono::milliseconds timeout);
    bool Received();

    // Readable as soon as a stop signal has come, for an event loop to watch (a message box's,
    // say); -1 when the signals could not be caught.
    int WakeFd() const { return readFd_; }

private:
    int readFd_ = -1;
    bool received_ = false;
};

}
