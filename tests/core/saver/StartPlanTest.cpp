// SPDX-License-Identifier: MIT
#include "core/saver/StartPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace fish {
namespace {

// Checks how a run's start is chosen from the switch setting, from whether a switch would hide
// monitors, and from a callback that gives the rate of an 800 x 600 mode. PlanStart asks the
// callback only when the setting is on and nothing would be hidden; a rate then means a switch,
// and an empty answer the message box. In the other cases the mode is kept and the plan's rate is
// 0.
TEST(StartPlanTest, TheSettingTheMonitorsAndTheModesDecide)
{
    struct Case {
        bool switchSetting;
        bool wouldHide;
        std::optional<std::uint32_t> rate;
        StartPlan plan;
        bool rateAsked;
        const char* what;
    };
    const Case cases[] = {
        {true, false, 85u, {StartAction::Switch, 85}, true, "switch at the highest rate"},
        {true, false, 0u, {StartAction::Switch, 0}, true, "a rate of 0 is a rate, not none"},
        {true, false, std::nullopt, {StartAction::NoModeBox, 0}, true, "no 800 x 600: the box"},
        {false, false, 85u, {StartAction::KeepAndFit, 0}, false, "the setting off keeps the mode"},
        {false,
         false,
         std::nullopt,
         {StartAction::KeepAndFit, 0},
         false,
         "the setting off needs no 800 x 600 mode"},
        {true,
         true,
         85u,
         {StartAction::KeepAndFit, 0},
         false,
         "a switch that would hide a monitor is not made"},
        {true,
         true,
         std::nullopt,
         {StartAction::KeepAndFit, 0},
         false,
         "nor does a shared output show the box"},
    };
    for (const Case& c : cases) {
        bool asked = false;
        // Notes that it was called, so that a rate asked for and then ignored can be told from one
        // not asked for.
        const StartPlan plan = PlanStart(c.switchSetting, c.wouldHide, [&] {
            asked = true;
            return c.rate;
        });
        EXPECT_EQ(plan, c.plan) << c.what;
        EXPECT_EQ(asked, c.rateAsked) << c.what;
    }
}

TEST(StartPlanTest, TheMessageIsTheSaversOwnWords)
{
    EXPECT_EQ(std::string(kNoModeMessage),
              "Sorry, your video card capability is not sufficient for this screensaver.");
    EXPECT_EQ(kSaverWidth, 800);
    EXPECT_EQ(kSaverHeight, 600);
}

}
}
