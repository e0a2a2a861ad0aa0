// SPDX-License-Identifier: MIT
#include "core/saver/MonitorPlan.h"

namespace fish {

// Splits the screen into the primary's area and one plan for each other monitor, every plan
// derived from the primary's backdrop and generator state, so the primary scene must be made
// first.
ScreenArea PrimaryArea(std::span<const ScreenArea> monitors, std::int32_t screenWidth,
                       std::int32_t screenHeight)
{
    if (monitors.empty())
        return {0, 0, screenWidth, screenHeight};
    return monitors.front();
}

MonitorPlan PlanMonitor(const ScreenArea& area, std::uint32_t number, const Parametertype& settings,
                        std::uint8_t primaryBg, std::uint32_t seed)
{
    Parametertype shared = settings;
    // The setting counts backdrops from 0, primaryBg from 1: backdrop 3 is stored as 2.
    shared.Background = std::int32_t(primaryBg) - 1;
    return {area, FitScene(area.Width, area.Height), shared, OtherMonitorSeed(seed, number)};
}

std::vector<MonitorPlan> PlanOtherMonitors(std::span<const ScreenArea> monitors,
                                           const Parametertype& settings, std::uint8_t primaryBg,
                                           std::uint32_t seed)
{
    std::vector<MonitorPlan> plans;
    std::uint32_t number = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        const ScreenArea& area = monitors[i];
        if (area.Width <= 0 || area.Height <= 0)
            continue;
        // The number rises only for monitors that get a plan: if monitors[1] has no area,
        // monitors[2] is number 1.
        plans.push_back(PlanMonitor(area, ++number, settings, primaryBg, seed));
    }
    return plans;
}

}
