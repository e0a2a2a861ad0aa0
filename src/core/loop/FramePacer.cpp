// SPDX-License-Identifier: MIT
#include "core/loop/FramePacer.h"

namespace fish {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Time since the origin in nanoseconds times the steps per second: the steps done so far are
// this divided by a second's nanoseconds, exactly, however long the run (a 64-bit count lasts
// three years).
std::int64_t StepUnits(FramePacer::Clock::duration elapsed)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    return (ns < 0 ? 0 : ns) * FramePacer::kStepsPerSecond;
}

}

FramePacer::Pace FramePacer::Frame(Clock::time_point at)
{
    if (!started_) {
        started_ = true;
        origin_ = at;
        last_ = at;
        due_ = 1;
        return {1, 0.0};
    }
    if (at > last_)
        last_ = at;
    const std::int64_t units = StepUnits(last_ - origin_);
    const std::int64_t due = units / kNanosPerSecond + 1;
    const std::int64_t steps = due - due_;
    due_ = due;
    Pace pace;
    pace.steps = steps > kMostSteps ? kMostSteps : std::int32_t(steps);
    pace.between = double(units % kNanosPerSecond) / double(kNanosPerSecond);
    return pace;
}

FramePacer::Clock::duration FramePacer::UntilNextStep(Clock::time_point now) const
{
    if (!started_)
        return Clock::duration::zero();
    // Step number due_ + 1 is due once the units reach due_ seconds' worth: at the first
    // nanosecond at or after due_ x 1e9 / kStepsPerSecond.
    const std::int64_t ns = (due_ * kNanosPerSecond + kStepsPerSecond - 1) / kStepsPerSecond;
    const Clock::time_point next =
        origin_ + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns));
    return next > now ? next - now : Clock::duration::zero();
}

}
