// SPDX-License-Identifier: MIT
// The scene's model apart from its frames: steps (Advance) take the design's motion exactly, and
// a frame (Compose) may show the scene anywhere between its last two steps: each sprite, the
// bubble and the message on their way through the step, what wrapped coming in from beyond the
// edge, every change inside the areas reported, and at the end of the step exactly the frame
// DrawFrame draws.

#include "core/scene/FishScene.h"
#include "support/PixelCompare.h"
#include "support/SceneSettings.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

using test::FirstDifference;
using test::SamePixels;

// What a platform sees: every sound, each ticker x, and a screen that takes only the areas each
// frame says changed.
struct Screen final : SceneOutput {
    std::vector<std::int32_t> tickerXs;
    std::vector<Rect> changed;
    int sounds = 0;
    Bitmap picture;
    void PlaySound(std::string_view) override { ++sounds; }
    void ShowScene(const Bitmap& scene, std::span<const Rect> areas) override
    {
        if (picture.Width() != scene.Width() || picture.Height() != scene.Height())
            picture.SetSize(scene.Width(), scene.Height());
        changed.assign(areas.begin(), areas.end());
        for (const Rect& r : areas)
            picture.CopyRect(scene, r, r.X, r.Y);
    }
    void ShowTicker(std::int32_t x) override { tickerXs.push_back(x); }
};

Parametertype Everything(std::uint8_t speed, const std::string& message = "Between")
{
    return test::EverythingShown(speed, message);
}

std::string Name(const SceneGeometry& g)
{
    return std::to_string(g.WindowWidth) + "x" + std::to_string(g.WindowHeight);
}

// Frames shown between the steps change nothing of the model: after each step, the frame at its
// end is DrawFrame's, pixel for pixel, with the same areas, ticker, sounds and generator, over a
// few hundred steps with the program's own art (at speed 10 every sprite wraps many times).
TEST(SceneComposeTest, FramesBetweenTheStepsLeaveTheStepsAndTheirFramesAsDrawFrameHasThem)
{
    for (const SceneGeometry& g : {SceneGeometry::Unscaled(800, 600), FitScene(1920, 1080)}) {
        FishScene drawn;
        drawn.Random().SeedRandomWith(77);
        drawn.PrepareScene(Everything(10), g, std::nullopt, 70);
        drawn.StartScene();
        FishScene stepped = drawn;
        Screen drawnScreen, steppedScreen;
        drawn.SetOutput(&drawnScreen);
        stepped.SetOutput(&steppedScreen);
        for (int step = 1; step <= 300; ++step) {
            drawn.DrawFrame();
            stepped.Advance();
            // A refresh or two between the steps, as a fast panel shows them.
            stepped.Compose(0.3);
            if (step % 3 == 0)
                stepped.Compose(0.75);
            steppedScreen.tickerXs.clear();
            stepped.Compose(1.0);
            const std::string what = Name(g) + " step " + std::to_string(step);
            ASSERT_TRUE(SamePixels(stepped.SceneBmp(), drawn.SceneBmp()))
                << what << ": " << FirstDifference(stepped.SceneBmp(), drawn.SceneBmp());
            ASSERT_TRUE(SamePixels(steppedScreen.picture, drawnScreen.picture)) << what;
            for (std::size_t i = 0; i < kSpriteCount; ++i) {
                ASSERT_EQ(stepped.Sprite(SpriteId(i)), drawn.Sprite(SpriteId(i))) << what;
                ASSERT_EQ(stepped.ShownAt(SpriteId(i)), drawn.ShownAt(SpriteId(i))) << what;
            }
            ASSERT_EQ(stepped.BubbleX(), drawn.BubbleX()) << what;
            ASSERT_EQ(stepped.BubbleY(), drawn.BubbleY()) << what;
            ASSERT_EQ(stepped.TickerX(), drawn.TickerX()) << what;
            ASSERT_EQ(steppedScreen.tickerXs, std::vector{drawnScreen.tickerXs.back()}) << what;
            ASSERT_EQ(stepped.Random().RandomState(), drawn.Random().RandomState()) << what;
        }
        EXPECT_EQ(steppedScreen.sounds, drawnScreen.sounds) << Name(g);
        EXPECT_GE(drawnScreen.sounds, 2) << Name(g) << ": the bubble started again";
    }
}

// Synthetic art, everything parked far off but the sprite a case looks at.
class BetweenStepsTest : public ::testing::Test {
protected:
    AssetCatalog assets = test::SyntheticAssets();
    FishScene scene{assets};
    Screen screen;

