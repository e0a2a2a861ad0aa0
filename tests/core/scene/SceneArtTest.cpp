// SPDX-License-Identifier: MIT
// The art prepared for one scale: which art it is drawn from, and the rules every prepared frame
// keeps (its size, its transparent bottom-left pixel, no opaque pure white).

#include "core/scene/SceneArt.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace fish {
namespace {

using test::FrameColour;

// The colour of the double-size art's frames: unlike any design-size frame's.
Pixel LargeColour(int strip, int image)
{
    return Rgb(std::uint8_t(250 - strip * 5), std::uint8_t(40 + image * 20), 200);
}

// Synthetic double-size art: the design shapes doubled, each frame one colour of its own inside a
// two-pixel transparent border; the bubble a block of another blue on white.
AssetCatalog LargeSyntheticArt()
{
    AssetCatalog c;
    auto strip = [](const StripShape& shape, int number) {
        const std::int32_t fw = 2 * shape.Width, fh = 2 * shape.Height, width = fw * shape.Count;
        std::vector<std::uint8_t> rgba(std::size_t(width) * fh * 4, 0);
        for (std::int32_t y = 2; y + 2 < fh; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int32_t inFrame = x % fw;
                if (inFrame < 2 || inFrame + 2 >= fw)
                    continue;
                const Pixel colour = LargeColour(number, x / fw);
                std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
                p[0] = std::uint8_t(colour >> 16);
                p[1] = std::uint8_t(colour >> 8);
                p[2] = std::uint8_t(colour);
                p[3] = 255;
            }
        }
        return ImageStrip::FromRgba(rgba, width, fh, fw);
    };
    for (int n = 1; n <= 11; ++n)
        c.FishStrip(n) = strip(kFishStrips[std::size_t(n - 1)], n);
    c.SubImgList = strip(kSubmarineStrip, 12);
    c.DiverImgList = strip(kDiverStrip, 13);
    c.BubbleImage.Transparent = true;
    c.BubbleImage.Graphic.SetSize(2 * kBubblePicture.Width, 2 * kBubblePicture.Height);
    c.BubbleImage.Graphic.FillRect({20, 40, 60, 200}, Rgb(60, 90, 250));
    return c;
}

// The colour at the middle of frame `image` of a drawn strip.
Pixel Middle(const DrawnStrip& strip, std::int32_t image)
{
    const Bitmap* frame = strip.Composed(image);
    return frame ? frame->At(frame->Width() / 2, frame->Height() / 2) : 0;
}

TEST(SceneArtTest, EachScaleIsDrawnFromTheArtMadeForIt)
{
    const AssetCatalog design = test::SyntheticAssets();
    const AssetCatalog large = LargeSyntheticArt();
    const auto designStrips = SceneStrips(design);
    const auto largeStrips = SceneStrips(large);
    enum class From { DesignAsIs, LargeAsIs, Large, Design };
    struct Case {
        std::int32_t windowWidth, windowHeight;
        bool withLarge;
        From from;
    };
    const Case cases[] = {
        {800, 600, true, From::DesignAsIs}, {1600, 1200, true, From::LargeAsIs},
        {1920, 1080, true, From::Large},    {3840, 2160, true, From::Large},
        {1050, 610, true, From::Large},     {1920, 1080, false, From::Design},
        {320, 240, true, From::Design},     {640, 500, true, From::Design},
    };
    for (const Case& c : cases) {
        const SceneGeometry g = FitScene(c.windowWidth, c.windowHeight);
        SceneArt art;
        art.Prepare(design, c.withLarge ? &large : nullptr, g);
        const std::string what = std::to_string(c.windowWidth) + "x" +
                                 std::to_string(c.windowHeight) +
                                 (c.withLarge ? " with" : " without") + " double-size art";
        for (std::size_t i = 0; i < 13; ++i) {
            const DrawnStrip& drawn = art.Strip(i);
            const int number = int(i) + 1;
            ASSERT_EQ(drawn.Width(), g.LengthToWindow(designStrips[i]->Width())) << what;
            ASSERT_EQ(drawn.Height(), g.LengthToWindow(designStrips[i]->Height())) << what;
            for (std::int32_t k = 0; k < designStrips[i]->Count(); ++k) {
                switch (c.from) {
                case From::DesignAsIs:
                    EXPECT_EQ(drawn.Composed(k), designStrips[i]->Composed(k)) << what;
                    break;
                case From::LargeAsIs:
                    // A copy: the double-size art need not outlive the art made from it.
                    ASSERT_NE(drawn.Composed(k), nullptr) << what;
                    EXPECT_NE(drawn.Composed(k), largeStrips[i]->Composed(k)) << what;
                    EXPECT_TRUE(*drawn.Composed(k) == *largeStrips[i]->Composed(k)) << what;
                    EXPECT_EQ(drawn.Runs(k).size(), largeStrips[i]->KeyedRuns(k).size()) << what;
                    break;
                case From::Large:
                    EXPECT_EQ(Middle(drawn, k), LargeColour(number, k))
                        << what << " strip " << number;
                    break;
                case From::Design:
                    EXPECT_EQ(Middle(drawn, k), FrameColour(number, k))
                        << what << " strip " << number;
                    break;
                }
            }
            EXPECT_EQ(drawn.Composed(designStrips[i]->Count()), nullptr);
            EXPECT_TRUE(drawn.Runs(-1).empty());
        }
    }
}

