// SPDX-License-Identifier: MIT
#include "idle/LockWatch.h"

namespace fish::idle {

// Keeps the state of saver, lock and sleep, and answers what is due at a given time; the caller
// does the acting and reports it back. The order for a running saver is ShouldHandOver(),
// HandedOver(), ShouldLock(), LockAsked(), LockAnswered(), ShouldEndSaver(). lockDue_ and the
// sleep flags express the wish for a lock, while asking_ and locked_ hold it back.
void LockWatch::SaverStarted(Clock::time_point now)
{
    saverRuns_ = true;
    handedOver_ = false;
    inputSinceHandover_ = false;
    endAsked_ = false;
    if (lockAfter_)
        lockDue_ = now + *lockAfter_;
}

void LockWatch::SaverEnded()
{
    // Before the lock time this is the grace period: no lock for this saver.
    saverRuns_ = false;
    handedOver_ = false;
    lockDue_.reset();
}

void LockWatch::SessionActive()
{
    if (handedOver_)
        inputSinceHandover_ = true;
    // A lock that cannot be watched may have ended while the user typed.
    if (locked_ && unseen_) {
        locked_ = false;
        unseen_ = false;
    }
}

bool LockWatch::Wanted(Clock::time_point now) const
{
    if (!Enabled() || asking_ || locked_)
        return false;
    // Each sleep gets one request: sleepAsked_ stays set even if the lock fails.
    return (sleepComing_ && !sleepAsked_) || (saverRuns_ && lockDue_ && now >= *lockDue_);
}

bool LockWatch::ShouldHandOver(Clock::time_point now) const
{
    return saverRuns_ && !handedOver_ && Wanted(now);
}

void LockWatch::HandedOver(Clock::time_point now)
{
    handedOver_ = true;
    handedOverAt_ = now;
}

bool LockWatch::ShouldLock(Clock::time_point now) const
{
    if (!Wanted(now))
        return false;
    // With no saver there is nothing to hand over. Otherwise, a hand-over at 10.000 s allows the
    // lock from 10.250 s.
    return !saverRuns_ || (handedOver_ && now >= handedOverAt_ + kHandOverPause);
}

void LockWatch::LockAsked(Clock::time_point now, Clock::duration wait)
{
    asking_ = true;
    answerDue_ = now + wait;
    // One lock per saver run: one that failed is not asked for again before the next.
    lockDue_.reset();
    if (sleepComing_)
        sleepAsked_ = true;
}

void LockWatch::LockAnswered(LockOutcome outcome)
{
    asking_ = false;
    answerDue_.reset();
    locked_ = outcome == LockOutcome::Up;
    unseen_ = false;
}

void LockWatch::LockEnded()
{
    locked_ = false;
    unseen_ = false;
}

void LockWatch::LockSeen()
{
    locked_ = true;
    unseen_ = false;
}

bool LockWatch::ShouldEndSaver() const
{
    // An open request keeps the saver up even after input, as ending it then could show the
    // desktop before the locker covers it.
    return saverRuns_ && handedOver_ && !endAsked_ && !asking_ && (locked_ || inputSinceHandover_);
}

void LockWatch::SleepComing()
{
    sleepComing_ = true;
    sleepAsked_ = false;
}

void LockWatch::Woke()
{
    sleepComing_ = false;
    sleepAsked_ = false;
}

bool LockWatch::MayReleaseSleep() const
{
    // sleepAsked_ without asking_ means the answer has come, whatever it was, so a failed lock
    // does not hold up the sleep.
    return sleepComing_ && !asking_ && (locked_ || sleepAsked_ || !Enabled());
}

void LockWatch::SleepReleased()
{
    sleepComing_ = false;
}

std::optional<Clock::time_point> LockWatch::NextCheck() const
{
    if (answerDue_)
        return answerDue_;
    if (asking_ || locked_ || !saverRuns_)
        return std::nullopt;
    // Mirrors ShouldLock(): once the request has used up both reasons, no moment is left to wait
    // for.
    if (handedOver_ && (lockDue_ || (sleepComing_ && !sleepAsked_)))
        return handedOverAt_ + kHandOverPause;
    if (!handedOver_ && lockDue_)
        return lockDue_;
    return std::nullopt;
}

}
