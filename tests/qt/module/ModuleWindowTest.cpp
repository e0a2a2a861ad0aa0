// SPDX-License-Identifier: MIT
#include "qt/module/ModuleWindow.h"

#include "core/loop/FrameDriver.h"

#include "qt/app/StopSignals.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/module/ModuleSceneOutput.h"
#include "support/QtApp.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <csignal>

#include "support/PrivateXServer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace fish {
namespace {

// A scene of flat synthetic art in a 200 x 150 window, shown through the module's host (composed
// in areas), beside a twin drawn whole: what the window must show. Every case runs with the frames
// put straight into the window and with them shown at the refresh (Present).
class ModuleWindowTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!server_.Running())
            GTEST_SKIP() << "Xvfb could not be started";
        test::EnsureApplication();
        display_ = x11::WindowConnection::Open();
        ASSERT_NE(display_, nullptr);
        window_ = host_.MakeWindow(200, 150, 0xFF00FF);
        ASSERT_TRUE(display_->Watch(window_));
        auto painter = x11::WindowPainter::Open(*display_, window_);
        ASSERT_TRUE(painter) << painter.Error();
        painter_ = std::move(*painter);
        if (GetParam()) {
            ASSERT_TRUE(painter_->PresentAtRefresh()) << "Xvfb offers the Present extension";
        }
        Parametertype settings;
        settings.Speed = 3;
        settings.Message = message_;
        ticker_ = std::make_unique<TickerPainter>(); // needs the application
        PrepareSceneFromSettings(scene_, *ticker_, settings, FitScene(200, 150));
        sceneHost_ = std::make_unique<ModuleSceneOutput>(*painter_, *ticker_);
        sceneHost_->Attach(scene_);
        scene_.SetOutput(sceneHost_.get());
        scene_.StartScene();
        twin_.emplace(scene_);
        twin_->SetOutput(nullptr);
        twin_->ComposeInAreas(nullptr);
    }

    // One frame of the scene and of its twin.
    void DrawFrames()
    {
        scene_.DrawFrame();
        twin_->DrawFrame();
    }

    // The window's pixel at the bottom-right corner against the scene's there.
    void ExpectCornerShown(std::int32_t width, std::int32_t height)
    {
        const Pixel expected = twin_->SceneBmp().At(width - 1, height - 1) & 0xFFFFFFu;
        EXPECT_EQ(host_.PixelAt(window_, width - 1, height - 1), expected);
    }

    test::PrivateXServer server_;
    test::HostClient host_;
    std::unique_ptr<x11::WindowConnection> display_;
    Window window_ = 0;
    std::unique_ptr<x11::WindowPainter> painter_;
    AssetCatalog assets_ = test::SyntheticAssets();
    FishScene scene_{assets_};
    std::optional<FishScene> twin_;
    std::unique_ptr<TickerPainter> ticker_;
    std::unique_ptr<ModuleSceneOutput> sceneHost_;
    StopSignals stop_;
    std::string message_;
};

TEST_P(ModuleWindowTest, AFrameGoesOutWithACompletionWordThatTheNextFrameWaitsFor)
{
    ModuleWindow window(*display_, window_, *painter_, scene_, *ticker_, *sceneHost_, {200, 150},
                        stop_);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(window.AwaitPresented());
        DrawFrames();
        window.Present();
        // The window's picture is memory the server reads: the next frame may only be composed
        // in it once the server has said it is done with this one.
        EXPECT_TRUE(painter_->AwaitingServer()) << "the frame asked for no completion word";
        ASSERT_TRUE(window.AwaitPresented());
        EXPECT_FALSE(painter_->AwaitingServer());
        ExpectCornerShown(200, 150);
        EXPECT_EQ(host_.PixelAt(window_, 0, 0), twin_->SceneBmp().At(0, 0) & 0xFFFFFFu);
    }
}

// The monitors' power level as the test sets it.
struct FakePower final : PowerSource {
    std::optional<PowerLevel> level = PowerLevel::On;
    std::optional<PowerLevel> Level() override { return level; }
};

