// SPDX-License-Identifier: MIT
#include "core/picture/ImageStrip.h"

#include <algorithm>

namespace fish {

// Builds animation frames and works out once what drawing them needs later. Each way of making a
// strip prepares a colour bitmap and a mask of the same size and passes both to AddFrame. Only
// there do the four vectors of frame data grow, together, so one index means the same frame in all
// of them.
ImageStrip::ImageStrip(std::int32_t width, std::int32_t height, std::int32_t count)
    : width_(std::max(width, 0))
    , height_(std::max(height, 0))
{
    for (std::int32_t i = 0; i < count; ++i) {
        Bitmap colours(width_, height_);
        colours.Fill(kBlack);
        AddFrame(std::move(colours), std::vector<std::uint8_t>(std::size_t(width_) * height_, 1));
    }
}

ImageStrip ImageStrip::FromRgba(std::span<const std::uint8_t> rgba, std::int32_t width,
                                std::int32_t height, std::int32_t frameWidth)
{
    ImageStrip strip;
    // Bad sizes or too few bytes give an empty strip of size 0 x 0.
    if (frameWidth <= 0 || width <= 0 || height <= 0 ||
        rgba.size() < std::size_t(width) * height * 4)
        return strip;
    strip.width_ = frameWidth;
    strip.height_ = height;
    // Rounds down: a picture 100 wide cut into frames of 32 gives 3, and its last 4 columns are
    // left out.
    const std::int32_t count = width / frameWidth;
    for (std::int32_t f = 0; f < count; ++f) {
        Bitmap colours(frameWidth, height);
        std::vector<std::uint8_t> mask(std::size_t(frameWidth) * height);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < frameWidth; ++x) {
                // With width 96 and frameWidth 32, pixel (5, 1) of frame 2 is number 96 + 64 + 5 =
                // 165, at byte 660.
                const std::uint8_t* p =
                    &rgba[(std::size_t(y) * width + std::size_t(f) * frameWidth + x) * 4];
                const bool clear = p[3] < 128;
                mask[std::size_t(y) * frameWidth + x] = clear ? 1 : 0;
                colours.Set(x, y, clear ? kBlack : Rgb(p[0], p[1], p[2]));
            }
        }
        strip.AddFrame(std::move(colours), std::move(mask));
    }
    return strip;
}

ImageStrip ImageStrip::FromKeyedPicture(const Bitmap& picture)
{
    ImageStrip strip;
    if (picture.Empty())
        return strip;
    strip.width_ = picture.Width();
    strip.height_ = picture.Height();
    const Pixel key = picture.At(0, picture.Height() - 1);
    // A copy has no gaps between rows, so p[i] and mask[i] are the same pixel even if the
    // picture's own rows are longer.
    Bitmap colours = picture;
    std::vector<std::uint8_t> mask(std::size_t(picture.Width()) * std::size_t(picture.Height()));
    Pixel* p = colours.Pixels();
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = p[i] == key ? 1 : 0;
        if (mask[i])
            p[i] = kBlack;
    }
    strip.AddFrame(std::move(colours), std::move(mask));
    return strip;
}

void ImageStrip::AddFrame(Bitmap colours, std::vector<std::uint8_t> mask)
{
    Bitmap onWhite = colours;
    Pixel* p = onWhite.Pixels();
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i])
            p[i] = kWhite;
    colours_.push_back(std::move(colours));
    masks_.push_back(std::move(mask));
    // The key is white if the bottom-left pixel is masked, otherwise that pixel's own colour;
    // opaque pixels of the key colour are left out of the runs too. The runs are found before
    // onWhite is moved away below.
    runs_.push_back(onWhite.Empty()
                        ? std::vector<PixelRun>{}
                        : RunsNotOfColour(onWhite, onWhite.At(0, onWhite.Height() - 1)));
    onWhite_.push_back(std::move(onWhite));
}

bool ImageStrip::GetBitmap(std::int32_t index, Bitmap& target) const
{
    if (index < 0 || index >= Count())
        return false;
    // The frame drawn through its mask onto a fresh white bitmap was worked out once, when the
    // strip was made; copying it reuses the target's memory.
    target = onWhite_[std::size_t(index)];
    return true;
}

}
