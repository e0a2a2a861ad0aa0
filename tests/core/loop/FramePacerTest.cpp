// SPDX-License-Identifier: MIT
#include "core/loop/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace fish {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::nanoseconds;

// A moment some way into the steady clock, as a run would see it.
const Clock::time_point kStart = Clock::time_point(std::chrono::hours(30));

Clock::time_point At(double seconds)
{
    return kStart + std::chrono::duration_cast<Clock::duration>(
                        nanoseconds(std::int64_t(std::llround(seconds * 1e9))));
}

TEST(FramePacerTest, TheFirstFrameTakesOneStepAndShowsTheSceneAsItStarted)
{
    FramePacer pacer;
    EXPECT_EQ(pacer.UntilNextStep(kStart), Clock::duration::zero()) << "the first frame is due";
    const FramePacer::Pace first = pacer.Frame(kStart);
    EXPECT_EQ(first.steps, 1);
    EXPECT_EQ(first.between, 0.0);
    // The second step is due one step's time later, to the nanosecond (rounded up).
    EXPECT_EQ(pacer.UntilNextStep(kStart), nanoseconds(10'638'298));
    EXPECT_EQ(pacer.UntilNextStep(kStart + nanoseconds(10'638'297)), nanoseconds(1));
    EXPECT_EQ(pacer.UntilNextStep(kStart + nanoseconds(10'638'298)), Clock::duration::zero());
}

// Over ten seconds of frames at a panel's refresh, the model takes the design's 94 steps a
// second, one or two at a time at most (never more than the refresh can show apart), and each
// frame stands as far between its steps as the time says.
TEST(FramePacerTest, TheModelKeepsItsOwnPaceWhateverTheRefresh)
{
    for (const double hz : {60.0, 75.0, 120.0, 144.0, 30.0}) {
        const std::string what = std::to_string(hz) + " Hz";
        FramePacer pacer;
        std::int64_t steps = 0;
        const int frames = int(hz * 10);
        std::int32_t fewest = 99, most = 0;
        for (int k = 0; k <= frames; ++k) {
            const double t = k / hz;
            const FramePacer::Pace pace = pacer.Frame(At(t));
            steps += pace.steps;
            if (k > 0) {
                fewest = std::min(fewest, pace.steps);
                most = std::max(most, pace.steps);
            }
            // The model's time at this frame, counted from the first step, is whole steps plus
            // the fraction between.
            const double modelSteps = double(steps - 1) + pace.between;
            ASSERT_NEAR(modelSteps, t * 94.0, 1e-6) << what << " frame " << k;
            ASSERT_GE(pace.between, 0.0) << what;
            ASSERT_LT(pace.between, 1.0) << what;
        }
        EXPECT_EQ(steps, 1 + 940) << what;
        EXPECT_EQ(fewest, std::int32_t(std::floor(94.0 / hz))) << what;
        EXPECT_EQ(most, std::int32_t(std::ceil(94.0 / hz))) << what;
        EXPECT_EQ(pacer.StepsDue(), steps) << what;
    }
}

TEST(FramePacerTest, AfterAPauseTheModelTakesAFewStepsAndNeverRacesToCatchUp)
{
    FramePacer pacer;
    pacer.Frame(At(0));
    pacer.Frame(At(0.5)); // 47 steps due: the frames were late, so a few now
    const FramePacer::Pace late = pacer.Frame(At(5.5));
    EXPECT_EQ(late.steps, FramePacer::kMostSteps) << "a pause of five seconds";
    // The time let go stays gone: the next frames take the model's ordinary pace from here.
    const FramePacer::Pace next = pacer.Frame(At(5.5 + 1.0 / 60));
    EXPECT_EQ(next.steps, 1);
    const FramePacer::Pace after = pacer.Frame(At(5.5 + 2.0 / 60));
    EXPECT_EQ(after.steps, 2);
}

TEST(FramePacerTest, AClockThatGoesBackMovesNothing)
{
    FramePacer pacer;
    pacer.Frame(At(0));
    const FramePacer::Pace at = pacer.Frame(At(0.1));
    const FramePacer::Pace back = pacer.Frame(At(0.05));
    EXPECT_EQ(back.steps, 0);
    EXPECT_EQ(back.between, at.between);
    const FramePacer::Pace again = pacer.Frame(At(0.1 + 1.0 / 94));
    EXPECT_EQ(again.steps, 1) << "the time counts on from the latest frame";
}

}
}
