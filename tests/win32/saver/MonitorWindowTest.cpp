// SPDX-License-Identifier: MIT
#include "win32/saver/MonitorWindow.h"

#include "support/Windows.h"

#include <gtest/gtest.h>

namespace fish::win32 {
namespace {

// The display's states one after the other, as the window hears them from the system, and
// whether it wants frames after each.
TEST(MonitorWindowTest, FramesAreWantedWhileTheDisplayIsOnOrDimmed)
{
    // Sent below with state 0, which means off for the display's own setting; frames staying
    // wanted shows that the window checks the setting, not just the value.
    const GUID otherSetting{
        0x3c0bc021, 0xc8a8, 0x4e07, {0xa9, 0x73, 0x6b, 0x14, 0xcb, 0xcb, 0x2b, 0x7e}};
    // One window takes all the steps, so each result builds on the one before. State 7 comes once
    // after off and once after dimmed: taking it for either on or off would fail one of the two.
    const struct {
        DWORD state;
        GUID setting;
        bool wanted;
        const char* what;
    } steps[] = {
        {1, test::kConsoleDisplayState, true, "on"},
        {0, test::kConsoleDisplayState, false, "off"},
        {7, test::kConsoleDisplayState, false, "a state not known: nothing changes"},
        {2, test::kConsoleDisplayState, true, "dimmed: the scene still shows"},
        {7, test::kConsoleDisplayState, true, "a state not known, again: nothing changes"},
        {0, otherSetting, true, "another setting's news"},
        {0, test::kConsoleDisplayState, false, "off again"},
        {1, test::kConsoleDisplayState, true, "on again"},
    };
    MonitorWindow window({0, 0, 320, 240}, true, nullptr);
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_TRUE(window.FrameWanted()) << "before any news the display counts as on";
    for (const auto& step : steps) {
        // The answer is TRUE even where the news changes nothing.
        EXPECT_EQ(test::SendPowerSetting(window.Handle(), step.state, step.setting), TRUE)
            << step.what;
        EXPECT_EQ(window.FrameWanted(), step.wanted) << step.what;
    }
}

}
}
