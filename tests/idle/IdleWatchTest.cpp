// SPDX-License-Identifier: MIT
#include "idle/IdleWatch.h"

#include <gtest/gtest.h>

namespace fish::idle {
namespace {

using namespace std::chrono_literals;

class IdleWatchTest : public ::testing::Test {
protected:
    IdleWatch watch{3s};
    Clock::time_point t0{};
};

TEST_F(IdleWatchTest, StartsOncePerIdlePeriod)
{
    EXPECT_FALSE(watch.ShouldStart(t0));
    watch.SessionIdle();
    EXPECT_TRUE(watch.ShouldStart(t0));
    watch.SaverStarted();
    EXPECT_FALSE(watch.ShouldStart(t0));
    // The saver ended without input (killed, or could not show): not again until the user is back.
    watch.SaverEnded();
    EXPECT_FALSE(watch.ShouldStart(t0 + 1h));
    EXPECT_FALSE(watch.NextCheck());
    watch.SessionActive();
    EXPECT_FALSE(watch.ShouldStart(t0));
    watch.SessionIdle();
    EXPECT_TRUE(watch.ShouldStart(t0));
}

TEST_F(IdleWatchTest, AnIdleNoticeWithoutInputBetweenIsANewPeriod)
{
    // A compositor may ignore input while one of its idle inhibitors is held, and say "idle"
    // again once the inhibitor has gone, with no "resumed" before.
    watch.SessionIdle();
    watch.SaverStarted();
    watch.SaverEnded();
    EXPECT_FALSE(watch.ShouldStart(t0));
    watch.SessionIdle();
    EXPECT_TRUE(watch.ShouldStart(t0));
}

TEST_F(IdleWatchTest, NoStartWhileASaverRuns)
{
    watch.SessionIdle();
    watch.SaverStarted();
    // Input and a new idle period while the first saver still runs (it has not seen the input).
    watch.SessionActive();
    watch.SessionIdle();
    EXPECT_FALSE(watch.ShouldStart(t0));
    watch.SaverEnded();
    EXPECT_TRUE(watch.ShouldStart(t0));
}

TEST_F(IdleWatchTest, AnInhibitorHoldsOffAndItsReleaseStartsTheCountAfresh)
{
    watch.SetInhibited(true, t0);
    watch.SessionIdle();
    EXPECT_FALSE(watch.ShouldStart(t0 + 10s));
    EXPECT_FALSE(watch.NextCheck());
    watch.SetInhibited(false, t0 + 10s);
    EXPECT_FALSE(watch.ShouldStart(t0 + 12s));
    EXPECT_EQ(watch.NextCheck(), t0 + 13s);
    EXPECT_TRUE(watch.ShouldStart(t0 + 13s));
    // Telling the same state again moves nothing.
    watch.SetInhibited(false, t0 + 12s);
    EXPECT_TRUE(watch.ShouldStart(t0 + 13s));
}

TEST_F(IdleWatchTest, InputAfterAReleaseIsTheNewStartOfTheCount)
{
    watch.SetInhibited(true, t0);
    watch.SetInhibited(false, t0 + 1s);
    watch.SessionActive();
    // The source counts from the input now; its "idle" is the whole story.
    watch.SessionIdle();
    EXPECT_TRUE(watch.ShouldStart(t0 + 2s));
    EXPECT_FALSE(watch.NextCheck());
}

TEST_F(IdleWatchTest, AnInhibitorTakenDuringTheSaverLeavesItAlone)
{
    watch.SessionIdle();
    watch.SaverStarted();
    watch.SetInhibited(true, t0);
    EXPECT_TRUE(watch.SaverRuns());
    watch.SaverEnded();
    watch.SessionActive();
    watch.SessionIdle();
    EXPECT_FALSE(watch.ShouldStart(t0 + 1h));
}

}
}
