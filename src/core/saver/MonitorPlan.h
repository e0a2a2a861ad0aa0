// SPDX-License-Identifier: MIT
#pragma once

// What a saver run shows on each monitor, the same for every platform.
//
// The primary monitor (the first listed; the whole screen when the monitors cannot be told
// apart) shows the run's scene, with the settings as read and the run's own generator, and
// carries the one bubble sound of the run. Every other monitor shows a scene of its own: fitted
// to that monitor's size (SceneGeometry.h), with the run's settings but the primary's backdrop
// (whatever "random" chose for it), its own generator (so its fish swim other lanes) and no
// sound. Monitors without an area are left out.

#include "core/scene/SceneGeometry.h"
#include "core/settings/Settings.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fish {

// A monitor's part of the screen, in screen pixels.
struct ScreenArea {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// One monitor's scene.
struct MonitorPlan {
    ScreenArea Area;
    SceneGeometry Geometry; // the scene fitted to Area's size
    Parametertype Settings; // what the scene is prepared with
    std::uint32_t Seed = 0; // its generator's seed
};

// The seed of the number-th other monitor's generator (1, 2, ...), from the primary generator's
// seed: generators a golden-ratio step apart, which share no run of draws.
constexpr std::uint32_t OtherMonitorSeed(std::uint32_t seed, std::uint32_t number)
{
    return seed + 0x9E3779B9u * number;
}

// The primary monitor's area: the first of `monitors`, or the whole screen when none is listed.
ScreenArea PrimaryArea(std::span<const ScreenArea> monitors, std::int32_t screenWidth,
                       std::int32_t screenHeight);

// The scenes of every monitor but the first (the primary) of `monitors`. primaryBg is the
// primary scene's backdrop (1 to 3), seed the primary generator's state once its scene is made.
std::vector<MonitorPlan> PlanOtherMonitors(std::span<const ScreenArea> monitors,
                                           const Parametertype& settings, std::uint8_t primaryBg,
                                           std::uint32_t seed);

// The scene of the number-th other monitor (1, 2, ...), for monitors that come one by one (an
// output added while the saver runs); PlanOtherMonitors numbers them in their order.
MonitorPlan PlanMonitor(const ScreenArea& area, std::uint32_t number, const Parametertype& settings,
                        std::uint8_t primaryBg, std::uint32_t seed);

}
