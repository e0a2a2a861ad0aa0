// SPDX-License-Identifier: MIT
#pragma once

// Where the frame driver reads the time of a frame: the steady clock, or a test's simulated one
// (a refresh at 60, 75, 120 or 144 Hz, with no real time passing).

#include <chrono>

namespace fish {

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~FrameClock() = default;
    virtual Clock::time_point Now() = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    Clock::time_point Now() override { return Clock::now(); }
};

}
