// SPDX-License-Identifier: MIT
#include "core/loop/ScreenPower.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

using namespace std::chrono_literals;

// A display's power management as the test sets it; counts how often it was read.
struct FakePower final : PowerSource {
    // An empty level stands for a display that cannot tell its power state, which is a different
    // answer from Off.
    std::optional<PowerLevel> level = PowerLevel::On;
    int reads = 0;
    std::optional<PowerLevel> Level() override
    {
        // Counted on each call, so a test can tell a kept answer from a fresh reading that happens
        // to agree.
        ++reads;
        return level;
    }
};

TEST(ScreenPower, OnlyAPanelThatIsOnOrCannotTellIsLit)
{
    const struct {
        std::optional<PowerLevel> level;
        bool lit;
        const char* what;
    } cases[] = {
        {PowerLevel::On, true, "on"},
        {PowerLevel::Standby, false, "standby"},
        {PowerLevel::Suspend, false, "suspend"},
        {PowerLevel::Off, false, "off"},
        {std::nullopt, true, "no power management, or it is turned off"},
    };
    for (const auto& c : cases) {
        // A new source and a new ScreenPower for each row: an answer is kept for a second, so a
        // shared one asked at the same moment would repeat the first row's result.
        FakePower source;
        source.level = c.level;
        ScreenPower power(&source);
        EXPECT_EQ(power.Lit(ScreenPower::Clock::time_point{} + 5s), c.lit) << c.what;
    }
    ScreenPower none(nullptr);
    EXPECT_TRUE(none.Lit()) << "a platform without power management is always lit";
}

TEST(ScreenPower, ReadsTheLevelAtMostOnceASecondAndKeepsTheAnswerBetween)
{
    FakePower source;
    ScreenPower power(&source);
    const ScreenPower::Clock::time_point start{};

    EXPECT_TRUE(power.Lit(start));
    source.level = PowerLevel::Off;
    EXPECT_TRUE(power.Lit(start + 10ms)) << "the answer read a moment ago";
    EXPECT_TRUE(power.Lit(start + 999ms));
    EXPECT_EQ(source.reads, 1);

    // The limit is inclusive: 999 ms after the first reading still gives the kept answer, 1000 ms
    // reads again.
    EXPECT_FALSE(power.Lit(start + 1000ms)) << "a second on, the level is read again";
    EXPECT_EQ(source.reads, 2);
    source.level = PowerLevel::On;
    // The second is counted from the latest reading, at 1000 ms, so 1500 ms is only half way and
    // the panel turned on meanwhile goes unnoticed. At 2100 ms the reading is 1100 ms old and is
    // renewed.
    EXPECT_FALSE(power.Lit(start + 1500ms)) << "dark until the next reading";
    EXPECT_TRUE(power.Lit(start + 2100ms));
    EXPECT_EQ(source.reads, 3);
}

}
}
