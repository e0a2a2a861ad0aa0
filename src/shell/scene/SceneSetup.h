#pragma once

// The scene's start from the user's settings, the same for the saver window, the host module and
// the headless render: the ticker takes the message, a custom picture is loaded (one that will
// not load gives built-in background 1), and the scene is prepared for the given screen size.

#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "shell/scene/TickerPainter.h"

#include <cstdint>

namespace fish {

void PrepareSceneFromSettings(FishScene& scene, TickerPainter& ticker, const Parametertype& settings,
                              std::int32_t screenWidth, std::int32_t screenHeight);

}
