// SPDX-License-Identifier: MIT
#include "x11/blanking/ScreenSaverRunningFlag.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

// After the extension's header, which needs the Xlib names this one takes away.
#include "support/PrivateXServer.h"

#include <chrono>
#include <thread>

namespace fish::x11 {
namespace {

// The server's screen-saver state as a separate client sees it.
class SaverWatch {
public:
    explicit SaverWatch(const std::string& name)
        : display_(XOpenDisplay(name.c_str()))
    {
        info_ = XScreenSaverAllocInfo();
    }
    ~SaverWatch()
    {
        XFree(info_);
        if (display_)
            XCloseDisplay(display_);
    }
    bool Ok() const { return display_ != nullptr; }
    void StartAfterOneIdleSecond()
    {
        XSetScreenSaver(display_, 1, 0, DontPreferBlanking, AllowExposures);
        XForceScreenSaver(display_, ScreenSaverReset);
        XSync(display_, False);
    }
    int State()
    {
        XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_);
        return info_->state;
    }
    bool ComesOnWithin(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (State() == ScreenSaverOn)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    Display* display_;
    XScreenSaverInfo* info_;
};

// The server's saver starts after one idle second: the flag is always set before the idle time
// starts, so that a test held up for a second on a busy machine cannot see the saver come on
// before the flag was there to stop it.
TEST(ScreenSaverRunningFlag, SuspendsTheServersOwnSaverWhileSet)
{
    // A server of the test's own: the test makes its screen saver start after one idle second,
    // which must not happen on a server that other tests take screenshots of.
    test::PrivateXServer server;
    ASSERT_TRUE(server.Running()) << "could not start Xvfb";
    SaverWatch watch(server.Name());
    ASSERT_TRUE(watch.Ok());

    {
        ScreenSaverRunningFlag flag(server.Name());
        EXPECT_FALSE(flag.IsSet());
        ASSERT_TRUE(flag.Set(true));
        EXPECT_TRUE(flag.IsSet());
        ASSERT_TRUE(flag.Set(true)); // twice is once: one Set(false) must lift it
        watch.StartAfterOneIdleSecond();
        EXPECT_FALSE(watch.ComesOnWithin(std::chrono::milliseconds(2500)))
            << "the server blanked although the flag was set";

        ASSERT_TRUE(flag.Set(false));
        EXPECT_TRUE(watch.ComesOnWithin(std::chrono::seconds(5)))
            << "the server's saver never came on after the flag was cleared";

        // Set again, then let the object go: its end clears the flag.
        ASSERT_TRUE(flag.Set(true));
        watch.StartAfterOneIdleSecond();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_NE(watch.State(), ScreenSaverOn);
    }
    EXPECT_TRUE(watch.ComesOnWithin(std::chrono::seconds(5)));
}

TEST(ScreenSaverRunningFlag, WithoutADisplayThereIsNothingToSet)
{
    ScreenSaverRunningFlag flag(":4095");
    EXPECT_FALSE(flag.Set(true));
    EXPECT_FALSE(flag.IsSet());
}

}
}
