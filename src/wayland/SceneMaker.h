// SPDX-License-Identifier: MIT
#pragma once

// What the Wayland shell asks of whoever runs it: a scene for each output, and the sound.
//
// The shell knows surfaces, buffers and input; the settings, the ticker's font and the sound
// device are the road's. So the road hands the shell a SceneMaker, and the shell asks it for one
// scene per output, fitted to that output's pixels, and passes on the one bubble sound.

#include "core/picture/Bitmap.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneGeometry.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace fish::wayland {

// One output's scene and its message strip.
class OutputScene {
public:
    virtual ~OutputScene() = default;
    virtual FishScene& Scene() = 0;
    // The output took another size: the scene goes on at the new geometry.
    virtual void Resize(const SceneGeometry& geometry) = 0;
    // Paints the message strip into frame from row `top` down, the message's left edge at
    // tickerX (the frame's pixels).
    virtual void PaintTicker(Bitmap& frame, std::int32_t top, std::int32_t tickerX) = 0;
};

class SceneMaker {
public:
    virtual ~SceneMaker() = default;
    // A scene prepared for the geometry, not yet started.
    virtual std::unique_ptr<OutputScene> Make(const SceneGeometry& geometry) = 0;
    // Starts the named sound for the whole run (one at a time: a new one cuts the last).
    virtual void PlaySound(std::string_view name) = 0;
};

}
