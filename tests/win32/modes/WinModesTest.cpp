// SPDX-License-Identifier: MIT
#include "win32/modes/WinModes.h"

#include "core/modes/ModeChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish::win32 {
namespace {

// The request the saver would send, recorded instead of sent.
TEST(WinModesTest, ARequestIsModeZeroWithExactlyTheSizeAndRateFields)
{
    std::vector<DEVMODEA> sent;
    WinModes modes([&](DEVMODEA* mode, DWORD flags) {
        EXPECT_EQ(flags, 0u) << "a dynamic switch: nothing is stored";
        // The structure is copied because the pointer is used only during the call, while the
        // checks come after it.
        sent.push_back(*mode);
        return static_cast<LONG>(DISP_CHANGE_SUCCESSFUL);
    });
    // Windows requires dmSize to be filled in before the query. Mode 0 is fetched here
    // independently, as the reference for the fields a request must leave alone.
    DEVMODEA first{};
    first.dmSize = sizeof first;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &first));

    Displaymodetype saved;
    EXPECT_TRUE(SetDisplayMode(modes, 800, 600, 75, saved));
    ASSERT_EQ(sent.size(), 1u);
    // The width flag 0x80000, the height flag 0x100000 and the rate flag 0x400000 add up to
    // 0x580000.
    EXPECT_EQ(sent[0].dmFields, 0x580000u);
    EXPECT_EQ(sent[0].dmFields,
              static_cast<DWORD>(DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY));
    EXPECT_EQ(sent[0].dmPelsWidth, 800u);
    EXPECT_EQ(sent[0].dmPelsHeight, 600u);
    EXPECT_EQ(sent[0].dmDisplayFrequency, 75u);
    // The depth is present in the structure but its flag is not set in dmFields, so it is not part
    // of the request.
    EXPECT_EQ(sent[0].dmBitsPerPel, first.dmBitsPerPel) << "the rest is mode 0's description";
    EXPECT_EQ(sent[0].dmSize, first.dmSize);
}

TEST(WinModesTest, ARefusedSwitchIsReportedAndTheModeInForceIsStillSaved)
{
    WinModes modes([](DEVMODEA*, DWORD) { return static_cast<LONG>(DISP_CHANGE_BADMODE); });
    Displaymodetype SavedMode;
    EXPECT_FALSE(SetDisplayMode(modes, 800, 600, 60, SavedMode));
    // The fake refuses without touching the display, so the mode read now is still the one in
    // force before the call.
    EXPECT_EQ(SavedMode, modes.CurrentMode());
    EXPECT_EQ(SavedMode.Width, WinModes::ScreenWidth());
}

// The real display: Wine's virtual desktop of 1024 x 768 offers 800 x 600 and resizes itself.
TEST(WinModesTest, TheSaversSwitchAndTheSwitchBackChangeTheScreen)
{
    WinModes modes;
    const Displaymodetype before = modes.CurrentMode();
    // The rate is taken from what the display offers, since a fixed number could be refused on
    // another machine.
    const auto rate = HighestRefreshRate(modes, 800, 600);
    ASSERT_TRUE(rate.has_value()) << "the display offers no 800 x 600 mode";
    // The depth is read directly from the system before the switch, because Displaymodetype is
    // checked here only for size and rate.
    DEVMODEA depth{};
    depth.dmSize = sizeof depth;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &depth));

    Displaymodetype SavedMode;
    EXPECT_TRUE(SetDisplayMode(modes, 800, 600, static_cast<std::int32_t>(*rate), SavedMode));
    EXPECT_EQ(SavedMode, before);
    EXPECT_EQ(WinModes::ScreenWidth(), 800);
    EXPECT_EQ(WinModes::ScreenHeight(), 600);
    DEVMODEA during{};
    during.dmSize = sizeof during;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &during));
    EXPECT_EQ(during.dmBitsPerPel, depth.dmBitsPerPel) << "a switch never changes the colour depth";

    // SavedMode is both the mode to go back to and the place where the one being left is recorded,
    // so it holds 800 x 600 afterwards.
    EXPECT_TRUE(
        SetDisplayMode(modes, SavedMode.Width, SavedMode.Height, SavedMode.Frequency, SavedMode));
    EXPECT_EQ(WinModes::ScreenWidth(), before.Width);
    EXPECT_EQ(WinModes::ScreenHeight(), before.Height);
    EXPECT_EQ(SavedMode.Width, 800);
    EXPECT_EQ(SavedMode.Height, 600);
}

}
}
