// SPDX-License-Identifier: MIT
#pragma once

// The pace of the scene's model, whatever the screen's refresh.
//
// The scene moves in steps, and its motion per step is the design's. The design's loop took one
// step per frame, and a frame took 10 ms of rest plus its work: kStepsPerSecond steps a second on
// these machines, which is the speed everything on screen was made for. A screen refreshes at 60,
// 75, 120 or 144 Hz, so one step per frame would either change the speed with the panel or show
// one step, then two, then one at each refresh. The pacer keeps the model at its own rate instead:
// given the time of each frame, it says how many steps the model takes first and where the frame
// stands between the last two of them (0: as the step before the last left the scene, 1: as the
// last one left it), so that each frame shows the scene as it stands at that moment. The frame
// trails the model by up to one step.
//
// The first frame takes one step and stands at 0: it shows the scene as it was started (the
// picture a sketch showed before it). After a pause (a machine that slept, a frame that waited
// long for the screen) the model takes at most kMostSteps at once and lets the rest of the time
// go: it never races to catch up.
//
// The pacer reads no clock: the times come from the caller (the frame driver), so a test can
// simulate any refresh.

#include <chrono>
#include <cstdint>

namespace fish {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The model's steps per second: the pace the design's loop reached.
    static constexpr std::int64_t kStepsPerSecond = 94;
    // The most steps one frame takes after a pause: enough for a refresh as slow as 20 Hz.
    static constexpr std::int32_t kMostSteps = 6;

    struct Pace {
        std::int32_t steps = 0; // model steps to take before the frame is composed
        double between = 1.0;   // where the frame stands between the last two steps, 0 to below 1
    };

    // The pace of the frame at `at`. Times before the last frame's count as the last frame's.
    Pace Frame(Clock::time_point at);

    // How long after `now` the model's next step is due; zero when it is due already (and before
    // the first frame).
    Clock::duration UntilNextStep(Clock::time_point now) const;

    // The model stood still (nothing could be seen): the next frame starts the count again, as
    // the first one did, and no time passed meanwhile counts.
    void Restart() { started_ = false; }

    // Steps taken so far, the ones let go after pauses included.
    std::int64_t StepsDue() const { return due_; }

private:
    bool started_ = false;
    Clock::time_point origin_{}; // the first frame's time
    Clock::time_point last_{};   // the last frame's
    std::int64_t due_ = 0;       // steps due at the last frame since the origin, the first included
};

}
