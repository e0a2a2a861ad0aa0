// SPDX-License-Identifier: MIT
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <gtest/gtest.h>

// Before the private server, which takes away Xlib's macros that the shape header uses.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include "support/PrivateXServer.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace fish::x11 {
namespace {

class WindowConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.Running())
            GTEST_SKIP() << "Xvfb could not be started";
        ASSERT_NE(host_.X(), nullptr);
        display_ = WindowConnection::Open();
        ASSERT_NE(display_, nullptr);
    }

    test::PrivateXServer server_;
    test::HostClient host_;
    std::unique_ptr<WindowConnection> display_;
};

TEST_F(WindowConnectionTest, TellsWhetherAWindowOfAnotherClientIsViewable)
{
    const Window shown = host_.MakeWindow(50, 40);
    const Window hidden = host_.MakeWindow(50, 40, 0xFF00FF, 0, false);
    const Window insideHidden = host_.MakeWindow(10, 10, 0xFF00FF, hidden, true);
    const Window destroyed = host_.MakeWindow(50, 40);
    XDestroyWindow(host_.X(), destroyed);
    XSync(host_.X(), False);

    EXPECT_EQ(display_->StateOf(shown), WindowState::Viewable);
    EXPECT_EQ(display_->StateOf(hidden), WindowState::NotViewable);
    EXPECT_EQ(display_->StateOf(insideHidden), WindowState::NotViewable); // mapped, parent is not
    EXPECT_EQ(display_->StateOf(destroyed), WindowState::Gone);
    EXPECT_EQ(display_->StateOf(0), WindowState::Gone);
    EXPECT_EQ(display_->StateOf(0xFFFFFFFFul), WindowState::Gone); // "-1" from the command line
    EXPECT_EQ(display_->StateOf(display_->RootWindowId()), WindowState::Viewable);

    XMapWindow(host_.X(), hidden);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->StateOf(insideHidden), WindowState::Viewable);
    // Errors about the missing windows were answers to our questions, not failures left over.
    EXPECT_TRUE(display_->Sync());
}

TEST_F(WindowConnectionTest, GivesTheSizeOfAWindowOrNothingWhenItIsGone)
{
    const Window window = host_.MakeWindow(123, 45);
    EXPECT_EQ(display_->SizeOf(window), (WindowSize{123, 45}));
    XDestroyWindow(host_.X(), window);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->SizeOf(window), std::nullopt);
}

TEST_F(WindowConnectionTest, AWatchedWindowReportsResizeExposureAndDestruction)
{
    const Window window = host_.MakeWindow(100, 80);
    ASSERT_TRUE(display_->Watch(window));
    EXPECT_FALSE(display_->Watch(window + 1000)); // no such window: refused, not fatal

    XResizeWindow(host_.X(), window, 64, 32);
    XSync(host_.X(), False);
    WindowNews news = display_->TakeNews(window);
    EXPECT_FALSE(news.destroyed);
    EXPECT_FALSE(news.unmapped);
    EXPECT_EQ(news.resized, (WindowSize{64, 32}));

    news = display_->TakeNews(window);
    EXPECT_EQ(news.resized, std::nullopt) << "news are told once";
    EXPECT_FALSE(news.exposed);

    // Shown again after being hidden: its pixels must come again.
    XUnmapWindow(host_.X(), window);
    XMapWindow(host_.X(), window);
    XSync(host_.X(), False);
    news = display_->TakeNews(window);
    EXPECT_TRUE(news.unmapped);
    EXPECT_TRUE(news.exposed);
    EXPECT_FALSE(news.destroyed);

    XDestroyWindow(host_.X(), window);
    XSync(host_.X(), False);
    news = display_->TakeNews(window);
    EXPECT_TRUE(news.destroyed);
    EXPECT_EQ(news.error, "");
}

