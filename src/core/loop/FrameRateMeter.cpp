// SPDX-License-Identifier: MIT
#include "core/loop/FrameRateMeter.h"

#include <cstdio>

namespace fish {

bool FrameRateMeter::Frame(Clock::time_point now, std::chrono::nanoseconds cpu)
{
    if (!started_) {
        started_ = true;
        spanStart_ = now;
        cpuAtStart_ = cpu;
        frames_ = 0;
        return false;
    }
    // The frame that starts a span is not counted, only those after it, so frames_ equals the
    // intervals elapsed.
    ++frames_;
    const auto elapsed = now - spanStart_;
    if (elapsed < kSpan)
        return false;
    // The span's real length divides, not kSpan: 96 frames over 1.02 s read as 94.1.
    const double seconds = std::chrono::duration<double>(elapsed).count();
    fps_ = double(frames_) / seconds;
    // A processor clock that went back (it should not) reads as nothing used.
    const auto used = cpu > cpuAtStart_ ? cpu - cpuAtStart_ : std::chrono::nanoseconds(0);
    corePercent_ = 100.0 * std::chrono::duration<double>(used).count() / seconds;
    hasReading_ = true;
    // The frame that closes a span also opens the next, so no interval is lost or counted twice.
    spanStart_ = now;
    cpuAtStart_ = cpu;
    frames_ = 0;
    return true;
}

std::string FrameRateMeter::Text() const
{
    if (!hasReading_)
        return "FPS: ...\nCPU: ...";
    char text[64];
    std::snprintf(text, sizeof text, "FPS: %.1f\nCPU: %.1f%%", fps_, corePercent_);
    return text;
}

}
