// SPDX-License-Identifier: MIT
#pragma once

// A still picture: a bitmap, drawn either opaque or with one transparent colour, the colour of
// its bottom-left pixel.

#include "core/picture/Bitmap.h"

namespace fish {

struct Picture {
    Bitmap Graphic;
    bool Transparent = false;

    std::int32_t Width() const { return Graphic.Width(); }
    std::int32_t Height() const { return Graphic.Height(); }

    // Draws the picture into target with its top-left corner at (x, y).
    void DrawOn(Bitmap& target, std::int32_t x, std::int32_t y) const
    {
        if (Transparent)
            target.DrawTransparent(Graphic, x, y);
        else
            target.Draw(Graphic, x, y);
    }
};

}
