// SPDX-License-Identifier: MIT
#pragma once

// Resampling pictures to a new size, once per size (at start or when a window changes size):
// never per frame. Both directions are filtered separately, in floating point.
//
//   Lanczos3     sharp, for art drawn larger than it will be shown (or a little smaller): the
//                window-sinc of three lobes, widened when shrinking so that nothing aliases.
//   AreaAverage  for shrinking well below the art's size (small previews): every target pixel is
//                the average of the source area under it; where an axis grows instead, the
//                neighbours are blended linearly.
//
// Pictures with a 1-bit mask are filtered in premultiplied form (colour times coverage), so the
// transparent pixels lend no colour to the edges, and the mask is cut again at half coverage.

#include "core/picture/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fish {

enum class ResampleFilter {
    Lanczos3,
    AreaAverage,
};

// A picture with a 1-bit mask: Clear[y * width + x] is 1 where the picture is transparent, and
// the colour there is black.
struct MaskedPicture {
    Bitmap Colours;
    std::vector<std::uint8_t> Clear;

    bool Transparent(std::int32_t x, std::int32_t y) const
    {
        return Clear[std::size_t(y) * std::size_t(Colours.Width()) + std::size_t(x)] != 0;
    }
};

// An opaque picture at width x height (both at least 1; an empty source gives an empty result).
Bitmap ResampleOpaque(const Bitmap& source, std::int32_t width, std::int32_t height,
                      ResampleFilter filter);

// A masked picture at width x height. clear holds one byte per source pixel (1 = transparent).
// A pixel of the result is opaque where at least half of it is covered; its colour is the
// covered colour under it, un-premultiplied.
MaskedPicture ResampleMasked(const Bitmap& colours, std::span<const std::uint8_t> clear,
                             std::int32_t width, std::int32_t height, ResampleFilter filter);

// Draws all of source scaled to the area `to` of target (clipped to it), each target pixel the
// source pixel under its centre: blocky, but a 4K picture takes a few milliseconds. For a first
// picture shown while the filtered one is made. With a key, pixels of that colour are left out.
void DrawNearest(Bitmap& target, const Bitmap& source, const Rect& to,
                 std::optional<Pixel> key = std::nullopt);

}
