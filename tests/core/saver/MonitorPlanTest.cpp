// SPDX-License-Identifier: MIT
#include "core/saver/MonitorPlan.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace fish {
namespace {

// Checks how a list of monitors becomes the primary's area and a plan for the other ones.
// PrimaryArea takes the first entry of the list and falls back on the given screen size when the
// list is empty. PlanOtherMonitors passes over that first entry and entries without area, and
// gives each remaining monitor its area, a scene fitted to it, the primary's settings with the
// backdrop fixed, and a seed.
TEST(MonitorPlanTest, ThePrimaryIsTheFirstMonitorOrTheWholeScreen)
{
    const std::vector<ScreenArea> two{{1024, 0, 800, 600}, {0, 0, 1024, 768}};
    EXPECT_EQ(PrimaryArea(two, 1824, 768), (ScreenArea{1024, 0, 800, 600}));
    EXPECT_EQ(PrimaryArea({}, 1280, 1024), (ScreenArea{0, 0, 1280, 1024}));
}

TEST(MonitorPlanTest, EveryOtherMonitorGetsAFittedSceneOfItsOwn)
{
    Parametertype settings;
    settings.Speed = 4;
    settings.Background = 3; // random: the other monitors take what the primary drew
    settings.Message = "hello";
    settings.EnableSound = true;
    const std::vector<ScreenArea> monitors{{0, 0, 800, 600},
                                           {800, 0, 1920, 1080},
                                           {0, 600, 0, 768}, // no area: left out
                                           {-1080, 0, 1080, 1920}};
    // The 2 is the primary's backdrop counted from 1, while the setting counts from 0, so both
    // plans carry a Background of 1.
    const std::vector<MonitorPlan> plans = PlanOtherMonitors(monitors, settings, 2, 1234);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].Area, monitors[1]);
    EXPECT_EQ(plans[1].Area, monitors[3]);
    EXPECT_EQ(plans[0].Geometry, FitScene(1920, 1080));
    EXPECT_EQ(plans[1].Geometry, FitScene(1080, 1920)) << "portrait: the scene as the shape gives";
    // The primary's seed goes in first, so a size of 3 below means that the two plan seeds differ
    // from it as well as from each other.
    std::set<std::uint32_t> seeds{1234};
    for (const MonitorPlan& plan : plans) {
        EXPECT_EQ(plan.Settings.Background, 1) << "the primary's backdrop No. 2, never random";
        EXPECT_EQ(plan.Settings.Speed, 4);
        EXPECT_EQ(plan.Settings.Message, "hello");
        seeds.insert(plan.Seed);
    }
    EXPECT_EQ(seeds.size(), 3u) << "each monitor's fish swim lanes of their own";
}

TEST(MonitorPlanTest, OneMonitorMeansNoOtherScene)
{
    const std::vector<ScreenArea> one{{0, 0, 1024, 768}};
    EXPECT_TRUE(PlanOtherMonitors(one, Parametertype{}, 1, 7).empty());
    EXPECT_TRUE(PlanOtherMonitors({}, Parametertype{}, 1, 7).empty());
}

}
}
