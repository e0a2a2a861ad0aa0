// SPDX-License-Identifier: MIT
#pragma once

// What the saver window needs of its screen while it runs: the mode switch and its undoing,
// the screen's size as it is after the switch, the monitors, and the X server's own blanking
// held off.

#include "core/saver/MonitorPlan.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fish {

class SaverScreen {
public:
    virtual ~SaverScreen() = default;

    // The highest refresh rate offered at width x height, or none when no such mode exists.
    virtual std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width,
                                                            std::int32_t height) = 0;

    // Switches to width x height at frequency, remembering the mode in force; false when refused.
    virtual bool SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency) = 0;

    // Puts back the mode in force before SwitchTo. Safe to call more than once.
    virtual void Restore() = 0;

    // The screen's size now.
    virtual std::int32_t ScreenWidth() = 0;
    virtual std::int32_t ScreenHeight() = 0;

    // The monitors that show the screen now, the primary one first (as it shows after a
    // switch); empty when they cannot be told apart: then the whole screen is the one monitor.
    virtual std::vector<ScreenArea> Monitors() = 0;

    // Whether the output a switch would change also shows another monitor (one output split into
    // several): switching it would take that monitor away.
    virtual bool SwitchWouldHideMonitors() = 0;

    // Holds the X server's own screen blanking off (true) or lets it work again (false).
    virtual void SetSaverRunning(bool running) = 0;
};

}
