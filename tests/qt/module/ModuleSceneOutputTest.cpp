// SPDX-License-Identifier: MIT
#include "qt/module/ModuleSceneOutput.h"

#include "core/scene/FishScene.h"
#include "qt/drawing/SceneSetup.h"
#include "support/QtApp.h"
#include "support/SyntheticAssets.h"
#include "x11/window/WindowConnection.h"

#include <gtest/gtest.h>

// Xlib's headers after Qt's, whose names its macros would clash with.
#include "support/PixelCompare.h"
#include "support/PrivateXServer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace fish {
namespace {

using test::FirstDifference;

// One X server, as large as the largest window here, for every test of the suite.
class ModuleSceneOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new test::PrivateXServer("3840x2160x24"); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        if (!server_->Running())
            GTEST_SKIP() << "Xvfb could not be started";
        test::EnsureApplication();
        host_ = std::make_unique<test::HostClient>();
        display_ = x11::WindowConnection::Open();
        ASSERT_NE(display_, nullptr);
    }

    // A painter for the window; fails the test when there is none.
    std::unique_ptr<x11::WindowPainter> OpenPainter(unsigned long window)
    {
        auto painter = x11::WindowPainter::Open(*display_, window);
        EXPECT_TRUE(painter) << painter.Error();
        return painter ? std::move(*painter) : nullptr;
    }

    // The window's pixels, as 0xFFRRGGBB.
    Bitmap Grab(unsigned long window, std::int32_t width, std::int32_t height)
    {
        Bitmap picture(width, height);
        XImage* image = XGetImage(host_->X(), window, 0, 0, unsigned(width), unsigned(height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                picture.Set(x, y, Pixel(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        return picture;
    }

    static test::PrivateXServer* server_;
    std::unique_ptr<test::HostClient> host_;
    std::unique_ptr<x11::WindowConnection> display_;
};
test::PrivateXServer* ModuleSceneOutputTest::server_ = nullptr;

// The scene composed whole every frame, with the strip painted below it, in a picture of the
// whole window: what the window must show after the same frames.
class WholeFrames final : public SceneOutput {
public:
    WholeFrames(const TickerPainter& ticker, std::int32_t width, std::int32_t height)
        : ticker_(ticker)
        , frame_(width, height)
    {
        frame_.Fill(TickerPainter::StripColour().rgb());
    }
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect>) override
    {
        frame_.Draw(scene, 0, 0);
        sceneRows_ = scene.Height();
    }
    void ShowTicker(std::int32_t x) override { ticker_.PaintInto(frame_, sceneRows_, x); }
    const Bitmap& Frame() const { return frame_; }

private:
    const TickerPainter& ticker_;
    Bitmap frame_;
    std::int32_t sceneRows_ = 0;
};

Parametertype Settings(const std::string& message)
{
    Parametertype settings;
    settings.Speed = 10;
    settings.ShowBubbles = settings.ShowDiver = settings.ShowSubmarine = true;
    settings.Message = message;
    return settings;
}

std::string Name(std::int32_t w, std::int32_t h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

TEST_F(ModuleSceneOutputTest, TheWindowShowsEveryFrameWholeAtEverySize)
{
    // The module's path (changed areas only, put through the X server) beside a scene drawn
    // whole every frame, with the same seed: the window, all of it, must show the whole frame.
    const std::string message = "Fish & chips && more";
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{1280, 1024},
                               std::pair{1080, 1920}, std::pair{320, 240}}) {
        const SceneGeometry g = FitScene(w, h);
        const unsigned long window = host_->MakeWindow(w, h);
        const auto painter = OpenPainter(window);
        ASSERT_NE(painter, nullptr);
        TickerPainter ticker;
        FishScene scene;
        scene.Random().SeedRandomWith(99);
        PrepareSceneFromSettings(scene, ticker, Settings(message), g);
        ModuleSceneOutput host(*painter, ticker);
        host.Attach(scene);
        EXPECT_TRUE(host.ComposesInAreas()) << Name(w, h);
        EXPECT_TRUE(scene.SceneBmp().Empty()) << Name(w, h) << ": no picture of the window";
        scene.SetOutput(&host);
        scene.StartScene();

        FishScene reference;
        reference.Random().SeedRandomWith(99);
        reference.SetFullRedraw(true);
        reference.PrepareScene(Settings(message), g, std::nullopt, ticker.MessageWidth(message));
        WholeFrames whole(ticker, w, h);
        reference.SetOutput(&whole);
        reference.StartScene();

        for (int frame = 1; frame <= 30; ++frame) {
            scene.DrawFrame();
            ASSERT_TRUE(display_->Sync());
            reference.DrawFrame();
            if (frame == 1 || frame == 2 || frame % 15 == 0) {
                const Bitmap shown = Grab(window, w, h);
                ASSERT_TRUE(shown == whole.Frame()) << Name(w, h) << " frame " << frame << ": "
                                                    << FirstDifference(shown, whole.Frame());
            }
        }
        host.Detach();
        XDestroyWindow(host_->X(), window);
        XSync(host_->X(), False);
    }
}

TEST_F(ModuleSceneOutputTest, AfterAResizeTheWindowShowsTheSceneAtItsNewSize)
{
    // The pieces after a resize are as wide as the new window's areas; the first frame at the new
    // size is composed whole.
    const std::string message = "Resized";
    const unsigned long window = host_->MakeWindow(1920, 1080);
    const auto painter = OpenPainter(window);
    ASSERT_NE(painter, nullptr);
    TickerPainter ticker;
    FishScene scene;
    scene.Random().SeedRandomWith(5);
    PrepareSceneFromSettings(scene, ticker, Settings(message), FitScene(1920, 1080));
    ModuleSceneOutput host(*painter, ticker);
    host.Attach(scene);
    scene.SetOutput(&host);
    scene.StartScene();
    FishScene reference;
    reference.Random().SeedRandomWith(5);
    reference.SetFullRedraw(true);
    reference.PrepareScene(Settings(message), FitScene(1920, 1080), std::nullopt,
                           ticker.MessageWidth(message));
    reference.StartScene();
    for (int i = 0; i < 10; ++i) {
        scene.DrawFrame();
        reference.DrawFrame();
    }
    ASSERT_TRUE(display_->Sync());

    XResizeWindow(host_->X(), window, 1280, 1024);
    XSync(host_->X(), False);
    host.Detach();
    const SceneGeometry smaller = FitScene(1280, 1024);
    ResizeScene(scene, ticker, smaller);
    host.Attach(scene);
    EXPECT_TRUE(host.ComposesInAreas());
    reference.Resize(smaller, ticker.MessageWidth(message));
    WholeFrames whole(ticker, 1280, 1024);
    reference.SetOutput(&whole);
    for (int frame = 1; frame <= 20; ++frame) {
        scene.DrawFrame();
        ASSERT_TRUE(display_->Sync());
        reference.DrawFrame();
    }
    const Bitmap shown = Grab(window, 1280, 1024);
    EXPECT_TRUE(shown == whole.Frame()) << FirstDifference(shown, whole.Frame());

    // Uncovered: the whole last frame goes out again.
    XClearWindow(host_->X(), window);
    XSync(host_->X(), False);
    host.PutAll();
    ASSERT_TRUE(display_->Sync());
    EXPECT_TRUE(Grab(window, 1280, 1024) == whole.Frame());
}

TEST_F(ModuleSceneOutputTest, ASpriteInTheWindowHasItsArtsProportions)
{
    // Synthetic art: every frame one colour inside a one-pixel transparent border. The
    // submarine alone at (120, 150): its colour in the window covers its frame's inside, from
    // (121, 151) to (241, 248) in design pixels, each edge within a pixel of its place times the
    // one scale; so its size is the art's times that scale.
    const AssetCatalog assets = test::SyntheticAssets();
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{1280, 1024},
                               std::pair{1080, 1920}, std::pair{320, 240}}) {
        const SceneGeometry g = FitScene(w, h);
        const unsigned long window = host_->MakeWindow(w, h);
        const auto painter = OpenPainter(window);
        ASSERT_NE(painter, nullptr);
        TickerPainter ticker;
        ticker.SetScale(g);
        FishScene scene{assets};
        Parametertype p = Settings("");
        p.Speed = 0;
        p.ShowBubbles = false;
        scene.PrepareScene(p, g);
        ModuleSceneOutput host(*painter, ticker);
        host.Attach(scene);
        scene.SetOutput(&host);
        scene.StartScene();
        for (std::size_t i = 0; i < kSpriteCount; ++i)
            scene.PlaceSprite(SpriteId(i), {-100000, -100000, 0.0, 99});
        scene.PlaceSprite(SpriteId::Sub, {120, 150, 0.0, 99});
        scene.DrawFrame();
        ASSERT_TRUE(display_->Sync());
        const Bitmap shown = Grab(window, w, h);
        const Pixel colour = test::FrameColour(12, 0);
        std::int32_t left = w, top = h, right = -1, bottom = -1;
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                if (shown.At(x, y) == colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << Name(w, h) << ": the submarine is not in the window";
        EXPECT_NEAR(left, 121 * g.Scale(), 1.0 + 1e-9) << Name(w, h);
        EXPECT_NEAR(right + 1, 241 * g.Scale(), 1.0 + 1e-9) << Name(w, h);
        EXPECT_NEAR(top, 151 * g.Scale(), 1.0 + 1e-9) << Name(w, h);
        EXPECT_NEAR(bottom + 1, 248 * g.Scale(), 1.0 + 1e-9) << Name(w, h);
        host.Detach();
        XDestroyWindow(host_->X(), window);
        XSync(host_->X(), False);
    }
}

