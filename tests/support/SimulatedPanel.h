// SPDX-License-Identifier: MIT
#pragma once

// A screen in simulated time, for the frame driver's tests and the pacing benchmark: no real time
// goes by, so any refresh rate can be tried on a loaded machine and gives the same answer.

#include "core/loop/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

namespace fish::test {

// Time as a test says it passes.
struct SimulatedClock final : FrameClock {
    std::chrono::steady_clock::time_point now =
        std::chrono::steady_clock::time_point(std::chrono::hours(7));
    std::chrono::steady_clock::time_point Now() override { return now; }
};

// A panel refreshing `hz` times a second whose frames go out at the refresh after they are
// presented: AwaitPresented returns once that refresh is over, when the program wakes, 50 µs to
// 4 ms later (drawn from a generator with the given seed); LastShown says when the refresh was.
// Rests take as long as asked.
struct SimulatedPanel : FramePresenter, FrameRest {
    using Clock = std::chrono::steady_clock;

    explicit SimulatedPanel(double rate, std::uint32_t seed = 1234)
        : hz(rate)
        , wakes(seed)
    {}
    SimulatedClock clock;
    const Clock::time_point start = clock.now;
    double hz;
    std::int64_t refresh = 0; // the refresh the last frame went out with
    bool presented = false;
    std::mt19937 wakes;

    Clock::time_point RefreshTime(std::int64_t k) const
    {
        return start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::nanoseconds(std::llround(double(k) * 1e9 / hz)));
    }
    bool AwaitPresented() override
    {
        if (!presented)
            return true;
        presented = false;
        const double since = std::chrono::duration<double>(clock.now - start).count();
        refresh = std::int64_t(std::floor(since * hz)) + 1;
        const auto late =
            std::chrono::microseconds(std::uniform_int_distribution<int>(50, 4000)(wakes));
        clock.now = std::max(clock.now, RefreshTime(refresh)) + late;
        return true;
    }
    void Present() override { presented = true; }
    std::optional<Clock::time_point> LastShown() override
    {
        if (refresh == 0)
            return std::nullopt;
        return RefreshTime(refresh);
    }
    bool RestAndLook(std::chrono::milliseconds pause) override
    {
        clock.now += pause;
        return true;
    }
};

}
