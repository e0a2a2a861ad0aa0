// SPDX-License-Identifier: MIT
#include "idle/IdleWatch.h"

namespace fish::idle {

void IdleWatch::SessionIdle()
{
    idle_ = true;
    // Each notice starts a period of its own: a source tells "idle" once per period, so a second
    // notice without input between means it counted the idle time afresh (as a compositor may
    // once an idle inhibitor went, having ignored the input meanwhile).
    startedThisPeriod_ = false;
}

void IdleWatch::SessionActive()
{
    idle_ = false;
    ++inputCount_;
    startedThisPeriod_ = false;
    // The source counts from this input now, later than any release.
    releasedAt_.reset();
}

void IdleWatch::SetInhibited(bool inhibited, Clock::time_point now)
{
    if (inhibited == inhibited_)
        return;
    inhibited_ = inhibited;
    if (!inhibited)
        releasedAt_ = now;
}

void IdleWatch::SaverStarted()
{
    saverRuns_ = true;
    startedThisPeriod_ = true;
}

void IdleWatch::SaverEnded()
{
    saverRuns_ = false;
}

bool IdleWatch::ShouldStart(Clock::time_point now) const
{
    if (!idle_ || inhibited_ || saverRuns_ || startedThisPeriod_)
        return false;
    return !releasedAt_ || now - *releasedAt_ >= idleTime_;
}

std::optional<Clock::time_point> IdleWatch::NextCheck() const
{
    if (idle_ && !inhibited_ && !saverRuns_ && !startedThisPeriod_ && releasedAt_)
        return *releasedAt_ + idleTime_;
    return std::nullopt;
}

}