TEST_F(ModuleSceneOutputTest, AtTwiceTheDesignSizeTheSpritesAreTheDoubleSizeArt)
{
    // A 1600 x 1200 window shows the scene at exactly 2: every sprite, placed alone, must show
    // the double-size strip's own pixels where that frame is opaque, and the background where
    // it is transparent.
    const SceneGeometry g = FitScene(1600, 1200);
    ASSERT_EQ(g.Scale(), 2.0);
    const unsigned long window = host_->MakeWindow(1600, 1200);
    const auto painter = OpenPainter(window);
    ASSERT_NE(painter, nullptr);
    TickerPainter ticker;
    ticker.SetScale(g);
    FishScene scene;
    Parametertype p = Settings("");
    p.Speed = 0;
    p.ShowBubbles = false;
    scene.PrepareScene(p, g);
    ModuleSceneOutput host(*painter, ticker);
    host.Attach(scene);
    scene.SetOutput(&host);
    scene.StartScene();
    const auto large = SceneStrips(EmbeddedDoubleSizeArt());
    for (std::size_t sprite = 0; sprite < kSpriteCount; ++sprite) {
        for (std::size_t i = 0; i < kSpriteCount; ++i)
            scene.PlaceSprite(SpriteId(i), {-100000, -100000, 0.0, 99});
        // Frame 0 shows image 0 for the submarine and the diver, image 0 for a fish (0.2).
        scene.PlaceSprite(SpriteId(sprite), {150, 120, 0.0, 99});
        scene.DrawFrame();
        ASSERT_TRUE(display_->Sync());
        const ImageStrip& art = *large[sprite];
        const Bitmap shown = Grab(window, 1600, 1200);
        const Bitmap& background = scene.BgPic().Graphic;
        int opaque = 0;
        for (std::int32_t y = 0; y < art.Height(); ++y) {
            for (std::int32_t x = 0; x < art.Width(); ++x) {
                const Pixel at = shown.At(300 + x, 240 + y);
                if (art.Transparent(0, x, y)) {
                    ASSERT_EQ(at, background.At(300 + x, 240 + y))
                        << "sprite " << sprite + 1 << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(at, art.Colours(0).At(x, y))
                        << "sprite " << sprite + 1 << " at " << x << "," << y;
                    ++opaque;
                }
            }
        }
        EXPECT_GT(opaque, 0) << "sprite " << sprite + 1;
    }
}

TEST_F(ModuleSceneOutputTest, PlaysTheSceneSoundsThroughThePlayer)
{
    // SDL's dummy driver takes the sound without a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPlayer sound;
    const unsigned long window = host_->MakeWindow(64, 48);
    const auto painter = OpenPainter(window);
    ASSERT_NE(painter, nullptr);
    TickerPainter ticker;
    ModuleSceneOutput host(*painter, ticker, &sound);
    EXPECT_EQ(sound.QueuedBytes(), 0u);
    host.PlaySound("BUBBLES");
    ASSERT_TRUE(sound.HasDevice()) << "the dummy audio driver always opens";
    EXPECT_GT(sound.QueuedBytes(), 0u);

    ModuleSceneOutput silent(*painter, ticker, nullptr);
    silent.PlaySound("BUBBLES"); // no player: nothing happens, nothing breaks
}

}
}
