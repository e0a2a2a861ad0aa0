// SPDX-License-Identifier: MIT
#include "DummyServer.h"

#include "x11/modes/ModeSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace fish::x11 {
namespace {

using test::ReadScreen;
using test::ReadXrandr;

class ModeSessionTest : public test::DummyServerTest {
protected:
    void SetUp() override
    {
        DummyServerTest::SetUp();
        SavedMode = {};
    }
    void TearDown() override
    {
        SavedMode = {};
        DummyServerTest::TearDown();
    }

    ModeSessionOptions Options() const { return {server, FISHSAVER_DISPLAY_GUARD}; }

    // A copy that switches and dies before anyone restores: no guard, and no destructor runs.
    void SwitchAndDie()
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ModeSession doomed({server, "/nonexistent/guard"});
            _exit(doomed.SetDisplayMode(800, 600, 85) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    bool ShowsTheModeFromBefore()
    {
        const test::XrandrState now = ReadXrandr(server);
        return now.Current() && now.Current()->id == before.Current()->id &&
               ReadScreen(server) == screenBefore;
    }
};

TEST_F(ModeSessionTest, ARunSwitchesUnderGuardAndRestoresOnce)
{
    ModeSession session(Options());
    ASSERT_TRUE(session.Connected());
    const std::optional<std::uint32_t> rate = session.HighestRefreshRate(800, 600);
    ASSERT_EQ(rate, 85u);

    EXPECT_TRUE(session.SetDisplayMode(800, 600, 85));
    EXPECT_TRUE(session.Switched());
    EXPECT_TRUE(session.Guarded());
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

TEST_F(ModeSessionTest, TheEndOfTheSessionRestores)
{
    {
        ModeSession session(Options());
        ASSERT_TRUE(session.SetDisplayMode(800, 600, 85));
        ASSERT_EQ(ReadXrandr(server).screenWidth, 800);
    }
    EXPECT_TRUE(ShowsTheModeFromBefore());
}

TEST_F(ModeSessionTest, ARefusedSwitchLeavesTheDisplayAsItWas)
{
    ModeSession session(Options());
    EXPECT_FALSE(session.SetDisplayMode(800, 600, 100));
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_EQ(session.ScreenWidth(), screenBefore.width);
    session.RestoreSavedMode();
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_FALSE(session.Guarded());
}

TEST_F(ModeSessionTest, WithoutTheGuardProgramTheSwitchStillWorks)
{
    ModeSession session({server, "/nonexistent/fishsaver-display-guard"});
    EXPECT_TRUE(session.SetDisplayMode(800, 600, 85));
    EXPECT_FALSE(session.Guarded());
    EXPECT_EQ(ReadXrandr(server).screenWidth, 800);
    session.RestoreSavedMode();
    EXPECT_TRUE(ShowsTheModeFromBefore());
}

// A second copy that switches while the first copy's switch is still in force finds 800 x 600 in
// force; whatever order the two end in, the display must come back to the user's mode, never
// stay at the first copy's 800 x 600.
TEST_F(ModeSessionTest, OverlappingRunsAlwaysReturnToTheUsersMode)
{
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        {
            // Each copy is a process of its own with its own SavedMode; here they take turns.
            ModeSession first(Options());
            ASSERT_TRUE(first.SetDisplayMode(800, 600, 85));
            const Displaymodetype firstSaved = SavedMode;
            ModeSession second(Options());
            ASSERT_TRUE(second.SetDisplayMode(800, 600, 85));
            const Displaymodetype secondSaved = SavedMode;
            EXPECT_EQ(secondSaved, firstSaved) << "the second copy returns to the user's mode";
            SavedMode = firstEndsFirst ? firstSaved : secondSaved;
            (firstEndsFirst ? first : second).RestoreSavedMode();
            EXPECT_TRUE(ShowsTheModeFromBefore());
            SavedMode = firstEndsFirst ? secondSaved : firstSaved;
            (firstEndsFirst ? second : first).RestoreSavedMode();
            EXPECT_TRUE(ShowsTheModeFromBefore());
        }
        EXPECT_TRUE(ShowsTheModeFromBefore());
        EXPECT_EQ(test::RunCommand("xprop -display " + test::Quoted(server) +
                                   " -root _FISHSAVER_USER_MODE"),
                  "_FISHSAVER_USER_MODE:  not found.\n")
            << "the restorer removes the record";
    }
}

// A copy whose guard has not yet restored (the copy was killed) must not make the next copy take
// the guard's 800 x 600 for the user's mode; nor may a record outlive a mode the user chose since.
TEST_F(ModeSessionTest, TheRecordOfTheUsersModeOutlivesAKilledCopyButNotTheUsersChoice)
{
    SwitchAndDie();
    ASSERT_EQ(ReadXrandr(server).screenWidth, 800);
    {
        ModeSession next(Options());
        ASSERT_TRUE(next.SetDisplayMode(800, 600, 85));
        next.RestoreSavedMode();
    }
    EXPECT_TRUE(ShowsTheModeFromBefore());

    // A record left behind, then the user picks 800x600_60 themselves: that is their mode now.
    SwitchAndDie();
    std::string own;
    for (const test::XrandrMode& mode : before.modes)
        if (mode.name == "1024x768_60")
            own = mode.id;
    ASSERT_FALSE(own.empty());
    ASSERT_TRUE(test::SetModeWithXrandr(server, before.output, own));
    {
        ModeSession next(Options());
        ASSERT_TRUE(next.SetDisplayMode(800, 600, 85));
        next.RestoreSavedMode();
    }
    ASSERT_NE(ReadXrandr(server).Current(), nullptr);
    EXPECT_EQ(ReadXrandr(server).Current()->id, own);
    ASSERT_TRUE(test::SetModeWithXrandr(server, before.output, before.Current()->id));
}

TEST(ModeSessionWithoutDisplay, OffersNothingAndChangesNothing)
{
    ModeSession session({":4095", FISHSAVER_DISPLAY_GUARD});
    EXPECT_FALSE(session.Connected());
    EXPECT_EQ(session.HighestRefreshRate(800, 600), std::nullopt);
    EXPECT_FALSE(session.SetDisplayMode(800, 600, 85));
    EXPECT_FALSE(session.Switched());
    session.RestoreSavedMode();
    EXPECT_EQ(session.ScreenWidth(), 0);
}

}
}
