// SPDX-License-Identifier: MIT
#pragma once

// One output's message strip below its scene, drawn by whoever can lay out text (the road's
// font): the Wayland saver itself knows no fonts.

#include "core/picture/Bitmap.h"
#include "core/scene/SceneGeometry.h"

#include <cstdint>
#include <string>

namespace fish::wayland {

class TickerStrip {
public:
    virtual ~TickerStrip() = default;

    // The strip's scale (the scene's geometry) and its message; gives the message's width in
    // design pixels, which decides when the ticker starts again.
    virtual std::int32_t Set(const SceneGeometry& geometry, const std::string& message) = 0;

    // Paints the strip into rows of memory (width x height pixels, rows `stride` pixels apart),
    // the message's left edge at tickerX (window pixels). Allocates nothing.
    virtual void PaintRows(Pixel* pixels, std::int32_t width, std::int32_t height,
                           std::int32_t stride, std::int32_t tickerX) const = 0;
};

}
