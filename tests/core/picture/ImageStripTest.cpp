// SPDX-License-Identifier: MIT
#include "core/picture/ImageStrip.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace fish {
namespace {

// Three 4x3 frames side by side: frame f is opaque Rgb(f * 50, 100, 200) but for its left column,
// which is transparent (alpha 0 in frame 0, alpha 127 in frame 1, 128 in frame 2: only the last
// is opaque) and for a white-looking transparent pixel at (3, 0).
ImageStrip ThreeFrames()
{
    // Three frames of 4 columns make a row of 12 pixels, with 4 bytes for each pixel.
    std::vector<std::uint8_t> rgba(12 * 3 * 4);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x) {
            const int f = x / 4;
            std::uint8_t* p = &rgba[std::size_t(y * 12 + x) * 4];
            p[0] = std::uint8_t(f * 50);
            p[1] = 100;
            p[2] = 200;
            p[3] = 255;
            // 127 and 128 sit on either side of the opacity threshold, so an off-by-one in the
            // comparison changes frame 1 or frame 2.
            if (x % 4 == 0)
                p[3] = f == 0 ? 0 : f == 1 ? 127 : 128;
            // The colour under this transparent pixel is white, so finding black there later
            // proves that the strip replaced it.
            if (x % 4 == 3 && y == 0) {
                p[0] = p[1] = p[2] = 255;
                p[3] = 0;
            }
        }
    }
    // The last argument is the frame width; 12 / 4 gives the three frames.
    return ImageStrip::FromRgba(rgba, 12, 3, 4);
}

TEST(ImageStripTest, FramesCarryTheirMaskWithBlackUnderIt)
{
    const ImageStrip strip = ThreeFrames();
    ASSERT_EQ(strip.Count(), 3);
    EXPECT_EQ(strip.Width(), 4);
    EXPECT_EQ(strip.Height(), 3);
    for (int f = 0; f < 3; ++f) {
        // Frame 2 has alpha 128 in its left column, so it keeps its colour there: Rgb(100, 100,
        // 200).
        const bool leftClear = f < 2;
        EXPECT_EQ(strip.Transparent(f, 0, 1), leftClear) << f;
        EXPECT_EQ(strip.Colours(f).At(0, 1),
                  leftClear ? kBlack : Rgb(std::uint8_t(f * 50), 100, 200))
            << f;
        EXPECT_TRUE(strip.Transparent(f, 3, 0));
        EXPECT_EQ(strip.Colours(f).At(3, 0), kBlack);
        EXPECT_FALSE(strip.Transparent(f, 2, 2));
    }
}

TEST(ImageStripTest, GetBitmapGivesTheFrameOnWhiteAtTheFrameSize)
{
    const ImageStrip strip = ThreeFrames();
    // The targets start out empty, at the right size, too wide and short, and too narrow and tall;
    // each must end up 4 x 3.
    for (const auto& [w, h] :
         {std::pair{0, 0}, std::pair{4, 3}, std::pair{100, 2}, std::pair{1, 50}}) {
        Bitmap target(w, h);
        // Black beforehand means that the white found below must have been written by GetBitmap.
        target.Fill(kBlack);
        ASSERT_TRUE(strip.GetBitmap(1, target));
        EXPECT_EQ(target.Width(), 4);
        EXPECT_EQ(target.Height(), 3);
        EXPECT_EQ(target.At(0, 0), kWhite); // transparent: white, not what was there
        EXPECT_EQ(target.At(3, 0), kWhite);
        EXPECT_EQ(target.At(1, 1), Rgb(50, 100, 200));
    }
}

TEST(ImageStripTest, AnIndexOutsideTheStripLeavesTheTargetAlone)
{
    const ImageStrip strip = ThreeFrames();
    Bitmap target(7, 2);
    target.Fill(kBlack);
    target.Set(6, 1, Rgb(1, 2, 3));
    const Bitmap before = target;
    // Valid indices are 0 to 2, so 3 is the first one past the end; the extremes would expose an
    // index multiplied before it is checked.
    for (const std::int32_t index : {-1, 3, 4, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(strip.GetBitmap(index, target)) << index;
        EXPECT_EQ(target, before) << index;
    }
    Bitmap empty;
    // A default strip has no frames, so even index 0 is outside it.
    EXPECT_FALSE(ImageStrip().GetBitmap(0, empty));
    EXPECT_TRUE(empty.Empty());
}

TEST(ImageStripTest, AnEmptyStripIsWhollyTransparent)
{
    const ImageStrip strip(25, 39, 9);
    EXPECT_EQ(strip.Count(), 9);
    Bitmap target;
    // 8 is the last of the nine frames.
    ASSERT_TRUE(strip.GetBitmap(8, target));
    EXPECT_EQ(target.Width(), 25);
    EXPECT_EQ(target.Height(), 39);
    for (std::int32_t y = 0; y < 39; ++y)
        for (std::int32_t x = 0; x < 25; ++x)
            ASSERT_TRUE(strip.Transparent(8, x, y));
    EXPECT_EQ(target.At(12, 20), kWhite);
}

TEST(ImageStripTest, ShortOrOddInputGivesNoFrames)
{
    // 80 bytes, exactly enough for 10 x 2 pixels.
    std::vector<std::uint8_t> rgba(10 * 2 * 4, 255);
    // 10 / 4 gives 2 whole frames and leaves 2 columns over.
    EXPECT_EQ(ImageStrip::FromRgba(rgba, 10, 2, 4).Count(), 2); // the leftover columns are no frame
    // 10 x 3 pixels would need 120 bytes.
    EXPECT_EQ(ImageStrip::FromRgba(rgba, 10, 3, 5).Count(), 0); // too few bytes
    // A frame width of 0 has to be caught before the picture's width is divided by it.
    EXPECT_EQ(ImageStrip::FromRgba(rgba, 10, 2, 0).Count(), 0);
}

}
}
