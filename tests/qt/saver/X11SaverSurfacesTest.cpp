// SPDX-License-Identifier: MIT
#include "qt/saver/X11SaverSurfaces.h"

#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/drawing/TickerPainter.h"
#include "support/QtApp.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

// Xlib's headers after Qt's, whose names its macros would clash with.
#include "support/PrivateXServer.h"

#include <functional>
#include <memory>

#include <poll.h>

namespace fish {
namespace {

// One of the saver's windows as the run sees it: whether a frame is wanted, the look at its
// news, and where they come.
struct SeenWindow {
    std::function<bool()> frameWanted;
    std::function<void()> lookAtNews;
    std::function<int()> newsFd;
    std::function<bool()> newsWaiting;
};

class X11SaverSurfacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.Running())
            GTEST_SKIP() << "Xvfb could not be started";
        test::EnsureApplication();
    }

    // Whether news of the window have come, or come within a time far longer than the server
    // takes to send them.
    static bool NewsCame(const SeenWindow& window)
    {
        if (window.newsWaiting())
            return true;
        pollfd fd{window.newsFd(), POLLIN, 0};
        return poll(&fd, 1, 20000) > 0;
    }

    // A window of the host's covers the saver's (at 0,0, 200 x 150) whole, then part of it, then
    // whole again, and goes: a frame is wanted only while any of the saver's window shows, and
    // each change comes as news that wake a rest.
    void ExpectWantedWhileAnyOfItShows(const SeenWindow& window)
    {
        ASSERT_TRUE(window.frameWanted()) << "nothing over it";
        const Window cover = host_.MakeWindow(260, 200, 0x00FF00);
        ASSERT_TRUE(NewsCame(window));
        window.lookAtNews();
        EXPECT_FALSE(window.frameWanted()) << "covered whole";

        XMoveWindow(host_.X(), cover, 199, 0);
        XSync(host_.X(), False);
        ASSERT_TRUE(NewsCame(window));
        window.lookAtNews();
        EXPECT_TRUE(window.frameWanted()) << "all but its last column shows";

        XMoveWindow(host_.X(), cover, 0, 0);
        XSync(host_.X(), False);
        ASSERT_TRUE(NewsCame(window));
        window.lookAtNews();
        EXPECT_FALSE(window.frameWanted()) << "covered whole again";

        XDestroyWindow(host_.X(), cover);
        XSync(host_.X(), False);
        ASSERT_TRUE(NewsCame(window));
        window.lookAtNews();
        EXPECT_TRUE(window.frameWanted()) << "the cover gone";
    }

    test::PrivateXServer server_;
    test::HostClient host_;
    X11SaverSurfaces surfaces_;
};

TEST_F(X11SaverSurfacesTest, TheSaversWindowWantsFramesWhileAnyOfItShows)
{
    const Window window = host_.MakeWindow(200, 150);
    auto presenter = surfaces_.ForWindow(window, 200, 150);
    ASSERT_NE(presenter, nullptr);
    ExpectWantedWhileAnyOfItShows(
        {[&] { return presenter->FrameWanted(); }, [&] { presenter->LookAtNews(); },
         [&] { return presenter->NewsFd(); }, [&] { return presenter->NewsWaiting(); }});
}

TEST_F(X11SaverSurfacesTest, TheSaversWindowCoveredBeforeItsFirstFrameWantsNone)
{
    // A locker's window came over it first: the server never tells of it, the stacking does.
    const Window window = host_.MakeWindow(200, 150);
    const Window cover = host_.MakeWindow(260, 200, 0x00FF00);
    auto presenter = surfaces_.ForWindow(window, 200, 150);
    ASSERT_NE(presenter, nullptr);
    presenter->LookAtNews();
    EXPECT_FALSE(presenter->FrameWanted());
    XUnmapWindow(host_.X(), cover);
    XSync(host_.X(), False);
    presenter->LookAtNews();
    EXPECT_TRUE(presenter->FrameWanted());
}

TEST_F(X11SaverSurfacesTest, AnotherMonitorsCoverWantsFramesWhileAnyOfItShows)
{
    Parametertype settings;
    AssetCatalog assets = test::SyntheticAssets();
    FishScene scene(assets);
    TickerPainter ticker;
    PrepareSceneFromSettings(scene, ticker, settings, FitScene(200, 150));
    auto surface = surfaces_.CoverMonitor({0, 0, 200, 150}, scene, ticker);
    ASSERT_NE(surface, nullptr);
    ExpectWantedWhileAnyOfItShows(
        {[&] { return surface->FrameWanted(); }, [&] { EXPECT_TRUE(surface->LookAtNews()); },
         [&] { return surface->NewsFd(); }, [&] { return surface->NewsWaiting(); }});
}

}
}