TEST_F(WindowConnectionTest, AWatchedWindowTellsWhetherAnyOfItCanBeSeen)
{
    const Window window = host_.MakeWindow(100, 80);
    ASSERT_TRUE(display_->Watch(window));
    EXPECT_EQ(display_->TakeNews(window).seen, std::nullopt) << "nothing changed yet";

    // Another window over all of it, then over part of it, then taken away.
    const Window cover = host_.MakeWindow(120, 100, 0x00FF00);
    EXPECT_EQ(display_->TakeNews(window).seen, false) << "covered whole";
    XMoveWindow(host_.X(), cover, 60, 0);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, true) << "part of it shows";
    XMoveWindow(host_.X(), cover, 0, 0);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, false);
    XUnmapWindow(host_.X(), cover);
    XSync(host_.X(), False);
    WindowNews news = display_->TakeNews(window);
    EXPECT_EQ(news.seen, true) << "uncovered";
    EXPECT_TRUE(news.exposed);

    // Unmapped, it cannot be seen; mapped again under a window that covers it, still not.
    XUnmapWindow(host_.X(), window);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, false) << "unmapped";
    XMapWindow(host_.X(), cover);
    XMapWindow(host_.X(), window);
    XLowerWindow(host_.X(), window);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, false) << "mapped under the cover";
    XDestroyWindow(host_.X(), cover);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, true) << "the cover destroyed";
}

// The server tells a watcher nothing about a window covered before the watch began: the look at
// the windows above it must say so, as the server itself would.
TEST_F(WindowConnectionTest, SeenNowTellsWhatTheServerWouldOfAWindowAlreadyCovered)
{
    const Window window = host_.MakeWindow(100, 80);
    EXPECT_EQ(display_->SeenNow(window), true) << "nothing above it";
    EXPECT_EQ(display_->SeenNow(display_->RootWindowId()), true);

    const Window cover = host_.MakeWindow(120, 100, 0x00FF00);
    ASSERT_TRUE(display_->Watch(window));
    EXPECT_EQ(display_->TakeNews(window).seen, std::nullopt) << "the server says nothing";
    EXPECT_EQ(display_->SeenNow(window), false) << "covered whole";

    // A cover with a shape of its own leaves the rest of its box open.
    XRectangle corner{0, 0, 10, 10};
    XShapeCombineRectangles(host_.X(), cover, ShapeBounding, 0, 0, &corner, 1, ShapeSet, Unsorted);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, true) << "the server counts it seen";
    EXPECT_EQ(display_->SeenNow(window), true);
    XShapeCombineMask(host_.X(), cover, ShapeBounding, 0, 0, 0, ShapeSet); // no shape again
    XMoveWindow(host_.X(), cover, 1, 0);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->TakeNews(window).seen, true) << "its first column shows";
    EXPECT_EQ(display_->SeenNow(window), true);

    // Inside another window that one covers.
    const Window parent = host_.MakeWindow(200, 150, 0x0000FF);
    const Window inner = host_.MakeWindow(30, 30, 0xFFFFFF, parent);
    EXPECT_EQ(display_->SeenNow(inner), true);
    const Window overParent = host_.MakeWindow(250, 200, 0x00FF00);
    EXPECT_EQ(display_->SeenNow(inner), false) << "a window over the one that contains it";
    XMoveWindow(host_.X(), overParent, 0, 30);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->SeenNow(inner), true) << "that window moved off it";

    XUnmapWindow(host_.X(), parent);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->SeenNow(inner), false) << "what contains it unmapped";
    XDestroyWindow(host_.X(), parent);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->SeenNow(inner), std::nullopt) << "gone";
    EXPECT_TRUE(display_->Sync()) << "the error was the answer, not a failure left over";
}

// A compositing manager may show a window through the ones above it (a translucent one), and
// the server then counts every window seen: no guess is made.
TEST_F(WindowConnectionTest, SeenNowCannotTellWhileACompositingManagerRuns)
{
    const Window window = host_.MakeWindow(100, 80);
    host_.MakeWindow(120, 100, 0x00FF00);
    ASSERT_EQ(display_->SeenNow(window), false);
    const Window manager = host_.MakeWindow(1, 1, 0, 0, false);
    XSetSelectionOwner(host_.X(), XInternAtom(host_.X(), "_NET_WM_CM_S0", False), manager,
                       CurrentTime);
    XSync(host_.X(), False);
    EXPECT_EQ(display_->SeenNow(window), std::nullopt);
}

