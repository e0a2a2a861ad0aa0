// SPDX-License-Identifier: MIT
#include "DummyServer.h"

#include "core/modes/ModeSwitch.h"
#include "x11/modes/DisplayGuard.h"
#include "x11/modes/RandrModes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace fish::x11 {
namespace {

using test::ReadScreen;
using test::ReadXrandr;

// One run's switch on X11 as the saver makes it: the server's modes, the display guard over
// them, and the core's switch over both.
struct Session {
    Session(const std::string& server, const std::string& guardProgram)
        : modes(RandrModes::Open(server.c_str()))
    {
        if (!modes)
            return;
        guard.emplace(*modes, guardProgram);
        modeSwitch.emplace(*modes, &*guard);
    }
    bool Connected() const { return modes != nullptr; }
    ModeSwitch* operator->() { return &*modeSwitch; }

    std::unique_ptr<RandrModes> modes;
    std::optional<DisplayGuard> guard;
    std::optional<ModeSwitch> modeSwitch; // the last to go: it restores with the others in place
};

class DisplayGuardTest : public test::DummyServerTest {
protected:
    std::string Guard() const { return FISHSAVER_DISPLAY_GUARD; }

    // A copy that switches and dies before anyone restores: no guard, and no destructor runs.
    void SwitchAndDie()
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Session doomed(server, "/nonexistent/guard");
            _exit(doomed->SwitchTo(800, 600, 85) ? 0 : 1);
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

TEST_F(DisplayGuardTest, ARunSwitchesUnderGuardAndRestoresOnce)
{
    Session session(server, Guard());
    ASSERT_TRUE(session.Connected());
    const std::optional<std::uint32_t> rate = session->HighestRefreshRate(800, 600);
    ASSERT_EQ(rate, 85u);

    EXPECT_TRUE(session->SwitchTo(800, 600, 85));
    EXPECT_TRUE(session->Switched());
    EXPECT_TRUE(session.guard->Running());
    const int guardPid = session.guard->ProcessId();
    EXPECT_EQ(session.modes->ScreenWidth(), 800);
    EXPECT_EQ(session.modes->ScreenHeight(), 600);
    EXPECT_EQ(ReadXrandr(server).screenWidth, 800);

    session->Restore();
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_EQ(session->SavedMode(), (Displaymodetype{800, 600, 85}));
    EXPECT_FALSE(session->Switched());
    EXPECT_FALSE(session.guard->Running());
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
    session->Restore();
    ASSERT_NE(ReadXrandr(server).Current(), nullptr);
    EXPECT_EQ(ReadXrandr(server).Current()->id, other);
}

TEST_F(DisplayGuardTest, TheEndOfTheSessionRestores)
{
    {
        Session session(server, Guard());
        ASSERT_TRUE(session->SwitchTo(800, 600, 85));
        ASSERT_EQ(ReadXrandr(server).screenWidth, 800);
    }
    EXPECT_TRUE(ShowsTheModeFromBefore());
}

TEST_F(DisplayGuardTest, ARefusedSwitchLeavesTheDisplayAsItWas)
{
    Session session(server, Guard());
    EXPECT_FALSE(session->SwitchTo(800, 600, 100));
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_EQ(session.modes->ScreenWidth(), screenBefore.width);
    session->Restore();
    EXPECT_TRUE(ShowsTheModeFromBefore());
    EXPECT_FALSE(session.guard->Running());
}

TEST_F(DisplayGuardTest, WithoutTheGuardProgramTheSwitchStillWorks)
{
    Session session(server, "/nonexistent/fishsaver-display-guard");
    EXPECT_TRUE(session->SwitchTo(800, 600, 85));
    EXPECT_FALSE(session.guard->Running());
    EXPECT_EQ(ReadXrandr(server).screenWidth, 800);
    session->Restore();
    EXPECT_TRUE(ShowsTheModeFromBefore());
}

// A second copy that switches while the first copy's switch is still in force finds 800 x 600 in
// force; whatever order the two end in, the display must come back to the user's mode, never
// stay at the first copy's 800 x 600.
TEST_F(DisplayGuardTest, OverlappingRunsAlwaysReturnToTheUsersMode)
{
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        {
            // Each copy is a process of its own with its own saved mode; here they take turns.
            Session first(server, Guard());
            ASSERT_TRUE(first->SwitchTo(800, 600, 85));
            Session second(server, Guard());
            ASSERT_TRUE(second->SwitchTo(800, 600, 85));
            EXPECT_EQ(second->SavedMode(), first->SavedMode())
                << "the second copy returns to the user's mode";
            (firstEndsFirst ? first : second)->Restore();
            EXPECT_TRUE(ShowsTheModeFromBefore());
            (firstEndsFirst ? second : first)->Restore();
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
TEST_F(DisplayGuardTest, TheRecordOfTheUsersModeOutlivesAKilledCopyButNotTheUsersChoice)
{
    SwitchAndDie();
    ASSERT_EQ(ReadXrandr(server).screenWidth, 800);
    {
        Session next(server, Guard());
        ASSERT_TRUE(next->SwitchTo(800, 600, 85));
        next->Restore();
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
        Session next(server, Guard());
        ASSERT_TRUE(next->SwitchTo(800, 600, 85));
        next->Restore();
    }
    ASSERT_NE(ReadXrandr(server).Current(), nullptr);
    EXPECT_EQ(ReadXrandr(server).Current()->id, own);
    ASSERT_TRUE(test::SetModeWithXrandr(server, before.output, before.Current()->id));
}

}
}