TEST(SceneArtTest, TheBubbleLosesItsWhiteGroundBeforeItIsFiltered)
{
    // Filtered with its white ground, the bubble's edges would turn pale; with the ground made
    // transparent first, every pixel that shows is the bubble's own colour.
    const AssetCatalog design = test::SyntheticAssets();
    const AssetCatalog large = LargeSyntheticArt();
    for (const auto& [w, h, withLarge, colour] :
         {std::tuple{1920, 1080, true, Rgb(60, 90, 250)},
          std::tuple{1920, 1080, false, test::kBubbleColour},
          std::tuple{320, 240, true, test::kBubbleColour},
          std::tuple{1600, 1200, true, Rgb(60, 90, 250)}}) {
        const SceneGeometry g = FitScene(w, h);
        SceneArt art;
        art.Prepare(design, withLarge ? &large : nullptr, g);
        const DrawnStrip& bubble = art.Bubble();
        ASSERT_EQ(bubble.Width(), g.LengthToWindow(kBubblePicture.Width));
        ASSERT_EQ(bubble.Height(), g.LengthToWindow(kBubblePicture.Height));
        const Bitmap& picture = *bubble.Composed(0);
        std::size_t shown = 0;
        for (const PixelRun& run : bubble.Runs(0)) {
            for (std::int32_t x = run.X; x < run.X + run.Length; ++x) {
                const Pixel p = picture.At(x, run.Y);
                ASSERT_NEAR(p & 0xFF, colour & 0xFF, 3)
                    << w << "x" << h << " at " << x << "," << run.Y;
                ASSERT_NEAR((p >> 8) & 0xFF, (colour >> 8) & 0xFF, 3) << w << "x" << h;
                ASSERT_NEAR((p >> 16) & 0xFF, (colour >> 16) & 0xFF, 3) << w << "x" << h;
                ++shown;
            }
        }
        EXPECT_GT(shown, 0u);
    }
}

// Checks every prepared frame of the carried art at one window size.
// The share of a design frame's pixels that show.
double OpaqueShare(const ImageStrip& strip, std::int32_t image)
{
    std::size_t opaque = 0;
    for (std::uint8_t clear : strip.Mask(image))
        opaque += clear == 0;
    return double(opaque) / double(strip.Mask(image).size());
}

void ExpectFramesKeepTheRules(const SceneArt& art, const SceneGeometry& g, const std::string& what)
{
    const auto designStrips = SceneStrips(EmbeddedAssets());
    for (std::size_t i = 0; i < 13; ++i) {
        const DrawnStrip& drawn = art.Strip(i);
        const ImageStrip& design = *designStrips[i];
        // One scale both ways: each side is the design side times the scale, within a pixel.
        EXPECT_LE(std::fabs(drawn.Width() - design.Width() * g.Scale()), 0.5 + 1e-9)
            << what << " strip " << i + 1;
        EXPECT_LE(std::fabs(drawn.Height() - design.Height() * g.Scale()), 0.5 + 1e-9)
            << what << " strip " << i + 1;
        for (std::int32_t k = 0; k < design.Count(); ++k) {
            const Bitmap& frame = *drawn.Composed(k);
            ASSERT_EQ(frame.At(0, frame.Height() - 1), kWhite)
                << what << " strip " << i + 1 << " frame " << k;
            // The runs are exactly the pixels that are not white: no opaque pixel is white.
            std::vector<char> shown(std::size_t(frame.Width()) * frame.Height(), 0);
            for (const PixelRun& run : drawn.Runs(k))
                for (std::int32_t x = run.X; x < run.X + run.Length; ++x)
                    shown[std::size_t(run.Y) * frame.Width() + x] = 1;
            std::size_t opaque = 0;
            for (std::int32_t y = 0; y < frame.Height(); ++y) {
                for (std::int32_t x = 0; x < frame.Width(); ++x) {
                    const bool white = frame.At(x, y) == kWhite;
                    ASSERT_EQ(bool(shown[std::size_t(y) * frame.Width() + x]), !white)
                        << what << " strip " << i + 1 << " frame " << k << " at " << x << "," << y;
                    opaque += !white;
                }
            }
            // The outline is where the art has it: as much of the frame shows as at the design
            // size.
            EXPECT_NEAR(double(opaque) / (double(frame.Width()) * frame.Height()),
                        OpaqueShare(design, k), 0.03)
                << what << " strip " << i + 1 << " frame " << k;
        }
    }
}

TEST(SceneArtTest, TheCarriedArtKeepsItsRulesAtEveryScale)
{
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{1280, 1024},
                               std::pair{320, 240}, std::pair{1600, 1200}}) {
        const SceneGeometry g = FitScene(w, h);
        SceneArt art;
        art.Prepare(EmbeddedAssets(), &EmbeddedDoubleSizeArt(), g);
        ExpectFramesKeepTheRules(art, g, std::to_string(w) + "x" + std::to_string(h));
    }
}

}
}
