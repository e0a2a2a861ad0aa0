// SPDX-License-Identifier: MIT
#include "core/picture/Resample.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstdlib>

namespace fish {
namespace {

// Checks scaling of opaque pictures, of pictures with a transparency mask, and direct drawing by
// nearest pixel. Small pictures are built by hand, scaled, and compared with values that follow
// from the arithmetic. The resampling tests mostly run through both filters, with exact results
// where the mean is a whole number and a tolerance where rounding or the filter's shape plays a
// part. The channel helpers split a pixel so that each colour can have its own tolerance. The last
// test gives every case a fresh target, so that pixels left alone can be told from drawn ones.
std::uint8_t Red(Pixel p)
{
    return std::uint8_t(p >> 16);
}
std::uint8_t Green(Pixel p)
{
    return std::uint8_t(p >> 8);
}
std::uint8_t Blue(Pixel p)
{
    return std::uint8_t(p);
}

// Tests whose rule holds for both filters loop over this list, so a filter added here is covered
// by them too.
const ResampleFilter kFilters[] = {ResampleFilter::Lanczos3, ResampleFilter::AreaAverage};

TEST(ResampleTest, AFlatPictureKeepsItsColourAtEverySize)
{
    Bitmap flat(37, 23);
    flat.Fill(Rgb(200, 31, 90));
    for (ResampleFilter filter : kFilters) {
        // The sizes cover no change, growing one way while shrinking the other, and a single
        // pixel. The colour survives exactly only if the weights for each target pixel add up to
        // one, also at the edges where part of the filter falls outside the picture.
        for (const auto& [w, h] :
             {std::pair{37, 23}, std::pair{100, 11}, std::pair{5, 80}, std::pair{1, 1}}) {
            const Bitmap scaled = ResampleOpaque(flat, w, h, filter);
            ASSERT_EQ(scaled.Width(), w);
            ASSERT_EQ(scaled.Height(), h);
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x)
                    ASSERT_EQ(scaled.At(x, y), Rgb(200, 31, 90))
                        << w << "x" << h << " at " << x << "," << y;
        }
    }
}

TEST(ResampleTest, SameSizeLanczosIsACopy)
{
    Bitmap noise(19, 13);
    // Red runs past 255 and wraps (18 * 37 + 12 * 11 = 798), which gives sharp jumps between
    // neighbours. Any blur or shift would show.
    for (std::int32_t y = 0; y < 13; ++y)
        for (std::int32_t x = 0; x < 19; ++x)
            noise.Set(x, y,
                      Rgb(std::uint8_t(x * 37 + y * 11), std::uint8_t(x * y),
                          std::uint8_t(255 - x * 13)));
    // At the same size the samples lie at whole distances from the centre, where the Lanczos curve
    // is 1 at zero and 0 elsewhere. Each pixel therefore takes itself alone.
    EXPECT_EQ(ResampleOpaque(noise, 19, 13, ResampleFilter::Lanczos3), noise);
}

TEST(ResampleTest, AreaAverageTakesTheMeanOfTheAreaUnderEachPixel)
{
    // Halving: each target pixel is the mean of a 2 x 2 block.
    Bitmap checker(4, 2);
    const Pixel a = Rgb(0, 100, 40), b = Rgb(200, 0, 40);
    // Each 2 x 2 block holds two of each colour, so red is (0 + 200 + 200 + 0) / 4 = 100 and green
    // is 50. Blue is equal in both and must stay 40.
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            checker.Set(x, y, (x + y) % 2 ? a : b);
    const Bitmap half = ResampleOpaque(checker, 2, 1, ResampleFilter::AreaAverage);
    EXPECT_EQ(half.At(0, 0), Rgb(100, 50, 40));
    EXPECT_EQ(half.At(1, 0), Rgb(100, 50, 40));

    // A third: one column of 3 white and 0 black gives white; 1 of 3 gives a third.
    Bitmap stripes(3, 1);
    stripes.Set(0, 0, Rgb(255, 255, 255));
    stripes.Set(1, 0, Rgb(0, 0, 0));
    stripes.Set(2, 0, Rgb(0, 0, 0));
    // 255 / 3 = 85 is the mean of the stored values. Averaging in linear light would give a
    // brighter grey.
    EXPECT_EQ(ResampleOpaque(stripes, 1, 1, ResampleFilter::AreaAverage).At(0, 0), Rgb(85, 85, 85));
}

TEST(ResampleTest, ShrinkingDoesNotAlias)
{
    // One-pixel stripes shrunk by 4: a plain sampler would pick whole stripes; a filter that
    // averages gives a mid grey everywhere.
    Bitmap stripes(200, 4);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 200; ++x)
            stripes.Set(x, y, x % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    for (ResampleFilter filter : kFilters) {
        const Bitmap small = ResampleOpaque(stripes, 50, 4, filter);
        // Two columns at each side are left out, since the filter can reach past the picture there
        // and upset the balance of black and white. The true mean is 127.5, and the tolerance of 4
        // leaves room for rounding and ripple.
        for (std::int32_t x = 2; x < 48; ++x)
            EXPECT_NEAR(Red(small.At(x, 1)), 128, 4) << int(filter) << " at " << x;
    }
}

// A 12 x 12 frame: an opaque square of `colour` from (3, 3) to (9, 9), transparent (and black)
// around it.
MaskedPicture Square(Pixel colour)
{
    MaskedPicture p;
    p.Colours.SetSize(12, 12);
    p.Colours.Fill(kBlack);
    // One mask entry per pixel, row by row: 1 is transparent, 0 opaque. The count must match the
    // 12 x 12 size set above.
    p.Clear.assign(144, 1);
    for (std::int32_t y = 3; y < 9; ++y) {
        for (std::int32_t x = 3; x < 9; ++x) {
            p.Colours.Set(x, y, colour);
            p.Clear[std::size_t(y) * 12 + x] = 0;
        }
    }
    return p;
}

TEST(ResampleTest, MaskedEdgesTakeNoColourFromTheTransparentPixels)
{
    // The transparent pixels are black: filtered straight, the square's rim would darken.
    const Pixel colour = Rgb(230, 180, 40);
    const MaskedPicture square = Square(colour);
    for (ResampleFilter filter : kFilters) {
        // Two sizes grow the frame and two shrink it. None is a multiple or a divisor of 12, so
        // target pixels straddle the square's edges, where black could leak in.
        for (std::int32_t size : {27, 21, 9, 5}) {
            const MaskedPicture scaled =
                ResampleMasked(square.Colours, square.Clear, size, size, filter);
            ASSERT_EQ(scaled.Colours.Width(), size);
            int opaque = 0;
            for (std::int32_t y = 0; y < size; ++y) {
                for (std::int32_t x = 0; x < size; ++x) {
                    const Pixel p = scaled.Colours.At(x, y);
                    if (scaled.Transparent(x, y)) {
                        EXPECT_EQ(p, kBlack) << "transparent pixels stay black";
                        continue;
                    }
                    ++opaque;
                    // A rim pixel mixed half with black would have a red of about 115, far outside
                    // this tolerance.
                    EXPECT_NEAR(Red(p), 230, 3) << size << " at " << x << "," << y;
                    EXPECT_NEAR(Green(p), 180, 3) << size << " at " << x << "," << y;
                    EXPECT_NEAR(Blue(p), 40, 3) << size << " at " << x << "," << y;
                }
            }
            // The square covers half the frame's width, so about a quarter of the pixels.
            const double share = double(opaque) / (size * size);
            // The exact share is 36 / 144 = 0.25, but small sizes round coarsely. At size 5 by
            // area, the square spans 1.25 to 3.75, its corner pixels are 0.75 * 0.75 = 0.56
            // covered, and 9 of 25 pixels are opaque: 0.36, just within the tolerance.
            EXPECT_NEAR(share, 0.25, 0.12) << size;
        }
    }
}

TEST(ResampleTest, TheMaskIsCutAtHalfCoverage)
{
    // Halved by area: a 2 x 2 block with two opaque pixels is half covered (opaque), one with
    // one is a quarter covered (transparent).
    MaskedPicture p;
    p.Colours.SetSize(4, 2);
    p.Colours.Fill(Rgb(10, 20, 30));
    // Columns 0 and 1 form the block with two opaque pixels, columns 2 and 3 the one with a single
    // opaque pixel. Exactly half must count as opaque.
    p.Clear = {0, 1, 0, 1, //
               0, 1, 1, 1};
    const MaskedPicture half =
        ResampleMasked(p.Colours, p.Clear, 2, 1, ResampleFilter::AreaAverage);
    EXPECT_FALSE(half.Transparent(0, 0));
    EXPECT_EQ(half.Colours.At(0, 0), Rgb(10, 20, 30));
    EXPECT_TRUE(half.Transparent(1, 0));

    // Doubled, the square's outline stays where it was: the pixels just inside the old edge
    // are opaque, those just outside transparent.
    const MaskedPicture square = Square(Rgb(1, 2, 3));
    const MaskedPicture twice =
        ResampleMasked(square.Colours, square.Clear, 24, 24, ResampleFilter::Lanczos3);
    // The square from 3 to 9 becomes 6 to 18, so 6 and 17 are its first and last columns. Only the
    // left and right edges are checked, along every row of the square.
    for (std::int32_t i = 6; i < 18; ++i) {
        EXPECT_FALSE(twice.Transparent(6, i)) << i;
        EXPECT_FALSE(twice.Transparent(17, i)) << i;
        EXPECT_TRUE(twice.Transparent(5, i)) << i;
        EXPECT_TRUE(twice.Transparent(18, i)) << i;
    }
}

TEST(ResampleTest, EmptyOrBadInputGivesAnEmptyPicture)
{
    EXPECT_TRUE(ResampleOpaque(Bitmap(), 10, 10, ResampleFilter::Lanczos3).Empty());
    EXPECT_TRUE(ResampleOpaque(Bitmap(4, 4), 0, 10, ResampleFilter::Lanczos3).Empty());
    // A 4 x 4 picture needs 16 mask entries. A mask of the wrong length gives an empty picture,
    // not a partly masked one.
    const std::vector<std::uint8_t> tooShort(3, 0);
    EXPECT_TRUE(
        ResampleMasked(Bitmap(4, 4), tooShort, 8, 8, ResampleFilter::AreaAverage).Colours.Empty());
}

TEST(DrawNearest, EachTargetPixelTakesTheSourcePixelUnderItsCentre)
{
    // A 2x2 picture of four colours.
    Bitmap source(2, 2);
    source.Set(0, 0, Rgb(1, 0, 0));
    source.Set(1, 0, Rgb(2, 0, 0));
    source.Set(0, 1, Rgb(3, 0, 0));
    source.Set(1, 1, kWhite);
    struct Case {
        const char* what;
        Rect to;
        std::optional<Pixel> key;
        std::int32_t x, y; // a target pixel
        Pixel expected;
    };
    const Pixel ground = Rgb(9, 9, 9);
    // The source column is (column within the area + 0.5) * 2 / area width, rounded down, and rows
    // work alike. For the stretched case, target 5 is column 3 of the area: 3.5 * 2 / 4 = 1.75, so
    // column 1. For the clipped case, target 0 is also column 3: 3.5 * 2 / 6 = 1.17, again column
    // 1. Clipping must not restart the count at the target's edge.
    const Case cases[] = {
        {"as it is", {0, 0, 2, 2}, std::nullopt, 1, 0, Rgb(2, 0, 0)},
        {"tripled: the block's last pixel", {0, 0, 6, 6}, std::nullopt, 2, 5, Rgb(3, 0, 0)},
        {"tripled: the next block", {0, 0, 6, 6}, std::nullopt, 3, 2, Rgb(2, 0, 0)},
        {"placed and stretched", {2, 1, 4, 2}, std::nullopt, 5, 2, kWhite},
        {"outside the area the target is left", {2, 1, 4, 2}, std::nullopt, 1, 1, ground},
        {"the key is left out", {0, 0, 4, 4}, kWhite, 3, 3, ground},
        {"other colours are drawn with a key", {0, 0, 4, 4}, kWhite, 0, 3, Rgb(3, 0, 0)},
        {"halved", {0, 0, 1, 1}, std::nullopt, 0, 0, kWhite},
        {"clipped at the left and top", {-3, -3, 6, 6}, std::nullopt, 0, 0, kWhite},
    };
    for (const Case& c : cases) {
        Bitmap target(6, 6);
        target.Fill(ground);
        DrawNearest(target, source, c.to, c.key);
        EXPECT_EQ(target.At(c.x, c.y), c.expected) << c.what;
    }
    Bitmap untouched(4, 4);
    untouched.Fill(ground);
    // In turn: an area wholly outside the target, a source without pixels, and an area of zero
    // width, by which nothing can be divided.
    DrawNearest(untouched, source, {10, 10, 4, 4});
    DrawNearest(untouched, Bitmap(), {0, 0, 4, 4});
    DrawNearest(untouched, source, {0, 0, 0, 4});
    EXPECT_EQ(untouched.At(0, 0), ground) << "nothing to draw, or nowhere to draw it";
}

}
}
