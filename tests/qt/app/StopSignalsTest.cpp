// SPDX-License-Identifier: MIT
#include "qt/app/StopSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace fish {
namespace {

using namespace std::chrono_literals;

TEST(StopSignals, WaitsTheWholePauseWhenNoSignalComes)
{
    StopSignals stop;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(stop.WaitFor(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 29ms);
    EXPECT_FALSE(stop.Received());
}

TEST(StopSignals, EachStopSignalEndsTheWaitAndIsRemembered)
{
    // Each round needs a new object, since a received signal stays remembered. It is built before
    // the thread starts, because a signal raised with no handler in place would end the test
    // program.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        StopSignals stop;
        std::thread sender([signal] {
            std::this_thread::sleep_for(50ms);
            // raise() in a thread signals that same thread, so the handler runs there and the
            // waiting thread has to be woken from outside.
            std::raise(signal);
        });
        // A generous bound: the wait ends long before it unless the signal is lost.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(stop.WaitFor(20s)) << signal;
        // Catches a wait that returns true but only after sitting out its full 20 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << signal;
        sender.join();
        EXPECT_TRUE(stop.Received()) << signal;
        EXPECT_TRUE(stop.WaitFor(0ms)) << signal;
    }
}

TEST(StopSignals, ASignalBeforeTheWaitIsNotLost)
{
    StopSignals stop;
    // raise() returns only after the handler has run, so the signal is surely in before the wait
    // begins.
    std::raise(SIGTERM);
    EXPECT_TRUE(stop.WaitFor(20s));
}

TEST(StopSignals, PutsBackTheHandlersItReplaced)
{
    struct sigaction before = {};
    // With a null new action, sigaction only reports the current one and changes nothing.
    sigaction(SIGTERM, nullptr, &before);
    {
        // The inner block ends the life of stop, so its destructor has run before the handler is
        // read again.
        StopSignals stop;
        struct sigaction during = {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after = {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}
}
