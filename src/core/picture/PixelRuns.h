// SPDX-License-Identifier: MIT
#pragma once

// A picture as the runs of its pixels that are not its transparent colour, worked out once per
// sprite frame, so drawing the frame is a few straight copies instead of a test per pixel.

#include <cstdint>
#include <vector>

namespace fish {

class Bitmap;

// A stretch of pixels in one row of a picture: Length pixels from (X, Y).
struct PixelRun {
    std::int32_t Y = 0;
    std::int32_t X = 0;
    std::int32_t Length = 0;
};

// The runs of pixels of the picture that are not exactly the colour `key`, row by row. Drawing
// just these runs (Bitmap::DrawRuns) draws the picture with `key` as its transparent colour.
std::vector<PixelRun> RunsNotOfColour(const Bitmap& picture, std::uint32_t key);

}
