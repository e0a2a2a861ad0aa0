// SPDX-License-Identifier: MIT
// The quick start: the first picture comes before the art for the size is made, and the frames
// after it are exactly those of a scene prepared the usual way.

#include "core/scene/FishScene.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

// Compares two ways of starting a scene by the pictures handed to the host. RunScene seeds a
// scene, prepares it and draws it with a Recorder as output. The Recorder copies bitmaps and
// change rectangles, because the scene goes on drawing into its buffer and a span owns nothing. A
// quick run yields one picture more than a usual one, the sketch at index 0, so its frame i + 1 is
// held against frame i. The remaining tests drive a scene directly to check its buffers, its bands
// and the built-in art.
struct Recorder final : SceneOutput {
    std::vector<Bitmap> shown; // each picture handed over, as it was then
    std::vector<std::vector<Rect>> changed;
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> c) override
    {
        shown.push_back(scene);
        changed.emplace_back(c.begin(), c.end());
    }
    void ShowTicker(std::int32_t) override {}
};

// Turns on bubbles, submarine and diver together, so that a difference in any of their art would
// show when frames are compared. Background counts from 0 here: 2 selects the picture the tests
// look up as kBackgroundColours[2].
Parametertype Everything()
{
    Parametertype p;
    p.Speed = 5;
    p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    p.Background = 2;
    p.Message = "Hello";
    return p;
}

// Draws `frames` frames of a scene in a width x height window, with or without the quick start
// (and its sketch first); returns the pictures the host was handed.
std::vector<Bitmap> RunScene(FishScene& scene, std::int32_t width, std::int32_t height, bool quick,
                             int frames)
{
    Recorder host;
    // Both runs need the same seed, set before the scene is prepared; otherwise their random
    // choices would differ and the frames could not be compared pixel by pixel.
    scene.Random().SeedRandomWith(4242);
    scene.SetOutput(&host);
    // Must come before PrepareScene, which either makes the art at once or leaves the scene in the
    // Preparing state.
    scene.SetQuickStart(quick);
    scene.PrepareScene(Everything(), FitScene(width, height), std::nullopt, 40);
    scene.StartScene();
    // The sketch has to be asked for before the first DrawFrame, since that call makes the art and
    // ends the Preparing state.
    if (quick)
        scene.ShowSketch();
    for (int i = 0; i < frames; ++i)
        scene.DrawFrame();
    return host.shown;
}

TEST(QuickStartTest, TheSketchComesFirstAndTheFramesAreThoseOfAPreparedScene)
{
    const AssetCatalog assets = test::SyntheticAssets();
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{800, 600}, std::pair{320, 240}}) {
        const std::string what = std::to_string(w) + "x" + std::to_string(h);
        FishScene quick{assets};
        FishScene usual{assets};
        const std::vector<Bitmap> sketched = RunScene(quick, w, h, true, 8);
        const std::vector<Bitmap> prepared = RunScene(usual, w, h, false, 8);
        // With 8 frames drawn, the quick run hands over 9 pictures and the usual one 8. The
        // assertion also keeps the index i + 1 below within range.
        ASSERT_EQ(sketched.size(), prepared.size() + 1) << what;
        EXPECT_FALSE(quick.Preparing()) << what << ": the first frame prepares the art";

        // The sketch: the whole scene at the window's size, the background everywhere no sprite
        // is (background 3 is one colour in the synthetic art).
        const Bitmap& sketch = sketched.front();
        // The height is that of the scene without the ticker strip, so it is less than h: 575 rows
        // in a window of 800 x 600.
        ASSERT_EQ(sketch.Width(), w) << what;
        ASSERT_EQ(sketch.Height(), usual.WindowSceneHeight()) << what;
        EXPECT_EQ(sketch.At(w - 1, sketch.Height() - 1), test::kBackgroundColours[2]) << what;
        // Counts the pixels in the colour of frame 0 of fish 7; one is enough to show that the
        // sketch holds sprites and not just the background.
        int fishPixels = 0;
        for (std::int32_t y = 0; y < sketch.Height(); ++y)
            for (std::int32_t x = 0; x < w; ++x)
                fishPixels += sketch.At(x, y) == test::FrameColour(7, 0);
        EXPECT_GT(fishPixels, 0) << what << ": fish 7 starts on screen";

        for (std::size_t i = 0; i < prepared.size(); ++i)
            ASSERT_TRUE(sketched[i + 1] == prepared[i]) << what << " frame " << i + 1;
    }
}

