// SPDX-License-Identifier: MIT
#include "wayland/SurfacePixels.h"

#include <algorithm>
#include <cstdlib>

namespace fish::wayland {

SurfacePixels ChooseSurfacePixels(const OutputFacts& facts)
{
    const std::int64_t w = std::max(facts.logicalWidth, 1);
    const std::int64_t h = std::max(facts.logicalHeight, 1);
    const std::int32_t scale = std::clamp(facts.scale, 1, 8);

    std::int64_t modeW = facts.modeWidth;
    std::int64_t modeH = facts.modeHeight;
    if (facts.transform % 2 == 1)
        std::swap(modeW, modeH);
    // Same shape as the surface, to within a pixel of rounding, and at least as fine.
    const bool modeFits =
        modeW >= w && modeH >= h && std::llabs(modeW * h - modeH * w) <= std::max(w, h);
    if (facts.viewporter && modeFits && !(modeW == w * scale && modeH == h * scale))
        return {std::int32_t(modeW), std::int32_t(modeH), 1, true};
    return {std::int32_t(w * scale), std::int32_t(h * scale), scale, false};
}

}
