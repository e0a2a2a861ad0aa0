// SPDX-License-Identifier: MIT
#pragma once

// The lock command the user named ("Lock command" in the settings file): run without a shell,
// found in PATH, in a session of its own (setsid), so that nothing but the user's unlock ends it:
// neither the watcher's end or crash nor a signal to the watcher's process group.
//
// The locker says it covers the screen in one of two ways: it goes to the background after
// locking (the command ends with 0: "swaylock -f", i3lock), or it closes the descriptor named in
// XSS_SLEEP_LOCK_FD, as xss-lock hands to its locker (xsecurelock does once its window is up).
// A locker that says neither and still runs after the settle time is taken as up. One that cannot
// be started, or ends with an error before, has failed.

#include "idle/IdleSource.h"
#include "idle/Locker.h"

#include <sys/types.h>

namespace fish::idle {

// How long a locker must still run after closing its descriptor for the close to mean "locked".
inline constexpr std::chrono::milliseconds kCloseCheck{100};

class LockCommand final : public Locker, public Waitable {
public:
    explicit LockCommand(std::vector<std::string> words)
        : words_(std::move(words))
    {}
    ~LockCommand() override;

    std::string Name() const override;
    Clock::duration AnswerWait() const override { return kLockerSettle; }
    Result<void> Lock() override;
    std::vector<LockNews> TakeNews() override;
    LockNews Overdue() override;
    void ChildEnded() override;

    // The descriptor the locker closes when it is up; -1 when none is watched.
    int Fd() const override { return readyFd_; }
    std::optional<Clock::time_point> Deadline() const override { return closedCheck_; }
    Result<void> Process(Clock::time_point now) override;

    pid_t Pid() const { return pid_; }

private:
    void StopWatchingReady();

    std::vector<std::string> words_;
    pid_t pid_ = -1;
    int readyFd_ = -1;
    std::optional<Clock::time_point> closedCheck_;
    bool asking_ = false;
    std::vector<LockNews> news_;
};

}
