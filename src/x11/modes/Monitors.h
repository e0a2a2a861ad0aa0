// SPDX-License-Identifier: MIT
#pragma once

// The monitors that show the screen, as RandR 1.5 lists them: one per lit output, or the monitors
// a user defined (`xrandr --setmonitor`, which can also split one output into several). The saver
// puts a scene of its own on each.

#include <string>
#include <vector>

namespace fish::x11 {

struct MonitorArea {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool primary = false;
    bool operator==(const MonitorArea&) const = default;
};

// The monitors of the named display (null: $DISPLAY), the primary one first: RandR's primary
// monitor, else the one that shows the primary output, else the first listed. The primary's area
// is what the primary output shows of it now: after a mode switch a monitor defined by hand keeps
// its defined size, which the switched output no longer fills. Areas are clipped to the screen;
// empty ones, and ones that repeat an area already listed, are left out. Without RandR 1.5 (or
// when it lists nothing) the one monitor is the whole screen. Empty when the display cannot be
// opened.
std::vector<MonitorArea> ListMonitors(const char* displayName = nullptr);

// Whether the primary output also shows another monitor (one output split into several monitors
// with `xrandr --setmonitor`): a mode switch of that output would take the other monitor away.
bool PrimaryOutputShowsOtherMonitors(const char* displayName = nullptr);

}
