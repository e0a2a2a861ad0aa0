// SPDX-License-Identifier: MIT
#pragma once

// The figures --fps shows: frames drawn per second and the share of one processor core the
// program used, both over the last reading's span (about a second), as xscreensaver's modules
// show theirs. The platform passes each frame's time and the process's processor time so far; the
// meter does no timing of its own, so it is the same on every platform and testable.

#include <chrono>
#include <cstdint>
#include <string>

namespace fish {

class FrameRateMeter {
public:
    using Clock = std::chrono::steady_clock;

    // How long one reading spans.
    static constexpr std::chrono::milliseconds kSpan{1000};

    // Counts one frame shown at `now`, when the process had used `cpu` of processor time. True
    // when a new reading is ready: the first frame starts the count, and from then on a reading
    // follows once kSpan has passed.
    bool Frame(Clock::time_point now, std::chrono::nanoseconds cpu);

    // Whether the frame at `now` needs the processor time: the first one and the one that ends
    // a span. Asking the system for it can cost more than the clock, so a platform asks only then
    // and passes anything for the others.
    bool NeedsCpuTime(Clock::time_point now) const
    {
        return !started_ || now - spanStart_ >= kSpan;
    }

    // Whether a reading has been taken yet.
    bool HasReading() const { return hasReading_; }
    double FramesPerSecond() const { return fps_; }
    // Percent of one core: 100 is one core busy all the time (more is possible).
    double CorePercent() const { return corePercent_; }

    // The text block: "FPS: 94.8" and "CPU: 6.3%" on two lines ("FPS: ..." before a reading).
    std::string Text() const;

private:
    bool started_ = false;
    bool hasReading_ = false;
    Clock::time_point spanStart_{};
    std::chrono::nanoseconds cpuAtStart_{0};
    std::int64_t frames_ = 0;
    double fps_ = 0.0;
    double corePercent_ = 0.0;
};

}
