// SPDX-License-Identifier: MIT
#pragma once

// Whether a screen shows anything at all: a panel that its power management has put to standby,
// suspend or off shows nothing, so nothing need be composed for it (a saver runs all night, mostly
// in front of a panel that has switched itself off).
//
// The platform reads the power level (on X11 the DPMS extension, on Windows the display-state
// notification); a level it cannot tell (no power management on the display, or it is turned off)
// counts as on, so a screen is never left dark by a question without an answer. Reading it costs
// a round trip to the display server, so the rule reads it at most once per kAskEvery and keeps
// the answer in between; a panel switched on again is seen within that time, and shows the last
// frame meanwhile (its picture was kept).

#include <chrono>
#include <optional>

namespace fish {

// A screen's power level, as display power management names them.
enum class PowerLevel {
    On,
    Standby,
    Suspend,
    Off,
};

// Where the level comes from: the platform's.
class PowerSource {
public:
    virtual ~PowerSource() = default;
    // The level now; none when it cannot be told.
    virtual std::optional<PowerLevel> Level() = 0;
};

class ScreenPower {
public:
    using Clock = std::chrono::steady_clock;

    // How often the level is read at most.
    static constexpr std::chrono::milliseconds kAskEvery{1000};

    // source may be null (a platform with no power management): the screen is always lit.
    explicit ScreenPower(PowerSource* source)
        : source_(source)
    {}

    // Whether the screen shows anything at `now`: the level read then, or the one read less than
    // kAskEvery before.
    bool Lit(Clock::time_point now);
    bool Lit() { return Lit(Clock::now()); }

private:
    PowerSource* source_;
    bool asked_ = false;
    Clock::time_point askedAt_{};
    bool lit_ = true;
};

}