TEST_P(ModuleWindowTest, NoFrameIsWantedWhileNothingOfTheWindowCanBeSeen)
{
    using namespace std::chrono_literals;
    ModuleWindow window(*display_, window_, *painter_, scene_, *ticker_, *sceneHost_, {200, 150},
                        stop_);
    ASSERT_TRUE(window.FrameWanted());
    ASSERT_TRUE(window.AwaitPresented());
    DrawFrames();
    window.Present();
    ASSERT_TRUE(window.RestAndLook(1ms));

    // Another window covers it whole: dark from the next frame on.
    const Window cover = host_.MakeWindow(260, 200, 0x00FF00);
    ASSERT_TRUE(window.RestAndLook(1ms));
    EXPECT_FALSE(window.FrameWanted()) << "covered whole";

    // The dark rest sleeps on the connection: the cover going wakes it long before its end, the
    // window's pixels come back at once and the next frame is wanted.
    std::thread host([this, cover] {
        std::this_thread::sleep_for(100ms);
        XUnmapWindow(host_.X(), cover);
        XSync(host_.X(), False);
    });
    const auto start = std::chrono::steady_clock::now();
    const bool goesOn = window.RestAndLook(30s);
    const auto slept = std::chrono::steady_clock::now() - start;
    host.join();
    EXPECT_TRUE(goesOn);
    EXPECT_LT(slept, 15s) << "the dark rest did not wake on the window's news";
    EXPECT_TRUE(window.FrameWanted()) << "uncovered";
    ASSERT_TRUE(window.AwaitPresented());
    ExpectCornerShown(200, 150);

    // Unmapped by its owner: dark; mapped again: drawn again.
    XUnmapWindow(host_.X(), window_);
    XSync(host_.X(), False);
    ASSERT_TRUE(window.RestAndLook(1ms));
    EXPECT_FALSE(window.FrameWanted()) << "unmapped";
    XMapWindow(host_.X(), window_);
    XSync(host_.X(), False);
    ASSERT_TRUE(window.RestAndLook(30s));
    EXPECT_TRUE(window.FrameWanted()) << "mapped again";

    // A stop signal ends a dark rest as it ends a lit one.
    XMapWindow(host_.X(), cover);
    XSync(host_.X(), False);
    ASSERT_TRUE(window.RestAndLook(1ms));
    ASSERT_FALSE(window.FrameWanted());
    std::raise(SIGTERM);
    EXPECT_FALSE(window.RestAndLook(30s));
}

// A window another covers whole before the module starts (a host that maps its own window over
// it): the server never says so, since nothing changes; the module starts dark all the same, and
// the cover going wakes it.
TEST_P(ModuleWindowTest, AWindowCoveredBeforeTheStartWantsNoFrameUntilItShows)
{
    using namespace std::chrono_literals;
    const Window cover = host_.MakeWindow(260, 200, 0x00FF00);
    ModuleWindow window(*display_, window_, *painter_, scene_, *ticker_, *sceneHost_, {200, 150},
                        stop_);
    EXPECT_FALSE(window.FrameWanted()) << "covered whole from the start";
    ASSERT_TRUE(window.RestAndLook(1ms));
    EXPECT_FALSE(window.FrameWanted()) << "and no news said otherwise";
    XDestroyWindow(host_.X(), cover);
    XSync(host_.X(), False);
    ASSERT_TRUE(window.RestAndLook(30s));
    EXPECT_TRUE(window.FrameWanted()) << "the cover went";
}

TEST_P(ModuleWindowTest, NoFrameIsWantedWhileTheMonitorsAreSwitchedOff)
{
    const struct {
        std::optional<PowerLevel> level;
        bool wanted;
        const char* what;
    } cases[] = {{PowerLevel::On, true, "on"},
                 {PowerLevel::Standby, false, "standby"},
                 {PowerLevel::Off, false, "off"},
                 {std::nullopt, true, "cannot tell"}};
    for (const auto& c : cases) {
        FakePower power;
        power.level = c.level;
        ModuleWindow window(*display_, window_, *painter_, scene_, *ticker_, *sceneHost_,
                            {200, 150}, stop_, &power);
        EXPECT_EQ(window.FrameWanted(), c.wanted) << c.what;
    }
}

