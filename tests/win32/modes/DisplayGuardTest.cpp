// SPDX-License-Identifier: MIT
#include "win32/modes/DisplayGuard.h"

#include "core/modes/ModeChoice.h"
#include "win32/modes/WinModes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace fish::win32 {
namespace {

// The guard's side, run on a thread of this process: a thread of ours stands in for the saver's
// process (both are handles that become signalled when they end), and the screen is switched to
// 800 x 600 as the saver would have left it.
class DisplayGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode has to be read before the switch, since both the guard's arguments and TearDown
        // use it to go back.
        before = modes.CurrentMode();
        ASSERT_TRUE(SetDisplayMode(modes, 800, 600, 60, saved));
        // Both events are manual-reset and start unsignalled, so once set they stay set, even if
        // the waiting thread arrives later.
        saverEnds = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        dismiss = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        saver = CreateThread(
            nullptr, 0,
            [](void* ends) -> DWORD {
                WaitForSingleObject(static_cast<HANDLE>(ends), INFINITE);
                return 0;
            },
            saverEnds, 0, nullptr);
    }
    void TearDown() override
    {
        // The saver's thread is released first, because a guard still running after a failed test
        // waits for it and could not be joined otherwise. The handles are closed only when both
        // threads are done with them.
        SetEvent(saverEnds);
        WaitForSingleObject(saver, INFINITE);
        if (guard.joinable())
            guard.join();
        for (HANDLE handle : {saver, saverEnds, dismiss})
            CloseHandle(handle);
        // Puts the original mode back for the tests that follow, including those where the guard
        // rightly left the screen at 800 x 600.
        SetDisplayMode(modes, before.Width, before.Height, before.Frequency, saved);
    }

    void StartGuard()
    {
        // The guard takes its input as a command line would give it: two handles in decimal, then
        // width, height and rate. The strings live in the fixture because argv points into them
        // while the thread runs.
        arguments = {std::to_string(reinterpret_cast<std::uintptr_t>(saver)),
                     std::to_string(reinterpret_cast<std::uintptr_t>(dismiss)),
                     std::to_string(before.Width), std::to_string(before.Height),
                     std::to_string(before.Frequency)};
        guard = std::thread([this] {
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            guardResult = RunDisplayGuard(static_cast<int>(argv.size()), argv.data());
        });
    }

    WinModes modes;
    Displaymodetype before;
    Displaymodetype saved; // what the switches record
    HANDLE saverEnds = nullptr;
    HANDLE dismiss = nullptr;
    HANDLE saver = nullptr;
    std::vector<std::string> arguments;
    std::thread guard;
    // Written by the guard's thread and read only after join, so it needs no lock. It stays -1
    // until RunDisplayGuard has returned.
    int guardResult = -1;
};

TEST_F(DisplayGuardTest, ASaverThatEndsWithoutAWordGetsItsModeBack)
{
    StartGuard();
    // Gives the guard time to start and reach its wait, so that one restoring the mode too early
    // would be caught by the next check.
    Sleep(100);
    EXPECT_EQ(WinModes::ScreenWidth(), 800) << "the guard acts only once the saver has ended";
    SetEvent(saverEnds);
    guard.join();
    EXPECT_EQ(guardResult, 0);
    EXPECT_EQ(WinModes::ScreenWidth(), before.Width);
    EXPECT_EQ(WinModes::ScreenHeight(), before.Height);
}

TEST_F(DisplayGuardTest, ADismissedGuardEndsWithoutTouchingTheDisplay)
{
    StartGuard();
    // The saver is still running at this point, so the dismissal alone has to end the guard. A
    // width still at 800 shows that it restored nothing.
    SetEvent(dismiss);
    guard.join();
    EXPECT_EQ(guardResult, 0);
    EXPECT_EQ(WinModes::ScreenWidth(), 800);
}

TEST_F(DisplayGuardTest, ArgumentsOfNoSaverTouchNothing)
{
    // The cases fail at successive steps: the count of arguments, the reading of a number, and
    // finally well-formed numbers that name no open handle. Each must give 2, where a guard that
    // did its work gives 0.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"1", "2", "640"}, "too few arguments"},
        {{"x", "2", "640", "480", "60"}, "no handle"},
        {{"2147483632", "2147483628", "640", "480", "60"}, "handles of nothing"},
    };
    for (const auto& [words, what] : cases) {
        // argv needs writable characters and the table is const, so the words are copied first.
        std::vector<std::string> copy = words;
        std::vector<char*> argv;
        for (std::string& word : copy)
            argv.push_back(word.data());
        EXPECT_EQ(RunDisplayGuard(static_cast<int>(argv.size()), argv.data()), 2) << what;
        EXPECT_EQ(WinModes::ScreenWidth(), 800) << what;
    }
}

}
}