    void Start(const SceneGeometry& g, std::uint8_t speed, const std::string& message = "")
    {
        Parametertype p = Everything(speed, message);
        p.Background = 0;
        scene.Random().SeedRandomWith(5);
        scene.PrepareScene(p, g, std::nullopt, 40);
        scene.SetOutput(&screen);
        scene.StartScene();
        for (std::size_t i = 0; i < kSpriteCount; ++i)
            scene.PlaceSprite(SpriteId(i), {-100000, -100000, 0.0, 99});
        scene.PlaceBubble(-100000, 100000);
    }
};

// A sprite is drawn at the design place it stands at, that far through its step, rounded to the
// window's nearest pixel: at 0 where it stood before the step, at 1 where the step left it.
TEST_F(BetweenStepsTest, EachSpriteStandsOnItsWayThroughTheStep)
{
    struct Case {
        const char* what;
        SpriteId id;
        Spritetype start;
        std::int32_t dx, dy; // the step's motion at speed 3
    };
    const Case cases[] = {
        {"a fish to the right", SpriteId::Fish1, {300, 65, 0.0, Motion::Right}, 3, 0},
        {"a fish to the left", SpriteId::Fish2, {300, 130, 0.0, Motion::Left}, -3, 0},
        {"a fish falling", SpriteId::Fish10, {300, 100, 0.0, Motion::Down}, 0, 3},
        {"a fish down and left", SpriteId::Fish11, {300, 100, 0.0, Motion::DownLeft}, -3, 3},
        {"a fish up and right", SpriteId::Fish9, {300, 300, 0.0, Motion::UpRight}, 3, -3},
        {"the submarine", SpriteId::Sub, {400, 200, 0.0, Motion::Submarine}, -12, 0},
        {"the diver", SpriteId::Diver, {200, 100, 0.0, Motion::Diver}, 6, 12},
    };
    for (const SceneGeometry& g : {SceneGeometry::Unscaled(800, 600), FitScene(1920, 1080)}) {
        for (const Case& c : cases) {
            const std::string what = Name(g) + ": " + c.what;
            Start(g, 3);
            scene.PlaceSprite(c.id, c.start);
            scene.Advance();
            const Spritetype& now = scene.Sprite(c.id);
            ASSERT_EQ(now.X, c.start.X + c.dx) << what;
            ASSERT_EQ(now.Y, c.start.Y + c.dy) << what;
            for (const double between : {0.0, 0.25, 0.5, 0.9, 1.0}) {
                scene.Compose(between);
                const double x = c.start.X + between * c.dx;
                const double y = c.start.Y + between * c.dy;
                const WindowPoint at = scene.ShownAt(c.id);
                EXPECT_NEAR(at.X, x * g.Scale(), 0.5 + 1e-9) << what << " at " << between;
                EXPECT_NEAR(at.Y, y * g.Scale(), 0.5 + 1e-9) << what << " at " << between;
            }
            EXPECT_EQ(scene.ShownAt(c.id), (WindowPoint{g.ToWindow(now.X), g.ToWindow(now.Y)}))
                << what << ": the end of the step is where it stands";
        }
    }
}

// The pictures go where the places say: the sprite's own colour starts inside its one-pixel
// border, the bubble's block 20 rows below its top, and the message at its x.
TEST_F(BetweenStepsTest, ThePicturesAreDrawnWhereTheyStand)
{
    Start(SceneGeometry::Unscaled(800, 600), 4, "Moving");
    scene.PlaceSprite(SpriteId::Fish1, {300, 65, 0.0, Motion::Right});
    scene.PlaceBubble(500, 300);
    scene.PlaceTicker(400);
    scene.Advance(); // Fish1 to 304, the bubble up to 284, the message to 399
    scene.Compose(0.5);
    const Bitmap& frame = scene.SceneBmp();
    const Pixel fish = test::FrameColour(1, 0);
    EXPECT_EQ(frame.At(303, 66), fish);
    EXPECT_NE(frame.At(302, 66), fish) << "its border, transparent, is a pixel to the left";
    EXPECT_EQ(frame.At(510, 292 + 20), test::kBubbleColour);
    EXPECT_NE(frame.At(510, 292 + 19), test::kBubbleColour);
    EXPECT_EQ(screen.tickerXs.back(), 400) << "399.5 goes to the nearest pixel, up";
    scene.Compose(0.75);
    EXPECT_EQ(screen.tickerXs.back(), 399) << "399.25";
    EXPECT_EQ(scene.SceneBmp().At(304, 66), fish) << "at 303 now";
    EXPECT_NE(scene.SceneBmp().At(303, 66), fish);
}

