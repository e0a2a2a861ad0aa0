// SPDX-License-Identifier: MIT
#pragma once

// A catalogue of the real shapes (frame sizes, counts) with simple art that tests can read back:
// every frame is one opaque colour that names its strip and image, inside a one-pixel transparent
// border, and every background is one flat colour.

#include "core/assets/AssetCatalog.h"

#include <cstdint>
#include <vector>

namespace fish::test {

// Strip numbers: 1..11 the fish, 12 the submarine, 13 the diver.
inline Pixel FrameColour(int strip, int image)
{
    return Rgb(std::uint8_t(strip * 15), std::uint8_t(40 + image * 20), 77);
}

inline const Pixel kBackgroundColours[3] = {Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90)};
inline const Pixel kBubbleColour = Rgb(120, 180, 255);

inline ImageStrip BorderedStrip(const StripShape& shape, int strip)
{
    const std::int32_t width = shape.Width * shape.Count;
    std::vector<std::uint8_t> rgba(std::size_t(width) * shape.Height * 4, 0);
    for (std::int32_t y = 1; y + 1 < shape.Height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t inFrame = x % shape.Width;
            if (inFrame == 0 || inFrame + 1 == shape.Width)
                continue;
            const Pixel c = FrameColour(strip, x / shape.Width);
            std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(c >> 16);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c);
            p[3] = 255;
        }
    }
    return ImageStrip::FromRgba(rgba, width, shape.Height, shape.Width);
}

inline AssetCatalog SyntheticAssets()
{
    AssetCatalog c;
    for (int n = 1; n <= 11; ++n)
        c.FishStrip(n) = BorderedStrip(kFishStrips[std::size_t(n - 1)], n);
    c.SubImgList = BorderedStrip(kSubmarineStrip, 12);
    c.DiverImgList = BorderedStrip(kDiverStrip, 13);
    Picture* backgrounds[] = {&c.BgImage1, &c.BgImage2, &c.BgImage3};
    for (int i = 0; i < 3; ++i) {
        backgrounds[i]->Graphic.SetSize(kBackgroundPictures[i].Width,
                                        kBackgroundPictures[i].Height);
        backgrounds[i]->Graphic.Fill(kBackgroundColours[i]);
    }
    // The bubble: a white picture with a blue block in the middle.
    c.BubbleImage.Transparent = true;
    c.BubbleImage.Graphic.SetSize(kBubblePicture.Width, kBubblePicture.Height);
    c.BubbleImage.Graphic.FillRect({10, 20, 30, 100}, kBubbleColour);
    return c;
}

}
