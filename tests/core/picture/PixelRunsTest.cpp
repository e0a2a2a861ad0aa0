// SPDX-License-Identifier: MIT
#include "core/picture/Bitmap.h"

#include <gtest/gtest.h>

#include <random>

namespace fish {
namespace {

// A 9 x 5 picture on a white key with opaque colours, an opaque pure-white hole in the middle of
// a run, a run touching each edge, and a fully transparent row.
Bitmap Sprite()
{
    Bitmap b(9, 5);
    const Pixel c = Rgb(200, 40, 10);
    for (std::int32_t x = 0; x < 9; ++x) {
        b.Set(x, 0, c); // a whole row
        if (x >= 2 && x <= 6)
            b.Set(x, 2, x == 4 ? kWhite : Rgb(10, std::uint8_t(20 * x), 30)); // white hole at 4
    }
    b.Set(8, 3, c); // right edge
    b.Set(0, 1, c); // left edge, row 1
    // row 4 stays white, so the bottom-left pixel (the key) is white
    return b;
}

TEST(PixelRuns, SplitAtTheKeyColourOnly)
{
    const auto runs = RunsNotOfColour(Sprite(), kWhite);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].Y, 0);
    EXPECT_EQ(runs[0].X, 0);
    EXPECT_EQ(runs[0].Length, 9);
    EXPECT_EQ(runs[1].Y, 1);
    EXPECT_EQ(runs[1].X, 0);
    EXPECT_EQ(runs[1].Length, 1);
    EXPECT_EQ(runs[2].Y, 2);
    EXPECT_EQ(runs[2].X, 2);
    EXPECT_EQ(runs[2].Length, 2);
    EXPECT_EQ(runs[3].Y, 2);
    EXPECT_EQ(runs[3].X, 5);
    EXPECT_EQ(runs[3].Length, 2);
    EXPECT_EQ(runs[4].Y, 3);
    EXPECT_EQ(runs[4].X, 8);
    EXPECT_EQ(runs[4].Length, 1);
}

TEST(PixelRuns, DrawTheSamePictureAsTheColourKeyEverywhere)
{
    const Bitmap sprite = Sprite();
    const auto runs = RunsNotOfColour(sprite, sprite.At(0, sprite.Height() - 1));
    Bitmap ground(20, 12);
    std::mt19937 noise(7);
    for (std::int32_t y = 0; y < ground.Height(); ++y)
        for (std::int32_t x = 0; x < ground.Width(); ++x)
            ground.Set(x, y, 0xFF000000u | (noise() & 0xFFFFFFu));

    // Every placement from wholly outside on one side to wholly outside on the other, and far away.
    for (std::int32_t y = -7; y <= 14; ++y) {
        for (std::int32_t x = -11; x <= 22; ++x) {
            Bitmap keyed = ground, runsDrawn = ground;
            keyed.DrawTransparent(sprite, x, y);
            runsDrawn.DrawRuns(sprite, runs, x, y);
            ASSERT_TRUE(std::equal(keyed.Pixels(), keyed.Pixels() + 240, runsDrawn.Pixels()))
                << "at " << x << "," << y;
        }
    }
    Bitmap far = ground;
    far.DrawRuns(sprite, runs, INT32_MIN + 3, INT32_MAX - 2);
    EXPECT_TRUE(std::equal(far.Pixels(), far.Pixels() + 240, ground.Pixels()));
}

}
}
