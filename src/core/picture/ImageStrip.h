// SPDX-License-Identifier: MIT
#pragma once

// A strip of equally sized animation frames, each with a 1-bit mask.
//
// A set mask bit makes the pixel transparent; under every set bit the stored colour is black.
// Frames are numbered 0 .. Count() - 1.

#include "core/picture/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fish {

class ImageStrip {
public:
    ImageStrip() = default;

    // `count` frames of width x height in which every pixel is transparent: what a strip is
    // before its art is loaded.
    ImageStrip(std::int32_t width, std::int32_t height, std::int32_t count);

    // Cuts a strip picture into frames of frameWidth, side by side from the left; the count is
    // the picture's width divided by frameWidth. A pixel whose alpha is below 128 is transparent.
    // rgba holds width x height pixels, 4 bytes each, row-major.
    static ImageStrip FromRgba(std::span<const std::uint8_t> rgba, std::int32_t width,
                               std::int32_t height, std::int32_t frameWidth);

    // One frame from a picture drawn with one transparent colour, the colour of its bottom-left
    // pixel (the bubble column): every pixel of that colour is masked. For a picture keyed on
    // white, drawing the frame draws exactly what drawing the picture through its key draws. An
    // empty picture gives an empty strip.
    static ImageStrip FromKeyedPicture(const Bitmap& picture);

    std::int32_t Count() const { return std::int32_t(colours_.size()); }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // For 0 <= index < Count(): makes target exactly the frame size, white, and draws the frame
    // into it through its mask, so the transparent pixels are white. For any other index the
    // target is left as it was, its size included, and the result is false.
    bool GetBitmap(std::int32_t index, Bitmap& target) const;

    // Frame `index` as GetBitmap would make it (white where transparent), without the copy; null
    // for an index outside 0 .. Count() - 1.
    const Bitmap* Composed(std::int32_t index) const
    {
        return index >= 0 && index < Count() ? &onWhite_[std::size_t(index)] : nullptr;
    }

    // The runs of Composed(index) that are not its transparent colour (the colour of its
    // bottom-left pixel): drawing them draws the frame colour-keyed. Empty for a bad index.
    std::span<const PixelRun> KeyedRuns(std::int32_t index) const
    {
        if (index < 0 || index >= Count())
            return {};
        return runs_[std::size_t(index)];
    }

    // The stored colours of a frame (black where transparent) and its mask.
    const Bitmap& Colours(std::int32_t index) const { return colours_[std::size_t(index)]; }
    bool Transparent(std::int32_t index, std::int32_t x, std::int32_t y) const
    {
        return masks_[std::size_t(index)][std::size_t(y) * width_ + x] != 0;
    }
    // The whole mask of a frame, row by row: 1 where transparent.
    std::span<const std::uint8_t> Mask(std::int32_t index) const
    {
        return masks_[std::size_t(index)];
    }

private:
    void AddFrame(Bitmap colours, std::vector<std::uint8_t> mask);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Bitmap> colours_;
    std::vector<std::vector<std::uint8_t>> masks_; // 1 = transparent
    std::vector<Bitmap> onWhite_;                  // each frame drawn through its mask onto white
    std::vector<std::vector<PixelRun>> runs_;      // each frame's runs not of its key colour
};

}
