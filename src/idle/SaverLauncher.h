// SPDX-License-Identifier: MIT
#pragma once

// Starts the saver ("fishsaver /s") as a child of the watcher, notes when it ends, and ends it.
//
// The program is started by its path with its arguments as a vector, never through a shell, with
// the watcher's environment (so the saver picks X11 or Wayland from it as when a user starts it),
// standard input from /dev/null and the signal handlers a new program expects. The watcher learns
// of its end through SIGCHLD (a signalfd) and collects it with Reap().
//
// The saver is the watcher's: it ends with the watcher. The watcher ends it on its own orderly
// end, and the system sends it SIGTERM when the watcher dies any other way (the parent-death
// signal). Before a lock the watcher hands it over (kHandOverSignal): it lets the keyboard and
// the pointer go for the locker and stays until ended. It starts with that signal blocked, so one
// sent before the saver is ready to take it waits rather than killing it.

#include "core/report/Result.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>

namespace fish::idle {

inline constexpr int kHandOverSignal = SIGUSR1;

class SaverLauncher {
public:
    explicit SaverLauncher(std::string program)
        : program_(std::move(program))
    {}

    const std::string& Program() const { return program_; }
    bool Runs() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    Result<void> Start();
    // After SIGCHLD: true when the saver has ended (and was collected).
    bool Reap();

    void HandOver();
    // Asks the saver to end (SIGTERM); Reap() tells when it has.
    void End();
    // Ends the saver and waits up to `limit` for it, for the watcher's own end.
    void EndAndWait(std::chrono::milliseconds limit);

private:
    std::string program_;
    pid_t pid_ = -1;
};

}
