// SPDX-License-Identifier: MIT
// The scene in a window of another size: the motion is exactly that of the design-size scene, the
// sprites are drawn at their scaled places, and frames drawn from the changed areas equal frames
// drawn whole, at every size.

#include "core/scene/FishScene.h"
#include "support/PixelCompare.h"
#include "support/SceneSettings.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fish {
namespace {

using test::SamePixels;

using test::FrameColour;

struct Recorder final : SceneOutput {
    std::vector<Rect> changed;
    std::vector<std::int32_t> tickerXs;
    int sounds = 0;
    void PlaySound(std::string_view) override { ++sounds; }
    void ShowScene(const Bitmap&, std::span<const Rect> c) override
    {
        changed.assign(c.begin(), c.end());
    }
    void ShowTicker(std::int32_t x) override { tickerXs.push_back(x); }
};

Parametertype Everything(std::uint8_t speed, const std::string& message = "Hello")
{
    return test::EverythingShown(speed, message);
}

std::string Name(std::int32_t w, std::int32_t h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

const std::pair<std::int32_t, std::int32_t> kWindows[] = {
    {1920, 1080}, {3840, 2160}, {1280, 1024}, {1080, 1920}, {320, 240}, {100, 1000},
};

TEST(ScaledSceneTest, TheMotionIsThatOfTheDesignSizeScene)
{
    const AssetCatalog assets = test::SyntheticAssets();
    for (const auto& [w, h] : kWindows) {
        if (w == 3840)
            continue; // the same design scene as 1920x1080
        const SceneGeometry g = FitScene(w, h);
        FishScene scaled{assets};
        FishScene design{assets};
        Recorder scaledHost, designHost;
        for (auto [scene, host] :
             {std::pair{&scaled, &scaledHost}, std::pair{&design, &designHost}}) {
            scene->Random().SeedRandomWith(31337);
            scene->SetOutput(host);
        }
        scaled.PrepareScene(Everything(7), g, std::nullopt, 90);
        design.PrepareScene(Everything(7), g.Width, g.Height, std::nullopt, 90);
        scaled.StartScene();
        design.StartScene();
        ASSERT_EQ(scaled.ScreenWidth(), g.Width);
        ASSERT_EQ(scaled.SceneHeight(), g.Height - kTickerStripHeight);
        ASSERT_EQ(scaled.SceneBmp().Width(), w) << "the scene takes the window's width";
        ASSERT_EQ(scaled.SceneBmp().Height() + g.LengthToWindow(kTickerStripHeight), h)
            << "and its height, less the strip";
        for (int frame = 1; frame <= 250; ++frame) {
            scaled.DrawFrame();
            design.DrawFrame();
            for (std::size_t i = 0; i < kSpriteCount; ++i)
                ASSERT_EQ(scaled.Sprite(SpriteId(i)), design.Sprite(SpriteId(i)))
                    << Name(w, h) << " frame " << frame;
            ASSERT_EQ(scaled.BubbleX(), design.BubbleX()) << Name(w, h) << " frame " << frame;
            ASSERT_EQ(scaled.BubbleY(), design.BubbleY()) << Name(w, h) << " frame " << frame;
            ASSERT_EQ(scaled.TickerX(), design.TickerX()) << Name(w, h) << " frame " << frame;
            ASSERT_EQ(scaled.Random().RandomState(), design.Random().RandomState()) << Name(w, h);
        }
        EXPECT_EQ(scaledHost.sounds, designHost.sounds);
        // The ticker goes to the window at the scaled place of its design position.
        ASSERT_EQ(scaledHost.tickerXs.size(), designHost.tickerXs.size());
        for (std::size_t i = 0; i < designHost.tickerXs.size(); ++i)
            ASSERT_EQ(scaledHost.tickerXs[i], g.ToWindow(designHost.tickerXs[i])) << Name(w, h);
    }
}

TEST(ScaledSceneTest, SpritesAreDrawnAtTheScaledPlaceAndSize)
{
    // Synthetic art: each frame one colour inside a one-pixel transparent border. A sprite
    // placed wholly in the scene must show its colour exactly over the scaled frame, less the
    // scaled border, and nowhere around it.
    const AssetCatalog assets = test::SyntheticAssets();
    // (3840x2160: in the module's test on a real X server, ModuleSceneOutputTest.)
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{320, 240}}) {
        const SceneGeometry g = FitScene(w, h);
        FishScene scene{assets};
        Parametertype p = Everything(0, "");
        p.ShowBubbles = false;
        scene.PrepareScene(p, g);
        scene.StartScene();
        // The submarine alone in the middle, its frame counter at image 0; every fish far away.
        for (std::size_t i = 0; i < kSpriteCount; ++i)
            scene.PlaceSprite(SpriteId(i), {-100000, -100000, 0.0, 99});
        scene.PlaceSprite(SpriteId::Sub, {101, 203, 0.0, 99});
        scene.DrawFrame();
        // Looked for over the submarine's scaled frame and as much again on every side.
        const Pixel colour = FrameColour(12, 0);
        const std::int32_t x0 = g.ToWindow(101), y0 = g.ToWindow(203);
        const std::int32_t fw = g.LengthToWindow(122), fh = g.LengthToWindow(99);
        std::int32_t left = w, top = h, right = -1, bottom = -1;
        const std::int32_t yEnd = std::min(scene.SceneBmp().Height(), y0 + 2 * fh);
        const std::int32_t xEnd = std::min(scene.SceneBmp().Width(), x0 + 2 * fw);
        for (std::int32_t y = std::max(0, y0 - fh); y < yEnd; ++y) {
            for (std::int32_t x = std::max(0, x0 - fw); x < xEnd; ++x) {
                if (scene.SceneBmp().At(x, y) != colour)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const std::string what = Name(w, h);
        // The border's width in the window.
        const double border = g.Scale();
        EXPECT_GE(left, x0) << what;
        EXPECT_GE(top, y0) << what;
        EXPECT_LT(right, x0 + fw) << what;
        EXPECT_LT(bottom, y0 + fh) << what;
        EXPECT_LE(left - x0, border + 1) << what;
        EXPECT_LE(top - y0, border + 1) << what;
        EXPECT_LE(x0 + fw - 1 - right, border + 1) << what;
        EXPECT_LE(y0 + fh - 1 - bottom, border + 1) << what;
        // The diver, drawn last, at its scaled size too.
        ASSERT_NE(scene.SpriteBmp(), nullptr);
        EXPECT_EQ(scene.SpriteBmp()->Width(), g.LengthToWindow(126)) << what;
        EXPECT_EQ(scene.SpriteBmp()->Height(), g.LengthToWindow(142)) << what;
    }
}

// Frames drawn from the changed areas against frames drawn whole, with the carried art, at one
// window size: the same pixels every frame, and every pixel that changed inside a reported area.
void ExpectChangedAreasEqualWholeFrames(std::int32_t w, std::int32_t h, int frames)
{
    // One scene prepared (the art at this scale is the slow part), then a copy of it that
    // draws every frame whole.
    const SceneGeometry g = FitScene(w, h);
    FishScene scene;
    scene.Random().SeedRandomWith(4242);
    scene.PrepareScene(Everything(10), g);
    scene.StartScene();
    FishScene whole = scene;
    whole.SetFullRedraw(true);
    Recorder host;
    scene.SetOutput(&host);

    // Every pixel that changed lies in a reported area: the last frame with the reported areas
    // taken from this one is this one.
    const std::string what = Name(w, h);
    Bitmap previous;
    Bitmap patched;
    for (int i = 0; i < frames; ++i) {
        scene.DrawFrame();
        whole.DrawFrame();
        ASSERT_TRUE(SamePixels(scene.SceneBmp(), whole.SceneBmp())) << what << " frame " << i + 1;
        const Bitmap& now = scene.SceneBmp();
        if (i > 0) {
            patched = previous;
            for (const Rect& r : host.changed)
                patched.CopyRect(now, r, r.X, r.Y);
            ASSERT_TRUE(SamePixels(patched, now))
                << what << " frame " << i + 1 << ": a change outside the reported areas";
        }
        previous = now;
    }
}

TEST(ScaledSceneTest, ChangedAreasGiveTheWholeFrameAtEverySize)
{
    // 3840x2160 is left to the module's test on a real X server (ModuleSceneOutputTest), which
    // compares the window with whole frames at every size: preparing the art for it takes most
    // of a minute in the sanitizers' build.
    for (const auto& [w, h] : kWindows) {
        if (w * h <= 4000000)
            ExpectChangedAreasEqualWholeFrames(w, h, 60);
    }
}

TEST(ScaledSceneTest, AResizeGoesOnFromWhereTheSceneWas)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene scene{assets};
    FishScene whole{assets};
    Recorder host;
    for (FishScene* s : {&scene, &whole}) {
        s->Random().SeedRandomWith(77);
        s->PrepareScene(Everything(5), FitScene(1920, 1080), std::nullopt, 40);
        s->StartScene();
    }
    scene.SetOutput(&host);
    whole.SetFullRedraw(true);
    for (int i = 0; i < 50; ++i) {
        scene.DrawFrame();
        whole.DrawFrame();
    }
    const Spritetype fish1 = scene.Fish1();
    const std::int32_t tickerX = scene.TickerX();
    const std::uint32_t state = scene.Random().RandomState();

    const SceneGeometry smaller = FitScene(1280, 1024);
    scene.Resize(smaller, 45);
    whole.Resize(smaller, 45);
    EXPECT_EQ(scene.Fish1(), fish1) << "a resize moves nothing";
    EXPECT_EQ(scene.TickerX(), tickerX);
    EXPECT_EQ(scene.Random().RandomState(), state);
    EXPECT_EQ(scene.ScreenWidth(), 750);
    EXPECT_EQ(scene.MessageWidth(), 45);
    EXPECT_EQ(scene.SceneBmp().Width(), 1280);
    EXPECT_FALSE(scene.SceneBmp().UsesOutsideMemory());

    scene.DrawFrame();
    whole.DrawFrame();
    ASSERT_EQ(host.changed.size(), 1u);
    EXPECT_EQ(host.changed[0], scene.SceneBmp().Bounds())
        << "the first frame after a resize is shown whole";
    for (int i = 0; i < 60; ++i) {
        scene.DrawFrame();
        whole.DrawFrame();
        ASSERT_TRUE(SamePixels(scene.SceneBmp(), whole.SceneBmp())) << "frame " << i;
    }
}

}
}
