// SPDX-License-Identifier: MIT
#include "core/loop/FrameRateMeter.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

using namespace std::chrono_literals;
using Clock = FrameRateMeter::Clock;

TEST(FrameRateMeter, ReadsOnceASpanFromTheFramesBetween)
{
    FrameRateMeter meter;
    const Clock::time_point t0{};
    EXPECT_TRUE(meter.NeedsCpuTime(t0));
    EXPECT_FALSE(meter.Frame(t0, 0ms)); // the first frame only starts the count
    EXPECT_FALSE(meter.NeedsCpuTime(t0 + 999ms));
    EXPECT_TRUE(meter.NeedsCpuTime(t0 + 1000ms));
    EXPECT_EQ(meter.Text(), "FPS: ...\nCPU: ...");
    // 100 frames 10 ms apart: the reading comes with the frame at one second, not before.
    // Between, the processor time given does not count.
    for (int i = 1; i < 100; ++i)
        EXPECT_FALSE(meter.Frame(t0 + i * 10ms, 0ms)) << i;
    EXPECT_FALSE(meter.HasReading());
    EXPECT_TRUE(meter.Frame(t0 + 1000ms, 50ms));
    EXPECT_DOUBLE_EQ(meter.FramesPerSecond(), 100.0);
    EXPECT_DOUBLE_EQ(meter.CorePercent(), 5.0);
    EXPECT_EQ(meter.Text(), "FPS: 100.0\nCPU: 5.0%");

    // The next span counts afresh: 8 frames over 1 s, 1.2 s of processor time (two cores).
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(meter.Frame(t0 + 1000ms + i * 125ms, 50ms + i * 150ms));
    EXPECT_TRUE(meter.Frame(t0 + 2000ms, 1250ms));
    EXPECT_DOUBLE_EQ(meter.FramesPerSecond(), 8.0);
    EXPECT_DOUBLE_EQ(meter.CorePercent(), 120.0);
    EXPECT_EQ(meter.Text(), "FPS: 8.0\nCPU: 120.0%");
}

TEST(FrameRateMeter, ASlowFrameStillGivesAReading)
{
    FrameRateMeter meter;
    const Clock::time_point t0{};
    meter.Frame(t0, 10ms);
    EXPECT_TRUE(meter.Frame(t0 + 4s, 5ms)); // one frame in 4 s; a clock that went back
    EXPECT_DOUBLE_EQ(meter.FramesPerSecond(), 0.25);
    EXPECT_DOUBLE_EQ(meter.CorePercent(), 0.0);
}

}
}