TEST_P(ModuleWindowTest, TheWindowsNewsDecideWhetherTheRunGoesOn)
{
    ModuleWindow window(*display_, window_, *painter_, scene_, *ticker_, *sceneHost_, {200, 150},
                        stop_);
    ASSERT_TRUE(window.AwaitPresented());
    DrawFrames();
    window.Present();

    // Resized: the scene follows the window, fitted anew, and the run goes on.
    XResizeWindow(host_.X(), window_, 320, 240);
    XSync(host_.X(), False);
    EXPECT_TRUE(window.RestAndLook(std::chrono::milliseconds(1)));
    EXPECT_EQ(scene_.Geometry(), FitScene(320, 240));
    EXPECT_TRUE(sceneHost_->ComposesInAreas());
    EXPECT_TRUE(scene_.SceneBmp().Empty());
    ResizeScene(*twin_, *ticker_, FitScene(320, 240));
    ASSERT_TRUE(window.AwaitPresented());
    DrawFrames();
    window.Present();
    ASSERT_TRUE(window.AwaitPresented());
    ExpectCornerShown(320, 240);

    // Uncovered (cleared to the window's magenta, with an exposure): the last frame goes out
    // again, at once.
    XClearArea(host_.X(), window_, 0, 0, 0, 0, True);
    XSync(host_.X(), False);
    EXPECT_TRUE(window.RestAndLook(std::chrono::milliseconds(1)));
    ASSERT_TRUE(window.AwaitPresented());
    ExpectCornerShown(320, 240);
    EXPECT_EQ(host_.PixelAt(window_, 160, 100), twin_->SceneBmp().At(160, 100) & 0xFFFFFFu);

    // Destroyed by its owner: the run ends, quietly.
    XDestroyWindow(host_.X(), window_);
    XSync(host_.X(), False);
    EXPECT_FALSE(window.RestAndLook(std::chrono::milliseconds(1)));
    EXPECT_EQ(window.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Puts, ModuleWindowTest, ::testing::Bool(), [](const auto& parameter) {
    return parameter.param ? "AtTheRefresh" : "Straight";
});

// The frame driver on the module's window at the refresh: one frame goes out a refresh, never
// more (the count of refreshes the server reports bounds the frames), and the model keeps its
// own pace beside them, faster than Xvfb's 60 refreshes a second: more steps than frames. The
// frames so follow the screen, not the steps.
class ModuleWindowAtTheRefreshTest : public ModuleWindowTest {
protected:
    ModuleWindowAtTheRefreshTest() { message_ = "Paced"; }
};

TEST_P(ModuleWindowAtTheRefreshTest, FramesFollowTheRefreshesAndTheModelItsOwnPace)
{
    ModuleWindow window(*display_, window_, *painter_, scene_, *ticker_, *sceneHost_, {200, 150},
                        stop_);
    FrameDriver driver(scene_, window, window);
    ASSERT_TRUE(driver.Step());
    ASSERT_TRUE(driver.Step());
    ASSERT_TRUE(painter_->LastShownRefresh()) << "the first frame was shown at a refresh";
    const std::uint64_t firstRefresh = *painter_->LastShownRefresh();
    const std::int64_t firstFrames = driver.FramesDrawn();
    const std::int32_t firstTicker = scene_.TickerX();
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(driver.Step());
    ASSERT_TRUE(window.AwaitPresented());
    const std::uint64_t refreshes = *painter_->LastShownRefresh() - firstRefresh;
    const std::int64_t frames = driver.FramesDrawn() - firstFrames;
    const std::int32_t steps = firstTicker - scene_.TickerX(); // the message moves 1 a step
    EXPECT_EQ(frames, 60);
    EXPECT_LE(frames, std::int64_t(refreshes)) << "never two frames at one refresh";
    EXPECT_GT(steps, frames) << "the model's steps do not wait for the frames";
}

INSTANTIATE_TEST_SUITE_P(Present, ModuleWindowAtTheRefreshTest, ::testing::Values(true),
                         [](const auto&) { return "AtTheRefresh"; });

}
}
