// SPDX-License-Identifier: MIT
#pragma once

// The idle watcher's one loop: it waits in poll() on the idle source, the buses, the locker and
// its signals; it starts the saver when its IdleWatch says so, and locks when its LockWatch says
// so. Nothing in it wakes on a clock of its own; only a source that must look again at a moment
// (X11) and a lock under way set one.

#include "idle/IdleSource.h"
#include "idle/Inhibitor.h"
#include "idle/LockWatch.h"
#include "idle/Locker.h"
#include "idle/Logind.h"
#include "idle/SaverLauncher.h"

#include <vector>

namespace fish::idle {

struct WatcherParts {
    IdleWatch& watch;
    SaverLauncher& launcher;
    std::vector<Waitable*> waitables;   // the idle source, the buses, the lock command
    std::vector<Inhibitor*> inhibitors; // what may hold the saver off
    int signalFd = -1;                  // SIGCHLD, SIGTERM, SIGINT, SIGHUP
    LockWatch* lock = nullptr;          // with a locker when locking is on
    Locker* locker = nullptr;
    Logind* logind = nullptr; // for the sleep inhibitor, when logind is there
};

// Runs until a stop signal (exit code 0) or the loss of the session (1). The saver it started
// ends with it; a locker it started does not.
int RunWatcher(WatcherParts parts);

}
