// SPDX-License-Identifier: MIT
#include "core/modes/ModeSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

// A display and its guard in one journal.
struct Journal final : ModeBackend, DisplayGuard {
    // Both roles append to this one list, so a test can check the order of display changes
    // relative to guard calls, which two separate logs could not show.
    std::vector<std::string> calls;
    Displaymodetype current{1024, 768, 75};
    bool refuseBack = false;
    Displaymodetype guardsMode{1024, 768, 75}; // what the guard names as the mode to return to

    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override
    {
        // The mode list has two entries, 0 and 1, and any higher number gets nullopt to mark its
        // end.
        if (number > 1)
            return std::nullopt;
        return number == 0 ? ModeDescription{1024, 768, 32, 75} : ModeDescription{800, 600, 32, 85};
    }
    Displaymodetype CurrentMode() override { return current; }
    bool ChangeMode(const ModeRequest& request) override
    {
        const Displaymodetype asked{std::int32_t(request.Mode.Width),
                                    std::int32_t(request.Mode.Height),
                                    std::int32_t(request.Mode.Frequency)};
        // The attempt is logged before it can be refused, so a refused switch still appears in the
        // journal.
        calls.push_back("switch " + std::to_string(asked.Width) + "@" +
                        std::to_string(asked.Frequency));
        // A width of 800 still goes through, so only the way back fails, and current then stays at
        // the 800 x 600 mode.
        if (refuseBack && asked.Width != 800)
            return false;
        current = asked;
        return true;
    }
    Displaymodetype Hold(const Displaymodetype& inForce, std::int32_t width,
                         std::int32_t height) override
    {
        calls.push_back("hold " + std::to_string(inForce.Width) + " for " + std::to_string(width) +
                        "x" + std::to_string(height));
        // The answer ignores inForce, which lets a test make the guard's mode differ from the
        // display's.
        return guardsMode;
    }
    void Dismiss() override { calls.push_back("dismiss"); }
    void RestoreNow() override { calls.push_back("guard restores"); }
};

using Calls = std::vector<std::string>;

TEST(ModeSwitchTest, TheGuardHoldsBeforeTheSwitchAndGoesAfterTheOneSwitchBack)
{
    Journal display;
    {
        ModeSwitch modes(display, &display);
        // 85 comes from mode 1, the only 800 x 600 entry that DescribeMode offers.
        EXPECT_EQ(modes.HighestRefreshRate(800, 600), 85u);
        EXPECT_TRUE(modes.SwitchTo(800, 600, 85));
        EXPECT_TRUE(modes.Switched());
        EXPECT_EQ(modes.SavedMode(), (Displaymodetype{1024, 768, 75}));
        modes.Restore();
        modes.Restore(); // a close from outside after the loop's own end: nothing more
        EXPECT_FALSE(modes.Switched());
    }
    // The inner scope has already destroyed modes, so a further switch or dismissal by its
    // destructor would show up in this list.
    EXPECT_EQ(display.calls,
              (Calls{"hold 1024 for 800x600", "switch 800@85", "switch 1024@75", "dismiss"}))
        << "and the end of the switch changes nothing more";
}

TEST(ModeSwitchTest, TheEndOfASwitchPutsTheModeBack)
{
    Journal display;
    {
        ModeSwitch modes(display, &display);
        // Restore is not called here, so only the destructor at the end of the scope can bring
        // 1024 x 768 back.
        modes.SwitchTo(800, 600, 85);
    }
    EXPECT_EQ(display.current, (Displaymodetype{1024, 768, 75}));
}

TEST(ModeSwitchTest, TheModeTheGuardNamesIsTheOneToComeBackTo)
{
    // Another copy's 800 x 600 is still in force; the guard knows the user's mode from before.
    Journal display;
    // The mode in force equals the one asked for, so a saved mode taken from the display would be
    // 800 x 600 and the checks below would fail.
    display.current = {800, 600, 85};
    display.guardsMode = {1280, 1024, 60};
    ModeSwitch modes(display, &display);
    modes.SwitchTo(800, 600, 85);
    EXPECT_EQ(modes.SavedMode(), (Displaymodetype{1280, 1024, 60}));
    modes.Restore();
    EXPECT_EQ(display.current, (Displaymodetype{1280, 1024, 60}));
}

TEST(ModeSwitchTest, ARefusedSwitchBackIsLeftToTheGuard)
{
    Journal display;
    display.refuseBack = true;
    ModeSwitch modes(display, &display);
    modes.SwitchTo(800, 600, 85);
    modes.Restore();
    // The switch back is logged although it returned false, and after it the guard is told to
    // restore instead of being dismissed.
    EXPECT_EQ(display.calls, (Calls{"hold 1024 for 800x600", "switch 800@85", "switch 1024@75",
                                    "guard restores"}));
}

TEST(ModeSwitchTest, NothingSwitchedNothingRestored)
{
    Journal display;
    {
        ModeSwitch modes(display, &display);
        modes.Restore();
    }
    EXPECT_TRUE(display.calls.empty());
}

TEST(ModeSwitchTest, TwoSwitchesKeepTheirOwnSavedModes)
{
    // No global: each run's switch remembers its own mode to come back to.
    Journal first;
    Journal second;
    second.current = second.guardsMode = {1920, 1080, 60};
    // With no guard there is no answer from Hold, so the saved mode has to come from the display's
    // own current mode.
    ModeSwitch a(first, nullptr);
    ModeSwitch b(second, nullptr);
    a.SwitchTo(800, 600, 85);
    b.SwitchTo(800, 600, 85);
    EXPECT_EQ(a.SavedMode(), (Displaymodetype{1024, 768, 75}));
    EXPECT_EQ(b.SavedMode(), (Displaymodetype{1920, 1080, 60}));
}

}
}