TEST_F(WindowConnectionTest, AwaitEventWakesOnTheWindowsNewsOrTheOtherDescriptor)
{
    using std::chrono::milliseconds;
    const Window window = host_.MakeWindow(100, 80);
    ASSERT_TRUE(display_->Watch(window));
    display_->TakeNews(window);
    EXPECT_FALSE(display_->AwaitEvent(milliseconds(20))) << "no news: the time runs out";

    // Another client covers the window: the wait ends with the news, long before its time.
    host_.MakeWindow(120, 100, 0x00FF00);
    ASSERT_TRUE(display_->AwaitEvent(milliseconds(20000)));
    EXPECT_EQ(display_->TakeNews(window).seen, false);

    // An event already read by Xlib (during a round trip of ours) counts at once.
    XMoveWindow(host_.X(), window, 5, 5);
    XSync(host_.X(), False);
    display_->Sync();
    EXPECT_TRUE(display_->AwaitEvent(milliseconds(20000)));
    EXPECT_TRUE(display_->TakeNews(window).resized);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(display_->AwaitEvent(milliseconds(20), fds[0]));
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(display_->AwaitEvent(milliseconds(20000), fds[0])) << "the other descriptor";
    close(fds[0]);
    close(fds[1]);
}

TEST_F(WindowConnectionTest, DrawingIntoAVanishedWindowEndsQuietlyAsGone)
{
    // The window is destroyed without any event reaching us (not watched): the requests fail
    // with an X error, which must neither end the process nor be lost.
    const Window window = host_.MakeWindow(40, 30);
    auto opened = WindowPainter::Open(*display_, window);
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    XDestroyWindow(host_.X(), window);
    XSync(host_.X(), False);

    const std::vector<std::uint32_t> pixels(40 * 30, 0x123456);
    painter.Put(PixelView{pixels.data(), 40, 30, 40}, 0, 0);
    const Result<void> synced = display_->Sync();
    EXPECT_FALSE(synced);
    EXPECT_FALSE(synced.Error().empty());
    EXPECT_TRUE(display_->Sync()) << "the error is reported once";

    painter.Fill(0, 0, 10, 10, 0xFFFFFF);
    const WindowNews news = display_->TakeNews(window);
    EXPECT_TRUE(news.destroyed);
    EXPECT_EQ(news.error, "") << "a vanished window is no failure";
    const auto again = WindowPainter::Open(*display_, window);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.Error(), "there is no such window");
}

TEST_F(WindowConnectionTest, OwnWindowIsShownWithItsTitleAndSize)
{
    const WindowId own = display_->CreateOwnWindow({320, 240}, "Fish test title");
    XSync(host_.X(), False);
    EXPECT_EQ(display_->SizeOf(own), (WindowSize{320, 240}));
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(host_.X(), own, &name));
    EXPECT_STREQ(name, "Fish test title");
    XFree(name);
}

// The window's news read every event that came, Present's word that a frame was shown among
// them: it must be kept for the painter, which waits for it, not dropped with the events the
// news do not need.
TEST_F(WindowConnectionTest, PresentsWordThatAFrameWasShownOutlivesALookAtTheNews)
{
    const Window window = host_.MakeWindow(50, 40);
    ASSERT_TRUE(display_->Watch(window));
    auto painter = WindowPainter::Open(*display_, window);
    ASSERT_TRUE(painter) << painter.Error();
    ASSERT_TRUE((*painter)->PresentAtRefresh());
    display_->TakeNews(window);
    EXPECT_FALSE(display_->LastPresented(window));
    std::vector<std::uint32_t> pixels(50 * 40, 0xFF102030u);
    (*painter)->Put(PixelView{pixels.data(), 50, 40, 50}, 0, 0);
    (*painter)->FinishFrame();
    // Whatever comes is read by a look at the news first, as the module does between frames.
    std::optional<PresentCompletion> shown;
    for (int looks = 0; looks < 500 && !shown; ++looks) {
        display_->AwaitEvent(std::chrono::milliseconds(10));
        const WindowNews news = display_->TakeNews(window);
        ASSERT_FALSE(news.destroyed);
        shown = display_->LastPresented(window);
    }
    ASSERT_TRUE(shown) << "the word was lost with the news";
    EXPECT_EQ(shown->serial, 1u);
    ASSERT_TRUE((*painter)->AwaitServer());
    EXPECT_EQ((*painter)->LastShownRefresh(), shown->msc) << "the painter saw it too";
}

}
}
