// SPDX-License-Identifier: MIT
#pragma once

// Where the watcher learns that the session is idle: one per kind of session (X11, a Wayland
// compositor's idle protocol, GNOME's idle monitor). A source tells its IdleWatch when the session
// has been idle for the watch's idle time and when input comes again.
//
// The watcher waits in poll() on every source's descriptor; a source that must look again at a
// moment of its own (X11 has no idle event) names that moment as its deadline.

#include "core/report/Result.h"
#include "idle/IdleWatch.h"

#include <optional>
#include <string>

namespace fish::idle {

// Something the watcher's one loop waits on: a connection to a server, with a moment of its own.
class Waitable {
public:
    virtual ~Waitable() = default;

    // The descriptor to wait on, or -1 when it shares another one (the session bus).
    virtual int Fd() const = 0;
    // Called just before the wait: send what is queued.
    virtual Result<void> BeforeWait() { return {}; }
    virtual std::optional<Clock::time_point> Deadline() const { return std::nullopt; }
    // Called after the wait when the descriptor is readable or the deadline has come; fails when
    // the session is gone (the display closed).
    virtual Result<void> Process(Clock::time_point now) = 0;
};

class IdleSource : public Waitable {
public:
    // For the start-up note: "the X11 screen-saver extension" and so on.
    virtual std::string Name() const = 0;
};

}
