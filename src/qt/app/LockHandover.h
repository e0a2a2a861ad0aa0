// SPDX-License-Identifier: MIT
#pragma once

// The idle watcher's word that a locker takes over (SIGUSR1; see idle/SaverLauncher.h): from then
// on the saver lets the keyboard and the pointer go, for the locker to take, and no input ends it
// any more; it keeps the screen covered until the watcher ends it (SIGTERM) once the lock is up.
// So no key pressed while the locker starts shows the desktop.
//
// The watcher starts the saver with the signal blocked: catching it here also unblocks it, so a
// word sent before the saver was ready arrives now instead of being lost or killing it.

namespace fish {

class LockHandover {
public:
    // Catches the signal for the life of the object (one object at a time).
    LockHandover();
    ~LockHandover();
    LockHandover(const LockHandover&) = delete;
    LockHandover& operator=(const LockHandover&) = delete;

    // Whether the word has come (now or before).
    bool Received() const;
};

}
