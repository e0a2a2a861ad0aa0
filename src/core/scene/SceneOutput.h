// SPDX-License-Identifier: MIT
#pragma once

// What the scene asks of the platform that shows it. The scene composes every pixel itself; sound
// and putting pixels on screen are requests to this interface, so the scene runs the same under
// a window, a screen-saver host, a file writer or a test.

#include "core/picture/Bitmap.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace fish {

class SceneOutput {
public:
    virtual ~SceneOutput() = default;

    // Starts the named wave ("BUBBLES") in the background and returns at once; a sound still
    // playing is cut off. What becomes of the request is the platform's affair.
    virtual void PlaySound(std::string_view name) = 0;

    // The finished frame, in the window's pixels: scene is the window's width x the rows the
    // scene takes (screen width x SceneHeight when unscaled), to be shown at (0, 0). Only the
    // areas in `changed` differ from the frame shown before (the first frame lists the whole
    // scene), so a platform may copy just those; copying all of scene gives the same picture.
    // Not called while the scene composes in areas: the pieces go to its SceneAreaSink.
    virtual void ShowScene(const Bitmap& scene, std::span<const Rect> changed) = 0;

    // One step of the message ticker: the strip below the scene, from the scene's last row down
    // to the window's bottom (kTickerStripHeight design pixels, at the scene's scale), filled
    // with the strip colour, with the message written from x = tickerX (window pixels).
    virtual void ShowTicker(std::int32_t tickerX) = 0;
};

}
