// SPDX-License-Identifier: MIT
#pragma once

// One idle watcher per session: a lock file in the user's runtime folder, named after the
// session's display (the Wayland socket when there is one, else the X display without its screen
// number), held for the life of the process. The system lets it go however the process ends, so a
// killed watcher never keeps the next one out.

#include "core/report/Result.h"

#include <string>

namespace fish::idle {

// The lock file's name for a session: "fishsaver-idle-wayland-1.lock", "fishsaver-idle-x11-0.lock".
std::string SessionLockName(const std::string& waylandDisplay, const std::string& x11Display);

class SessionLock {
public:
    // True when this process now holds the session's lock; false when another watcher does.
    // Fails when the lock file cannot be made.
    static Result<bool> Take(SessionLock& lock);
    ~SessionLock();

private:
    int fd_ = -1;
};

}
