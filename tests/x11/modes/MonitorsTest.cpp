// SPDX-License-Identifier: MIT
// The monitors the saver covers, on the Xorg dummy server: the plain screen, a screen split into
// monitors by hand (xrandr --fb and --setmonitor), and two lit outputs; and a switch of the
// primary output that keeps the other monitors on the screen.

#include "DummyServer.h"

#include "core/modes/ModeChoice.h"
#include "x11/modes/Monitors.h"
#include "x11/modes/RandrModes.h"

#include <gtest/gtest.h>

namespace fish::x11 {

void PrintTo(const MonitorArea& m, std::ostream* os)
{
    *os << m.name << " " << m.width << "x" << m.height << "+" << m.x << "+" << m.y
        << (m.primary ? " primary" : "");
}

namespace {

using test::Quoted;
using test::RunCommand;

class MonitorsTest : public test::DummyServerTest {
protected:
    void TearDown() override
    {
        if (!server.empty()) {
            for (const char* name : {"LEFT", "RIGHT"})
                Xrandr(std::string("--delmonitor ") + name);
            if (secondOutput_) {
                Xrandr("--output DUMMY1 --off");
                Xrandr("--delmode DUMMY1 " + before.Current()->name);
            }
            if (wideMode_) {
                Xrandr("--output " + before.output + " --mode " + before.Current()->id);
                Xrandr("--delmode " + before.output + " fishsaver-wide");
                Xrandr("--rmmode fishsaver-wide");
            }
        }
        test::DummyServerTest::TearDown();
    }

    bool Xrandr(const std::string& arguments)
    {
        int status = 0;
        RunCommand("xrandr --display " + Quoted(server) + " " + arguments + " 2>&1", &status);
        return status == 0;
    }

    // The primary output's current mode on a second output, right of the first. (Once lit, the
    // dummy driver may list the mode for that output itself: adding it again may be refused.)
    bool LightSecondOutput()
    {
        secondOutput_ = true;
        Xrandr("--addmode DUMMY1 " + before.Current()->name);
        return Xrandr("--output DUMMY1 --mode " + before.Current()->name + " --right-of " +
                      before.output);
    }

    std::string ModeId(int width, int height) const
    {
        for (const test::XrandrMode& mode : before.modes)
            if (mode.width == width && mode.height == height)
                return mode.id;
        return {};
    }

    bool secondOutput_ = false;
    bool wideMode_ = false;
};

TEST_F(MonitorsTest, ThePlainScreenIsOneMonitor)
{
    const std::vector<MonitorArea> monitors = ListMonitors(server.c_str());
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].x, 0);
    EXPECT_EQ(monitors[0].y, 0);
    EXPECT_EQ(monitors[0].width, screenBefore.width);
    EXPECT_EQ(monitors[0].height, screenBefore.height);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_TRUE(ListMonitors(":4711").empty()) << "no such display";
}

TEST_F(MonitorsTest, MonitorsDefinedByHandAndLitOutputsAreListedPrimaryFirst)
{
    const int w = screenBefore.width, h = screenBefore.height;
    // Defined in the order RIGHT, LEFT: the primary (the one with the primary output) comes first.
    ASSERT_TRUE(Xrandr("--fb " + std::to_string(2 * w) + "x" + std::to_string(h)));
    ASSERT_TRUE(Xrandr("--setmonitor RIGHT " + std::to_string(w) + "/300x" + std::to_string(h) +
                       "/200+" + std::to_string(w) + "+0 none"));
    ASSERT_TRUE(Xrandr("--setmonitor LEFT " + std::to_string(w) + "/300x" + std::to_string(h) +
                       "/200+0+0 " + before.output));
    std::vector<MonitorArea> monitors = ListMonitors(server.c_str());
    const std::vector<MonitorArea> split{{"LEFT", 0, 0, w, h, true}, {"RIGHT", w, 0, w, h, false}};
    EXPECT_EQ(monitors, split);

    // The primary output switched to 800x600 within its monitor: the primary is what it shows.
    const std::string small = ModeId(800, 600);
    ASSERT_FALSE(small.empty());
    ASSERT_TRUE(Xrandr("--fb " + std::to_string(2 * w) + "x" + std::to_string(h) + " --output " +
                       before.output + " --mode " + small));
    monitors = ListMonitors(server.c_str());
    const std::vector<MonitorArea> switched{{"LEFT", 0, 0, 800, 600, true},
                                            {"RIGHT", w, 0, w, h, false}};
    EXPECT_EQ(monitors, switched);
    ASSERT_TRUE(Xrandr("--output " + before.output + " --mode " + before.Current()->id));

    // Two lit outputs instead: each its own monitor.
    ASSERT_TRUE(Xrandr("--delmonitor LEFT") && Xrandr("--delmonitor RIGHT"));
    ASSERT_TRUE(LightSecondOutput());
    monitors = ListMonitors(server.c_str());
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].name, before.output);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[1].name, "DUMMY1");
    EXPECT_EQ(monitors[1].x, w);
    EXPECT_EQ(monitors[1].width, w);
}

