// SPDX-License-Identifier: MIT
#pragma once

// Starts the saver ("fishsaver /s") as a child of the watcher and notes when it ends.
//
// The program is started by its path with its arguments as a vector, never through a shell, with
// the watcher's environment (so the saver picks X11 or Wayland from it as when a user starts it),
// standard input from /dev/null and the signal mask and handlers a new program expects. The
// watcher learns of its end through SIGCHLD (a signalfd) and collects it with Reap().

#include "core/report/Result.h"

#include <string>
#include <sys/types.h>

namespace fish::idle {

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

private:
    std::string program_;
    pid_t pid_ = -1;
};

}
