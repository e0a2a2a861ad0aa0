// SPDX-License-Identifier: MIT
#pragma once

// What locks the session for the watcher: a lock command the user names, or logind's Lock for
// the watcher's own session. Either is asked once per lock and tells what came of it as news,
// which the watcher takes after each wait; an answer that does not come within AnswerWait() is
// settled by Overdue().

#include "core/report/Result.h"
#include "idle/LockWatch.h"

#include <string>
#include <vector>

namespace fish::idle {

struct LockNews {
    enum class Kind {
        Up,          // the lock asked for is up
        Failed,      // it did not come; text says why
        Unconfirmed, // it was asked for, but nothing said it came
        Ended,       // the lock that was up has ended (the user unlocked)
        Seen,        // the session was locked by other means
        Unseen, // the lock is up, but its end will not be seen (the locker went to the background)
    };
    Kind kind;
    std::string text;
};

class Locker {
public:
    virtual ~Locker() = default;

    // For messages: "the lock command swaylock -f", "logind (session 3)".
    virtual std::string Name() const = 0;
    virtual Clock::duration AnswerWait() const = 0;
    // Asks for the lock; fails when it cannot even be asked (the command cannot start).
    virtual Result<void> Lock() = 0;
    // The news since the last call, oldest first.
    virtual std::vector<LockNews> TakeNews() = 0;
    // No answer within AnswerWait(): what that means for this locker.
    virtual LockNews Overdue() = 0;
    // A child process ended (SIGCHLD): a lock command collects its own.
    virtual void ChildEnded() {}
};

}
