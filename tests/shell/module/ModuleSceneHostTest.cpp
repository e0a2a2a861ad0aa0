#include "shell/module/ModuleSceneHost.h"

#include "core/scene/FishScene.h"
#include "support/QtApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fish {
namespace {

// The scene composed whole every frame (no changed areas to trust), with the ticker strip painted
// below it: what the module's window must show after the same frames.
class WholeFrames final : public SceneHost {
public:
    WholeFrames(const TickerPainter& ticker, std::int32_t sceneHeight)
        : ticker_(ticker), sceneHeight_(sceneHeight), frame_(800, 600)
    {
    }
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect>) override { frame_.Draw(scene, 0, 0); }
    void ShowTicker(std::int32_t tickerX) override { ticker_.PaintInto(frame_, sceneHeight_, tickerX); }
    const Bitmap& Frame() const { return frame_; }

private:
    const TickerPainter& ticker_;
    std::int32_t sceneHeight_;
    Bitmap frame_;
};

Parametertype Settings(const std::string& message)
{
    Parametertype settings;
    settings.Speed = 3;
    settings.ShowBubbles = settings.ShowDiver = settings.ShowSubmarine = true;
    settings.Message = message;
    return settings;
}

// Runs the module's path (changed areas only, scaled to the window) beside a whole-frame scene
// with the same seed; after every frame the window must hold the whole frame, scaled.
void ExpectSameFrames(const std::string& message, std::int32_t width, std::int32_t height)
{
    test::EnsureApplication();
    TickerPainter ticker;
    ticker.SetMessage(message);
    const Parametertype settings = Settings(message);

    FishScene scene;
    scene.Random().SeedRandomWith(99);
    scene.PrepareScene(settings, 800, 600, std::nullopt, ticker.MessageWidth(message));
    ScaledFrame frame(800, 600);
    frame.Resize(width, height);
    ModuleSceneHost host(frame, ticker, scene.SceneHeight());
    scene.SetHost(&host);
    scene.StartScene();

    FishScene reference;
    reference.Random().SeedRandomWith(99);
    reference.SetFullRedraw(true);
    reference.PrepareScene(settings, 800, 600, std::nullopt, ticker.MessageWidth(message));
    WholeFrames whole(ticker, reference.SceneHeight());
    reference.SetHost(&whole);
    reference.StartScene();
    ASSERT_EQ(reference.Random().RandomState(), scene.Random().RandomState());

    ScaledFrame expected(800, 600);
    expected.Resize(width, height);
    Bitmap expectedWindow(width, height);
    Bitmap window(width, height);
    for (int step = 0; step < 150; ++step) {
        // Each scene draws from its own generator.
        scene.DrawFrame();
        frame.Present(window.Pixels(), window.Width());

        reference.DrawFrame();
        expected.Frame() = whole.Frame();
        expected.MarkAllChanged();
        expected.Present(expectedWindow.Pixels(), expectedWindow.Width());
        ASSERT_EQ(window, expectedWindow) << "frame " << step << " at " << width << "x" << height;
    }
}

TEST(ModuleSceneHost, TheWindowShowsEveryFrameWhole)
{
    ExpectSameFrames("", 800, 600);
    ExpectSameFrames("", 1024, 768);
}

TEST(ModuleSceneHost, TheTickerStripShowsBelowTheScene)
{
    ExpectSameFrames("Fish & chips && more", 800, 600);
    ExpectSameFrames("Fish & chips && more", 1280, 1024);
}

TEST(ModuleSceneHost, PlaysTheSceneSoundsThroughThePlayer)
{
    // SDL's dummy driver takes the sound without a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPlayer sound;
    ScaledFrame frame(800, 600);
    test::EnsureApplication();
    TickerPainter ticker;
    ModuleSceneHost host(frame, ticker, 600, &sound);
    EXPECT_EQ(sound.QueuedBytes(), 0u);
    host.PlaySound("BUBBLES");
    ASSERT_TRUE(sound.HasDevice()) << "the dummy audio driver always opens";
    EXPECT_GT(sound.QueuedBytes(), 0u);

    ModuleSceneHost silent(frame, ticker, 600, nullptr);
    silent.PlaySound("BUBBLES"); // no player: nothing happens, nothing breaks
}

}
}
