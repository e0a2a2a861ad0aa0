// SPDX-License-Identifier: MIT
#pragma once

// When the idle watcher locks the session, and what it then does with the saver and with a
// coming sleep: the rule, apart from logind, the locker and the saver themselves.
//
// With a lock time, a saver that has run that long is followed by a lock; input before then ends
// the saver unlocked (the grace period). Before the lock is asked for, the saver is handed over:
// it lets the keyboard and the pointer go (a locker must take them) and ends only when the
// watcher ends it, so no input shows the desktop between the saver and the locker. The watcher
// ends it once the lock is up; when the lock failed or cannot be confirmed, at the next input.
//
// A lock is up when the locker says so (a lock command that went to the background after
// locking, or closed the descriptor it was given; logind's LockedHint), or a lock command still
// runs after kLockerSettle without saying anything. It has failed when the command could not
// start or ended with an error first, or logind refused. Through logind a lock that no locker
// confirms within kLockedHintWait is unconfirmed: said so, never taken as locked.
//
// With locking on the watcher holds a delay inhibitor for sleep; before a sleep it locks as above
// (at once when a lock it can see is up) and lets the sleep go on when the lock is up, failed or
// unconfirmed; after the wake it takes the inhibitor again.

#include "idle/IdleWatch.h"

#include <optional>

namespace fish::idle {

inline constexpr std::chrono::seconds kLockerSettle{2};
inline constexpr std::chrono::seconds kLockedHintWait{4};
// Between handing the saver over and asking for the lock: the saver lets its grabs go within a
// frame, and a locker that finds them still held may give up.
inline constexpr std::chrono::milliseconds kHandOverPause{250};

// How a lock came out, once it is known.
enum class LockOutcome {
    Up,          // the locker says it covers the screen (or runs past the settle time)
    Failed,      // it could not start, ended with an error, or logind refused
    Unconfirmed, // logind was asked, but nothing said the session locked
};

class LockWatch {
public:
    // No lock time: the watcher never locks (and holds no sleep inhibitor).
    explicit LockWatch(std::optional<Clock::duration> lockAfter)
        : lockAfter_(lockAfter)
    {}

    bool Enabled() const { return lockAfter_.has_value(); }

    void SaverStarted(Clock::time_point now);
    void SaverEnded();
    // Input came (the idle source's news).
    void SessionActive();

    // Whether to hand the running saver over now: a lock is wanted (the saver has run for the
    // lock time, or a sleep is coming) and none is under way or known to be up.
    bool ShouldHandOver(Clock::time_point now) const;
    void HandedOver(Clock::time_point now);
    // Whether to ask for the lock now: it is wanted, and the saver (if one runs) was handed over
    // kHandOverPause ago.
    bool ShouldLock(Clock::time_point now) const;
    // The lock was asked for; its answer is given up on after `wait`.
    void LockAsked(Clock::time_point now, Clock::duration wait);
    bool Asking() const { return asking_; }
    // When an unanswered request is given up on: LockedHint's wait, or the settle time.
    std::optional<Clock::time_point> AnswerDue() const { return answerDue_; }
    void LockAnswered(LockOutcome outcome);
    // The lock the watcher can see has ended (the locker ended, LockedHint went false), or one
    // it did not ask for came (LockedHint went true).
    void LockEnded();
    void LockSeen();
    // The lock that is up cannot be watched (a lock command that went to the background): it
    // counts as up until the next input.
    void LockUnseen() { unseen_ = true; }
    bool Locked() const { return locked_; }

    // Whether the watcher should end the saver it handed over: the lock is up, or it did not
    // come and the user is back.
    bool ShouldEndSaver() const;
    void SaverEndAsked() { endAsked_ = true; }
    bool SaverHandedOver() const { return handedOver_; }
    // No saver start while the session is locked: it would cover the locker.
    bool MayStartSaver() const { return !locked_ && !asking_; }

    // logind's PrepareForSleep(true) and (false).
    void SleepComing();
    void Woke();
    // Whether the sleep inhibitor held now may be let go: the lock before sleep is up or over.
    bool MayReleaseSleep() const;
    void SleepReleased();

    // When something here turns due with no news: the end of the grace period, the end of the
    // pause after the hand-over, the answer given up on.
    std::optional<Clock::time_point> NextCheck() const;

private:
    bool Wanted(Clock::time_point now) const;

    std::optional<Clock::duration> lockAfter_;
    std::optional<Clock::time_point> lockDue_;
    std::optional<Clock::time_point> answerDue_;
    bool saverRuns_ = false;
    bool handedOver_ = false;
    Clock::time_point handedOverAt_{};
    bool inputSinceHandover_ = false;
    bool endAsked_ = false;
    bool asking_ = false;
    bool locked_ = false;
    bool unseen_ = false;
    bool sleepComing_ = false;
    bool sleepAsked_ = false;
};

}
