// SPDX-License-Identifier: MIT
#include "shell/module/ModuleWindow.h"

#include "shell/process/StopSignals.h"

#include <gtest/gtest.h>

#include "support/PrivateXServer.h"

#include <memory>

namespace fish {
namespace {

// Gives a test its own server, a host client that owns the window, and a second connection through
// which the module draws. The member order matters: the server must set DISPLAY before the host
// client connects, and since members are destroyed in reverse, it stops after the clients have
// gone.
class ModuleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without its own server DISPLAY is unchanged, so the host client may hold another display
        // or none; no window may be made then.
        if (!server_.Running())
            GTEST_SKIP() << "Xvfb could not be started";
        display_ = x11::WindowConnection::Open();
        ASSERT_NE(display_, nullptr);
        window_ = host_.MakeWindow(200, 150, 0xFF00FF);
        ASSERT_TRUE(display_->Watch(window_));
        auto painter = x11::WindowPainter::Open(*display_, window_);
        ASSERT_TRUE(painter) << painter.Error();
        painter_ = std::move(*painter);
        frame_.Resize(200, 150);
    }

    test::PrivateXServer server_;
    test::HostClient host_;
    std::unique_ptr<x11::WindowConnection> display_;
    Window window_ = 0;
    std::unique_ptr<x11::WindowPainter> painter_;
    ScaledFrame frame_{800, 600};
    StopSignals stop_;
};

TEST_F(ModuleWindowTest, AFrameGoesOutWithACompletionWordThatTheNextFrameWaitsFor)
{
    ModuleWindow window(*display_, window_, *painter_, frame_, stop_);
    // The colour changes each time, so a picture left over from the frame before cannot pass.
    for (const Pixel colour : {Rgb(10, 60, 120), Rgb(200, 100, 50), Rgb(0, 255, 0)}) {
        ASSERT_TRUE(window.AwaitPresented());
        frame_.Frame().Fill(colour);
        frame_.MarkAllChanged();
        window.Present();
        // The window's picture is memory the server reads: the next frame may only be scaled into
        // it once the server has said it is done with this one.
        EXPECT_TRUE(painter_->AwaitingServer()) << "the frame asked for no completion word";
        ASSERT_TRUE(window.AwaitPresented());
        EXPECT_FALSE(painter_->AwaitingServer());
        EXPECT_EQ(host_.PixelAt(window_, 0, 0), colour & 0xFFFFFFu);
        EXPECT_EQ(host_.PixelAt(window_, 199, 149), colour & 0xFFFFFFu);
    }
}

TEST_F(ModuleWindowTest, TheWindowsNewsDecideWhetherTheRunGoesOn)
{
    ModuleWindow window(*display_, window_, *painter_, frame_, stop_);
    frame_.Frame().Fill(Rgb(1, 2, 3));
    ASSERT_TRUE(window.AwaitPresented());
    window.Present();

    // Resized: the frame follows the window, and the run goes on.
    XResizeWindow(host_.X(), window_, 320, 240);
    // Makes the server carry out the resize before the module looks for news of it.
    XSync(host_.X(), False);
    EXPECT_TRUE(window.RestAndLook(std::chrono::milliseconds(1)));
    EXPECT_EQ(frame_.TargetWidth(), 320);
    EXPECT_EQ(frame_.TargetHeight(), 240);
    ASSERT_TRUE(window.AwaitPresented());
    window.Present();
    // This corner lies outside the old 200 by 150 window, and nothing was marked as changed since
    // the resize, so the new size alone must bring the picture here.
    EXPECT_EQ(host_.PixelAt(window_, 319, 239), 0x010203u);

    // Destroyed by its owner: the run ends, quietly.
    XDestroyWindow(host_.X(), window_);
    XSync(host_.X(), False);
    EXPECT_FALSE(window.RestAndLook(std::chrono::milliseconds(1)));
    EXPECT_EQ(window.ExitCode(), 0);
}

}
}
