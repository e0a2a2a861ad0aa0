/*
 * Checks a session's mode switch on a real X server, from the outside: each result is read back
 * with xrandr and a fresh connection, not taken from the session's own account. The base fixture
 * locks the server and records its mode before each test, then puts it back afterwards. The tests
 * cover the ways a switch can end: an explicit restore, the session's destructor, a refusal, a
 * missing guard program and a missing display.
 */
#include "DummyServer.h"

#include "x11/display/DisplaySession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace fish::x11 {
namespace {

using test::ReadScreen;
using test::ReadXrandr;

class DisplaySessionTest : public test::DummyServerTest {
protected:
    void SetUp() override
    {
        DummyServerTest::SetUp();
        // SavedMode lives outside the session object, so a value from an earlier test in this
        // process would otherwise still be there.
        SavedMode = {};
    }
    void TearDown() override
    {
        SavedMode = {};
        DummyServerTest::TearDown();
    }

    DisplaySessionOptions Options() const { return {server, FISHSAVER_DISPLAY_GUARD}; }

    // Compares the mode's id as well as the screen, since 1024x768 at 60 and at 75 Hz have the
    // same pixel size. SetUp has asserted that before.Current() is not null.
    bool ShowsTheModeFromBefore()
    {
        const test::XrandrState now = ReadXrandr(server);
        return now.Current() && now.Current()->id == before.Current()->id
            && ReadScreen(server) == screenBefore;
    }
};

TEST_F(DisplaySessionTest, ARunSwitchesUnderGuardAndRestoresOnce)
{
    DisplaySession session(Options());
    ASSERT_TRUE(session.Connected());
    const std::optional<std::uint32_t> rate = session.HighestRefreshRate(800, 600);
    ASSERT_EQ(rate, 85u);

    EXPECT_TRUE(session.SetDisplayMode(800, 600, 85));
    EXPECT_TRUE(session.Switched());
    EXPECT_TRUE(session.Guarded());
    // Read while the guard runs, because the pid is needed after the restore to check that the
    // process is gone.
    const int guardPid = session.GuardProcessId();
    EXPECT_EQ(session.ScreenWidth(), 800);
    EXPECT_EQ(session.ScreenHeight(), 600);
    EXPECT_EQ(ReadXrandr(server).screenWidth, 800);

    session.RestoreSavedMode();
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_EQ(SavedMode, (Displaymodetype{800, 600, 85}));
    EXPECT_FALSE(session.Switched());
    EXPECT_FALSE(session.Guarded());
    EXPECT_TRUE(kill(guardPid, 0) != 0 && errno == ESRCH) << "the guard has ended";

    // Only the first call switches back: a later one (a close from outside, the destructor)
    // leaves alone whatever the display shows by then.
    const std::string other = [&] {
        // The name is compared too: 800x600 exists at several rates, and this must not be the 85
        // Hz mode the session itself set.
        for (const test::XrandrMode& mode : before.modes) {
            if (mode.width == 800 && mode.height == 600 && mode.name == "800x600_60")
                return mode.id;
        }
        return std::string();
    }();
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(test::SetModeWithXrandr(server, before.output, other));
    session.RestoreSavedMode();
    ASSERT_NE(ReadXrandr(server).Current(), nullptr);
    EXPECT_EQ(ReadXrandr(server).Current()->id, other);
}

TEST_F(DisplaySessionTest, TheEndOfTheSessionRestores)
{
    {
        DisplaySession session(Options());
        ASSERT_TRUE(session.SetDisplayMode(800, 600, 85));
        ASSERT_EQ(ReadXrandr(server).screenWidth, 800);
    }
    EXPECT_TRUE(ShowsTheModeFromBefore());
}

TEST_F(DisplaySessionTest, ARefusedSwitchLeavesTheDisplayAsItWas)
{
    DisplaySession session(Options());
    // 100 Hz is above the 85 that HighestRefreshRate reports for this size, so the switch is
    // refused.
    EXPECT_FALSE(session.SetDisplayMode(800, 600, 100));
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_EQ(session.ScreenWidth(), screenBefore.width);
    // With no switch made, a restore has nothing to undo and must not touch the display.
    session.RestoreSavedMode();
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_FALSE(session.Guarded());
}

TEST_F(DisplaySessionTest, WithoutTheGuardProgramTheSwitchStillWorks)
{
    DisplaySession session({server, "/nonexistent/fishsaver-display-guard"});
    EXPECT_TRUE(session.SetDisplayMode(800, 600, 85));
    EXPECT_FALSE(session.Guarded());
    EXPECT_EQ(ReadXrandr(server).screenWidth, 800);
    session.RestoreSavedMode();
    EXPECT_TRUE(ShowsTheModeFromBefore());
}

TEST(DisplaySessionWithoutDisplay, OffersNothingAndChangesNothing)
{
    DisplaySession session({":4095", FISHSAVER_DISPLAY_GUARD});
    EXPECT_FALSE(session.Connected());
    EXPECT_EQ(session.HighestRefreshRate(800, 600), std::nullopt);
    EXPECT_FALSE(session.SetDisplayMode(800, 600, 85));
    EXPECT_FALSE(session.Switched());
    session.RestoreSavedMode();
    EXPECT_EQ(session.ScreenWidth(), 0);
}

}
}
