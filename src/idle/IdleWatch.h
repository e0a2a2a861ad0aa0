// SPDX-License-Identifier: MIT
#pragma once

// When the idle watcher starts the saver: the rule, apart from every system it listens to.
//
// An idle source (X11, the Wayland compositor, GNOME's idle monitor) says when the session has
// been without input for the idle time and when input comes again; the inhibitors say whether a
// program holds the saver off; the launcher says when the saver runs. The saver starts once per
// idle period, when the session is idle, nothing holds it off and no saver runs. A saver that
// ends without input (it was killed, or could not start) is not started again before the user
// has been back. An inhibitor that lets go starts the count afresh: a film that ends gives the
// whole idle time before the saver starts, not an instant start.

#include <chrono>
#include <cstdint>
#include <optional>

namespace fish::idle {

using Clock = std::chrono::steady_clock;

class IdleWatch {
public:
    explicit IdleWatch(Clock::duration idleTime)
        : idleTime_(idleTime)
    {}

    Clock::duration IdleTime() const { return idleTime_; }

    // The source's news: the session has been idle for IdleTime() (a new idle period each time it
    // is said), or input came.
    void SessionIdle();
    void SessionActive();
    // Whether any inhibitor holds the saver off now; only a change matters.
    void SetInhibited(bool inhibited, Clock::time_point now);
    void SaverStarted();
    void SaverEnded();

    bool SaverRuns() const { return saverRuns_; }
    // How often input came, for others that care about it (the lock's rule).
    std::uint64_t InputCount() const { return inputCount_; }
    bool ShouldStart(Clock::time_point now) const;
    // When ShouldStart may turn true with no news at all (the idle time after an inhibitor let go).
    std::optional<Clock::time_point> NextCheck() const;

private:
    Clock::duration idleTime_;
    bool idle_ = false;
    std::uint64_t inputCount_ = 0;
    bool inhibited_ = false;
    bool saverRuns_ = false;
    bool startedThisPeriod_ = false;
    std::optional<Clock::time_point> releasedAt_;
};

}
