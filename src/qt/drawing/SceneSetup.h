// SPDX-License-Identifier: MIT
#pragma once

// The scene's start from the user's settings, the same for the saver window, the host module and
// the headless render: the ticker takes the scale and the message, a custom picture is loaded
// (one that will not load gives built-in background 1), and the scene is prepared for the given
// geometry (see core/scene/SceneGeometry.h).

#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/drawing/TickerPainter.h"

#include <cstdint>
#include <optional>

namespace fish {

// Reads the user's settings into `into`; a file that cannot be read is reported on stderr and
// reads as the defaults.
void ReadSettingsWithReport(Parametertype& into);

// For the roads that run the scene without a saver window (the host module, the render): seeds
// the scene's generator with `seed`, or from the clock, and gives the user's settings.
Parametertype ReadSettingsAndSeed(FishScene& scene, std::optional<std::uint32_t> seed);

// The user's picture when the settings name one and it loads; a picture that will not load is
// reported on stderr (the scene then shows built-in background 1).
std::optional<Bitmap> CustomPictureOf(const Parametertype& settings);

void PrepareSceneFromSettings(FishScene& scene, TickerPainter& ticker,
                              const Parametertype& settings, const SceneGeometry& geometry);

// The window the scene runs in took another size: the ticker and the scene follow it.
void ResizeScene(FishScene& scene, TickerPainter& ticker, const SceneGeometry& geometry);
}