TEST(QuickStartTest, ASceneWaitingForItsArtTakesTheDisplaysMemoryWithoutACopy)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene scene{assets};
    scene.SetQuickStart(true);
    scene.PrepareScene(Everything(), FitScene(1920, 1080), std::nullopt, 40);
    ASSERT_TRUE(scene.Preparing());
    EXPECT_TRUE(scene.SceneBmp().Empty()) << "no scene buffer of its own before the art";
    const std::int32_t rows = scene.WindowSceneHeight();
    EXPECT_EQ(rows, 1080 - FitScene(1920, 1080).LengthToWindow(kTickerStripHeight));

    // The fill value is a marker: finding it unchanged after ComposeInMemory shows that the scene
    // took over the pointer without writing to the pixels.
    std::vector<Pixel> display(std::size_t(1920) * std::size_t(rows), 0xFF123456u);
    scene.ComposeInMemory(display.data());
    EXPECT_EQ(scene.SceneBmp().Pixels(), display.data());
    EXPECT_EQ(display[12345], 0xFF123456u) << "nothing was copied into it";
    scene.StartScene();
    scene.DrawFrame();
    // The last element is the bottom right pixel, so the marker must have been overwritten right
    // to the end of the buffer.
    EXPECT_EQ(display.back(), test::kBackgroundColours[2]) << "the first frame is drawn whole";
    // The display vector is declared after the scene and is destroyed before it, so the scene must
    // let go of that memory first.
    scene.ComposeInOwnMemory();
}

TEST(QuickStartTest, ASketchOfAPreparedSceneIsItsPictureAsItStands)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene scene{assets};
    Recorder host;
    scene.SetOutput(&host);
    scene.PrepareScene(Everything(), FitScene(800, 600), std::nullopt, 40);
    EXPECT_FALSE(scene.Preparing()) << "without the quick start the art is made at once";
    scene.StartScene();
    scene.ShowSketch();
    // A band of the sketch is the same rows of the whole sketch.
    Bitmap band(800, 64);
    // The band's own height sets how many rows are wanted: 64 from row 300 on, that is rows 300 to
    // 363 of 575.
    scene.SketchRows(band, 300);
    Bitmap rows(800, 64);
    rows.CopyRect(scene.SceneBmp(), {0, 300, 800, 64}, 0, 0);
    EXPECT_TRUE(band == rows);
    scene.DrawFrame();
    // One picture from ShowSketch and one from DrawFrame; SketchRows fills the caller's bitmap and
    // hands the host nothing.
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.changed.front().front(), (Rect{0, 0, 800, 575}));
    EXPECT_TRUE(host.changed.back().size() == 1 &&
                host.changed.back().front() == Rect(0, 0, 800, 575))
        << "the frame after a sketch is drawn whole";
}

TEST(QuickStartTest, TheBuiltInDoubleSizeArtGivesTheSameFramesEitherWay)
{
    FishScene quick;
    FishScene usual;
    const std::vector<Bitmap> sketched = RunScene(quick, 1920, 1080, true, 3);
    const std::vector<Bitmap> prepared = RunScene(usual, 1920, 1080, false, 3);
    ASSERT_EQ(sketched.size(), 4u);
    for (std::size_t i = 0; i < prepared.size(); ++i)
        EXPECT_TRUE(sketched[i + 1] == prepared[i]) << "frame " << i + 1;
}

TEST(QuickStartTest, TheBuiltInSceneDecodesOnlyTheBackgroundItShows)
{
    // A fresh pair of scenes per choice, so no background decoded for an earlier choice can be
    // mistaken for the present one.
    for (const std::int32_t choice : {0, 1, 2}) {
        FishScene builtIn;
        FishScene full{EmbeddedAssets()};
        Parametertype p = Everything();
        p.Background = choice;
        builtIn.PrepareScene(p, 800, 600);
        full.PrepareScene(p, 800, 600);
        EXPECT_TRUE(builtIn.BgPic().Graphic == full.BgPic().Graphic) << "background " << choice;
    }
    // The sprite catalog leaves these background pictures empty without listing that as a problem,
    // while the fish lists and the bubble sound are there.
    const AssetCatalog& sprites = EmbeddedSprites();
    EXPECT_TRUE(sprites.Problems.empty());
    EXPECT_TRUE(sprites.BgImage1.Graphic.Empty() && sprites.BgImage3.Graphic.Empty());
    EXPECT_EQ(sprites.FImgList1.Count(), 4);
    EXPECT_FALSE(sprites.BubblesWave.empty());
}

}
}