TEST_F(MonitorsTest, AnOutputSplitIntoMonitorsIsTold)
{
    const int w = screenBefore.width, h = screenBefore.height;
    EXPECT_FALSE(PrimaryOutputShowsOtherMonitors(server.c_str())) << "the plain screen";

    // A monitor beside the primary output, shown by no output: the output shows only its own.
    ASSERT_TRUE(Xrandr("--fb " + std::to_string(2 * w) + "x" + std::to_string(h)));
    ASSERT_TRUE(Xrandr("--setmonitor RIGHT " + std::to_string(w) + "/300x" + std::to_string(h) +
                       "/200+" + std::to_string(w) + "+0 none"));
    EXPECT_FALSE(PrimaryOutputShowsOtherMonitors(server.c_str()));

    // The primary output made twice as wide, split into LEFT and RIGHT.
    wideMode_ = true;
    ASSERT_TRUE(Xrandr("--newmode fishsaver-wide 130.00 " + std::to_string(2 * w) + " " +
                       std::to_string(2 * w + 52) + " " + std::to_string(2 * w + 152) + " " +
                       std::to_string(2 * w + 352) + " " + std::to_string(h) + " " +
                       std::to_string(h + 3) + " " + std::to_string(h + 9) + " " +
                       std::to_string(h + 38)));
    ASSERT_TRUE(Xrandr("--addmode " + before.output + " fishsaver-wide"));
    ASSERT_TRUE(Xrandr("--output " + before.output + " --mode fishsaver-wide"));
    ASSERT_TRUE(Xrandr("--setmonitor LEFT " + std::to_string(w) + "/300x" + std::to_string(h) +
                       "/200+0+0 " + before.output));
    EXPECT_TRUE(PrimaryOutputShowsOtherMonitors(server.c_str()));
    const std::vector<MonitorArea> split{{"LEFT", 0, 0, w, h, true}, {"RIGHT", w, 0, w, h, false}};
    EXPECT_EQ(ListMonitors(server.c_str()), split);
    ASSERT_TRUE(Xrandr("--output " + before.output + " --mode " + before.Current()->id));

    // Two outputs, a monitor each.
    ASSERT_TRUE(Xrandr("--delmonitor LEFT") && Xrandr("--delmonitor RIGHT"));
    ASSERT_TRUE(LightSecondOutput());
    EXPECT_FALSE(PrimaryOutputShowsOtherMonitors(server.c_str()));
}

TEST_F(MonitorsTest, SwitchingThePrimaryOutputKeepsAMonitorDefinedBesideIt)
{
    // A monitor beside the primary output's, with no output of its own: the switch to 800x600
    // must not shrink the screen from under it, and the way back gives the screen back exactly.
    const int w = screenBefore.width, h = screenBefore.height;
    ASSERT_TRUE(Xrandr("--fb " + std::to_string(2 * w) + "x" + std::to_string(h)));
    ASSERT_TRUE(Xrandr("--setmonitor RIGHT " + std::to_string(w) + "/300x" + std::to_string(h) +
                       "/200+" + std::to_string(w) + "+0 none"));
    const test::ScreenFacts split = test::ReadScreen(server);

    auto display = RandrModes::Open(server.c_str());
    ASSERT_NE(display, nullptr);
    Displaymodetype SavedMode;
    const auto rate = HighestRefreshRate(*display, 800, 600);
    ASSERT_TRUE(rate);
    ASSERT_TRUE(SetDisplayMode(*display, 800, 600, std::int32_t(*rate), SavedMode));
    EXPECT_EQ(display->ScreenWidth(), 2 * w) << "the monitor beside stays on the screen";
    EXPECT_EQ(display->ScreenHeight(), h);
    const std::vector<MonitorArea> monitors = ListMonitors(server.c_str());
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].width, 800);
    EXPECT_EQ(monitors[1], (MonitorArea{"RIGHT", w, 0, w, h, false}));

    SetDisplayMode(*display, SavedMode.Width, SavedMode.Height, SavedMode.Frequency, SavedMode);
    EXPECT_EQ(test::ReadScreen(server), split);
}

}
}
