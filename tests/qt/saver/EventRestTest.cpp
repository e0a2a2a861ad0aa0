// SPDX-License-Identifier: MIT
#include "qt/saver/EventRest.h"

#include "qt/app/StopSignals.h"
#include "support/QtApp.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace fish {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The rests here are far longer than the events that end them: one that slept its pause out
// would be seen at once, however slow the machine.
constexpr auto kLongRest = 30s;
constexpr auto kWokeEarly = 15s;

TEST(EventRest, AnEventThatEndsTheRunEndsTheRestAtOnce)
{
    test::EnsureApplication();
    bool over = false;
    QTimer::singleShot(50, [&over] { over = true; }); // a key the run's input rule took, say
    const auto start = Clock::now();
    EXPECT_FALSE(RestOnEvents(kLongRest, nullptr, [&over] { return over; }));
    EXPECT_LT(Clock::now() - start, kWokeEarly);
    EXPECT_TRUE(over);
}

TEST(EventRest, AStopSignalEndsTheRestAtOnce)
{
    test::EnsureApplication();
    StopSignals stop;
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    const auto start = Clock::now();
    EXPECT_TRUE(RestOnEvents(kLongRest, &stop, [] { return false; }));
    EXPECT_LT(Clock::now() - start, kWokeEarly);
    EXPECT_TRUE(stop.Received());
}

TEST(EventRest, NewsOnAGivenDescriptorEndsTheRestAtOnce)
{
    // A window's connection, say: news that it shows again come from outside Qt.
    test::EnsureApplication();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread news([&fds] {
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(write(fds[1], "x", 1), 1);
    });
    const int wake[] = {fds[0]};
    const auto start = Clock::now();
    EXPECT_FALSE(RestOnEvents(
        kLongRest, nullptr, [] { return false; }, wake));
    EXPECT_LT(Clock::now() - start, kWokeEarly);
    news.join();
    close(fds[0]);
    close(fds[1]);
}

TEST(EventRest, OtherwiseItLastsThePauseHandlingEventsMeanwhile)
{
    test::EnsureApplication();
    StopSignals stop;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    int asked = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(RestOnEvents(150ms, &stop, [&asked] {
        ++asked;
        return false;
    }));
    EXPECT_GE(Clock::now() - start, 150ms) << "no event ended it";
    EXPECT_GT(ticks, 0) << "events were handled during the rest, not after it";
    EXPECT_GT(asked, 1) << "and each wake asked whether the run is over";
    EXPECT_FALSE(stop.Received());
}

}
}
