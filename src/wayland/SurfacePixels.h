// SPDX-License-Identifier: MIT
#pragma once

// How many pixels an output's surface is drawn with, so that the scene is sharp at the output's
// real density.
//
// The compositor sizes a surface in logical units; an output at scale 2 shows each unit as 2 x 2
// of its pixels, and a fractional scale (1.5) is announced as the next whole number. Drawing at
// the logical size would be blurred up, so:
//   - with the viewporter, the buffer takes the output's own pixels (its current mode, turned
//     with the output) and the viewport shows it at the logical size: exact at any scale, also
//     a fractional one;
//   - without it, the buffer is the logical size times the whole scale, marked with that buffer
//     scale: exact at whole scales.
// A mode whose shape is not the surface's (the surface does not cover the output) is no measure
// of the density; then the whole-scale rule is used.

#include <cstdint>

namespace fish::wayland {

struct OutputFacts {
    std::int32_t logicalWidth = 0; // the surface's size from the compositor's configure
    std::int32_t logicalHeight = 0;
    std::int32_t scale = 1;     // the output's whole scale (wl_output.scale)
    std::int32_t modeWidth = 0; // the output's current mode, 0 when not known
    std::int32_t modeHeight = 0;
    std::int32_t transform = 0; // wl_output.transform: odd values turn it by 90 or 270 degrees
    bool viewporter = false;    // the compositor offers wp_viewporter
};

struct SurfacePixels {
    std::int32_t width = 0; // the buffer's pixels
    std::int32_t height = 0;
    std::int32_t bufferScale = 1; // for wl_surface.set_buffer_scale
    bool viewport = false;        // show the buffer at the logical size through a viewport
};

SurfacePixels ChooseSurfacePixels(const OutputFacts& facts);

}
