// SPDX-License-Identifier: MIT
#pragma once

// How a saver run starts on the display, the same for every platform.
//
// The saver's own size is 800 x 600. Before the scene is made the saver decides, from the
// "Switch display mode" setting and what the display offers:
//   - the setting is off, or a switch of the primary output would take another monitor away (one
//     output shown as several monitors): the mode in force is kept, and the scene is fitted to
//     the screen as it is (SceneGeometry.h);
//   - otherwise, the display offers 800 x 600: it is switched there at the highest rate offered
//     for that size (any colour depth);
//   - otherwise the run shows kNoModeMessage and ends with nothing switched and nothing made.
// A switch that the platform then refuses is not reported: the scene is fitted to the screen as
// it is, as when the mode is kept.

#include <cstdint>
#include <functional>
#include <optional>

namespace fish {

inline constexpr std::int32_t kSaverWidth = 800;
inline constexpr std::int32_t kSaverHeight = 600;

// The message box's text when the display has no 800 x 600 mode.
inline constexpr const char* kNoModeMessage =
    "Sorry, your video card capability is not sufficient for this screensaver.";

enum class StartAction {
    Switch,     // switch to kSaverWidth x kSaverHeight at Frequency
    KeepAndFit, // leave the display as it is; the scene fits the screen
    NoModeBox,  // show kNoModeMessage; the run ends
};

struct StartPlan {
    StartAction Action = StartAction::KeepAndFit;
    std::int32_t Frequency = 0; // for Switch: the rate to ask for
    bool operator==(const StartPlan&) const = default;
};

// The decision above. highestRate gives the highest rate the display offers at kSaverWidth x
// kSaverHeight (none without such a mode); it is asked only when a switch is wanted.
StartPlan PlanStart(bool switchDisplayMode, bool switchWouldHideMonitors,
                    const std::function<std::optional<std::uint32_t>()>& highestRate);

}
