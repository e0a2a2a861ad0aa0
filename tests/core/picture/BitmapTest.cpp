// SPDX-License-Identifier: MIT
#include "core/picture/Bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace fish {
namespace {

const Pixel kRed = Rgb(255, 0, 0);
const Pixel kBlue = Rgb(0, 0, 255);

// A 4x3 source whose pixels all differ: value 0xFF000000 + 16 y + x.
Bitmap Numbered(std::int32_t w = 4, std::int32_t h = 3)
{
    Bitmap b(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            b.Set(x, y, 0xFF000000u + Pixel(16 * y + x));
    return b;
}

TEST(BitmapTest, ResizingGivesAWhiteBitmapOfThatSize)
{
    Bitmap b(3, 2);
    b.Fill(kRed);
    b.SetSize(5, 4);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 4);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(b.At(x, y), kWhite);
    b.Fill(kRed);
    b.SetSize(5, 4); // the same size is white again, too
    EXPECT_EQ(b.At(4, 3), kWhite);
    b.SetSize(-3, 7);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
}

TEST(BitmapTest, DrawClipsAtEveryEdge)
{
    struct Case {
        std::int32_t x, y;
        std::int32_t firstX,
            firstY;           // where the source's pixel (0, 0) or its first visible one lands
        std::int32_t visible; // number of source pixels that land
    };
    const Case cases[] = {
        {0, 0, 0, 0, 12},
        {2, 1, 2, 1, 12},
        {-1, 0, 0, 0, 9},
        {-3, -2, 0, 0, 1},
        {6, 0, 6, 0, 6},
        {7, 4, 7, 4, 1},
        {8, 0, 0, 0, 0},
        {-4, 0, 0, 0, 0},
        {0, 5, 0, 0, 0},
        {INT_MAX, 0, 0, 0, 0},
        {INT_MIN, INT_MIN, 0, 0, 0},
        {INT_MAX - 2, INT_MAX, 0, 0, 0},
    };
    const Bitmap source = Numbered();
    for (const Case& c : cases) {
        Bitmap target(8, 5);
        target.Draw(source, c.x, c.y);
        int landed = 0;
        for (std::int32_t y = 0; y < 5; ++y) {
            for (std::int32_t x = 0; x < 8; ++x) {
                if (target.At(x, y) == kWhite)
                    continue;
                ++landed;
                // Every pixel that landed is the source pixel that belongs there.
                const std::int64_t sx = std::int64_t(x) - c.x;
                const std::int64_t sy = std::int64_t(y) - c.y;
                ASSERT_EQ(target.At(x, y), 0xFF000000u + Pixel(16 * sy + sx)) << c.x << "," << c.y;
            }
        }
        EXPECT_EQ(landed, c.visible) << c.x << "," << c.y;
    }
}

TEST(BitmapTest, CopyRectTakesOnlyThatArea)
{
    const Bitmap source = Numbered();
    Bitmap target(6, 6);
    target.CopyRect(source, {1, 1, 2, 5}, 3, 0); // the area reaches below the source: clipped
    EXPECT_EQ(target.At(3, 0), source.At(1, 1));
    EXPECT_EQ(target.At(4, 1), source.At(2, 2));
    EXPECT_EQ(target.At(3, 2), kWhite);
    EXPECT_EQ(target.At(2, 0), kWhite);
    EXPECT_EQ(target.At(5, 0), kWhite);
}

TEST(BitmapTest, TransparentDrawKeysOnTheBottomLeftColour)
{
    // A 3x2 source: top row red, white, blue; bottom row white, red, white.
    Bitmap source(3, 2);
    source.Set(0, 0, kRed);
    source.Set(2, 0, kBlue);
    source.Set(1, 1, kRed);
    Bitmap target(4, 3);
    target.Fill(kBlack);
    target.DrawTransparent(source, 1, 1);
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(2, 1), kBlack); // white in the source: the scene shows through
    EXPECT_EQ(target.At(3, 1), kBlue);
    EXPECT_EQ(target.At(1, 2), kBlack);
    EXPECT_EQ(target.At(2, 2), kRed);

    // Now the key is red: white pixels are drawn, red ones are holes.
    source.Set(0, 1, kRed);
    target.Fill(kBlack);
    target.DrawTransparent(source, 1, 1);
    EXPECT_EQ(target.At(1, 1), kBlack);
    EXPECT_EQ(target.At(2, 1), kWhite);
    EXPECT_EQ(target.At(2, 2), kBlack);

    // An empty source draws nothing, and a source hanging off the edge is clipped.
    target.Fill(kBlack);
    target.DrawTransparent(Bitmap{}, 0, 0);
    target.DrawTransparent(source, -2, 2);
    EXPECT_EQ(target.At(0, 2), kBlue);
    const Bitmap before = target;
    target.DrawTransparent(source, INT_MIN, INT_MAX);
    target.DrawTransparent(source, INT_MAX, -1);
    EXPECT_EQ(target, before);
}

TEST(BitmapTest, StretchKeepsFlatColoursAndFillsTheArea)
{
    struct Case {
        std::int32_t sw, sh, tw, th;
    };
    for (const Case c : {Case{400, 601, 800, 575}, Case{600, 400, 800, 600}, Case{3, 2, 1920, 1080},
                         Case{2000, 1500, 120, 90}, Case{1, 1, 7, 5}}) {
        Bitmap source(c.sw, c.sh);
        source.Fill(Rgb(12, 140, 201));
        Bitmap target(c.tw + 2, c.th + 2);
        target.StretchDraw(source, {1, 1, c.tw, c.th});
        for (std::int32_t y = 0; y < c.th + 2; ++y) {
            for (std::int32_t x = 0; x < c.tw + 2; ++x) {
                const bool inside = x >= 1 && y >= 1 && x <= c.tw && y <= c.th;
                ASSERT_EQ(target.At(x, y), inside ? Rgb(12, 140, 201) : kWhite)
                    << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th << " at " << x << ","
                    << y;
            }
        }
    }
}

TEST(BitmapTest, StretchFiltersWhenShrinkingAndSmoothsWhenEnlarging)
{
    // Shrinking a one-pixel black-and-white checkerboard by 4 averages it to mid grey, where a
    // plain pick of pixels would give black or white.
    Bitmap checker(64, 64);
    for (std::int32_t y = 0; y < 64; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            checker.Set(x, y, (x + y) % 2 ? kWhite : kBlack);
    Bitmap small(16, 16);
    small.StretchDraw(checker, small.Bounds());
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 16; ++x)
            ASSERT_LE(std::abs(int(small.At(x, y) & 0xFF) - 128), 1) << x << "," << y;

    // Enlarging a black-to-white step by 8 gives a ramp that rises without jumps of a full step.
    Bitmap step(2, 1);
    step.Set(0, 0, kBlack);
    Bitmap wide(16, 1);
    wide.StretchDraw(step, wide.Bounds());
    EXPECT_EQ(wide.At(0, 0), kBlack);
    EXPECT_EQ(wide.At(15, 0), kWhite);
    int previous = 0;
    for (std::int32_t x = 0; x < 16; ++x) {
        const int v = int(wide.At(x, 0) & 0xFF);
        EXPECT_GE(v, previous);
        EXPECT_LE(v - previous, 40);
        previous = v;
    }

    // The same size copies pixel for pixel.
    const Bitmap source = Numbered(5, 4);
    Bitmap same(5, 4);
    same.StretchDraw(source, same.Bounds());
    EXPECT_EQ(same, source);
}

}
}