// What the step wrapped around (or started anew) is drawn coming in from beyond the edge it
// enters by, the step's motion away, never on its way across the screen.
TEST_F(BetweenStepsTest, WhatWrapsComesInFromBeyondTheEdge)
{
    const SceneGeometry g = FitScene(1920, 1080);
    Start(g, 2, "Wrap");
    const std::int32_t width = g.Width; // 1067 design pixels
    const std::int32_t fish1W = assets.FishStrip(1).Width();
    const std::int32_t fish2W = assets.FishStrip(2).Width();
    const std::int32_t fish10H = assets.FishStrip(10).Height();
    // Each wraps in the second of two steps of 2.
    scene.PlaceSprite(SpriteId::Fish1, {width - 3, 65, 0.0, Motion::Right});
    scene.PlaceSprite(SpriteId::Fish2, {3 - fish2W, 130, 0.0, Motion::Left});
    scene.PlaceSprite(SpriteId::Fish10, {400, 572, 0.0, Motion::Down});
    scene.PlaceTicker(-41); // the message is 40 wide: this step shows it at -42 and restarts it
    scene.Advance();
    scene.Advance(); // the message now comes in at the right edge
    ASSERT_EQ(scene.Sprite(SpriteId::Fish1).X, -fish1W);
    ASSERT_EQ(scene.Sprite(SpriteId::Fish2).X, width + fish2W);
    ASSERT_EQ(scene.Sprite(SpriteId::Fish10).Y, -fish10H);
    ASSERT_EQ(scene.TickerX(), width - 1);
    scene.Compose(0.0);
    const WindowPoint fish1 = scene.ShownAt(SpriteId::Fish1);
    EXPECT_EQ(fish1.X, g.ToWindow(-fish1W - 2)) << "Fish1 beyond the left edge";
    EXPECT_EQ(fish1.Y, g.ToWindow(scene.Sprite(SpriteId::Fish1).Y)) << "in its new lane";
    EXPECT_EQ(scene.ShownAt(SpriteId::Fish2).X, g.ToWindow(width + fish2W + 2))
        << "Fish2 beyond the right edge";
    EXPECT_EQ(scene.ShownAt(SpriteId::Fish10),
              (WindowPoint{g.ToWindow(500), g.ToWindow(-fish10H - 2)}))
        << "Fish10 above the top, in its new column";
    EXPECT_EQ(screen.tickerXs.back(), g.ToWindow(width)) << "the message just past the right edge";
}

// Frames between steps, taken as a panel's refreshes take them (no step, one, two), report every
// pixel they change: a screen that copies only the reported areas shows what a scene drawn whole
// shows, frame by frame, at any scale.
TEST(SceneComposeBetweenTest, TheChangedAreasOfFramesBetweenStepsHoldEveryChange)
{
    struct Frame {
        int steps;
        double between;
    };
    const Frame frames[] = {{1, 0.0},  {0, 0.65}, {1, 0.3},  {0, 0.95}, {1, 0.6},  {2, 0.2},
                            {0, 0.85}, {1, 0.5},  {1, 0.15}, {0, 0.8},  {3, 0.45}, {1, 0.1}};
    for (const SceneGeometry& g : {SceneGeometry::Unscaled(800, 600), FitScene(1920, 1080)}) {
        FishScene paced;
        paced.Random().SeedRandomWith(909);
        paced.PrepareScene(Everything(6), g, std::nullopt, 70);
        paced.StartScene();
        FishScene whole = paced;
        whole.SetFullRedraw(true);
        Screen screen, wholeScreen;
        paced.SetOutput(&screen);
        whole.SetOutput(&wholeScreen);
        for (int round = 0; round < 25; ++round) {
            for (const Frame& f : frames) {
                for (int i = 0; i < f.steps; ++i) {
                    paced.Advance();
                    whole.Advance();
                }
                paced.Compose(f.between);
                whole.Compose(f.between);
                const std::string what = Name(g) + " round " + std::to_string(round);
                ASSERT_TRUE(SamePixels(screen.picture, whole.SceneBmp()))
                    << what << ": " << FirstDifference(screen.picture, whole.SceneBmp());
                ASSERT_EQ(screen.tickerXs.back(), wholeScreen.tickerXs.back()) << what;
            }
        }
    }
}

}
}
