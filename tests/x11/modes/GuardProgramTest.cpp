// SPDX-License-Identifier: MIT
#include "DummyServer.h"

#include "x11/modes/GuardProgram.h"
#include "x11/modes/RandrModes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace fish::x11 {
namespace {

using test::ReadScreen;
using test::ReadXrandr;

// Signal 0 only asks whether the process exists. An ended child that nobody has waited for still
// exists, so for a child this also shows that it was reaped.
bool ProcessGone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Every test body starts with the display at 800x600, 85 Hz, and a running guard that holds the
// snapshot from before the switch.
class GuardProgramTest : public test::DummyServerTest {
protected:
    void SetUp() override
    {
        DummyServerTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only; without this
        // check the setup would go on with no usable server.
        if (IsSkipped() || HasFatalFailure())
            return;
        display = RandrModes::Open(server.c_str());
        ASSERT_NE(display, nullptr);
        const std::optional<CrtcSnapshot> snapshot = display->Snapshot();
        ASSERT_TRUE(snapshot.has_value());
        beforeSwitch = *snapshot;
        // The snapshot and the guard both come before the switch: the guard must know the old
        // mode, and the new one must not be in force unguarded.
        const Result<void> started = guard.Start(FISHSAVER_DISPLAY_GUARD, server, beforeSwitch);
        ASSERT_TRUE(started) << started.Error();
        ASSERT_TRUE(guard.Running());
        guardPid = guard.ProcessId();
        ModeRequest request;
        request.Fields = ModeField::PelsWidth | ModeField::PelsHeight | ModeField::DisplayFrequency;
        request.Mode = {800, 600, 24, 85};
        ASSERT_TRUE(display->ChangeMode(request));
        ASSERT_EQ(ReadXrandr(server).screenWidth, 800);
    }

    void ExpectRestored()
    {
        const test::XrandrState now = ReadXrandr(server);
        ASSERT_NE(now.Current(), nullptr);
        EXPECT_EQ(now.Current()->id, before.Current()->id);
        EXPECT_EQ(ReadScreen(server), screenBefore);
    }

    std::unique_ptr<RandrModes> display;
    CrtcSnapshot beforeSwitch;
    GuardProgram guard;
    pid_t guardPid = -1;
};

TEST_F(GuardProgramTest, PutsTheModeBackWhenTheSaverGoesWithoutAWord)
{
    // The display is checked straight afterwards, so Release must not return before the guard has
    // restored and ended.
    guard.Release(); // what a killed saver's socket does: it closes
    EXPECT_FALSE(guard.Running());
    ExpectRestored();
    EXPECT_TRUE(ProcessGone(guardPid));
}

TEST_F(GuardProgramTest, RestoresOnRequestAndSaysSo)
{
    EXPECT_TRUE(guard.RestoreNow());
    ExpectRestored();
    EXPECT_TRUE(ProcessGone(guardPid));
}

TEST_F(GuardProgramTest, ADismissedGuardLeavesTheDisplayAlone)
{
    guard.Dismiss();
    EXPECT_TRUE(ProcessGone(guardPid));
    // The guard has ended without restoring, so the switched mode is still there; the base
    // TearDown puts the old one back.
    EXPECT_EQ(ReadXrandr(server).screenWidth, 800) << "the saver said it had restored; trust it";
    EXPECT_FALSE(guard.RestoreNow()) << "a dismissed guard cannot be asked again";
}

TEST(GuardProgramStart, FailsCleanlyWhenTheProgramIsMissing)
{
    GuardProgram guard;
    // The six numbers are well formed, so the missing program is what makes the start fail, and
    // its path must appear in the error.
    const Result<void> started =
        guard.Start("/nonexistent/fishsaver-display-guard", ":0", {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(started);
    EXPECT_NE(started.Error().find("/nonexistent/fishsaver-display-guard"), std::string::npos)
        << started.Error();
    EXPECT_FALSE(guard.Running());
}

TEST(GuardProgram, RefusesArgumentsThatAreNotASnapshot)
{
    // The display name comes first, then six numbers. The cases are no arguments at all, one
    // number too few, a letter among them, and a zero as the first number.
    for (const char* arguments : {"", " :0 1 2 3 4 5", " :0 1 2 x 4 5 6", " :0 0 2 3 4 5 6"}) {
        int status = -1;
        test::RunCommand(
            std::string(FISHSAVER_DISPLAY_GUARD) + arguments + " </dev/null 2>/dev/null", &status);
        ASSERT_TRUE(WIFEXITED(status)) << arguments;
        EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
    }
}

}
}
