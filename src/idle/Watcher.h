// SPDX-License-Identifier: MIT
#pragma once

// The idle watcher's one loop: it waits in poll() on the idle source, the session bus and its
// signals, and starts the saver when its IdleWatch says so. Nothing in it wakes on a clock of its
// own; only a source that must look again at a moment (X11) sets one.

#include "idle/IdleSource.h"
#include "idle/Inhibitor.h"
#include "idle/SaverLauncher.h"

#include <vector>

namespace fish::idle {

struct WatcherParts {
    IdleWatch& watch;
    SaverLauncher& launcher;
    std::vector<Waitable*> waitables;   // the idle source, the session bus
    std::vector<Inhibitor*> inhibitors; // what may hold the saver off
    int signalFd = -1;                  // SIGCHLD, SIGTERM, SIGINT, SIGHUP
};

// Runs until a stop signal (exit code 0) or the loss of the session (1).
int RunWatcher(WatcherParts parts);

}
