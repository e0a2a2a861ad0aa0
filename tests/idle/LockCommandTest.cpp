// SPDX-License-Identifier: MIT
#include "idle/LockCommand.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace fish::idle {
namespace {

using namespace std::chrono_literals;
using Kind = LockNews::Kind;

// Runs the command's part of the watcher's loop until it has news. Without `collect` the ended
// child is never collected for it (no SIGCHLD yet): what it says then comes from its descriptor.
std::vector<LockNews> Drive(LockCommand& command, bool collect = true)
{
    const auto until = Clock::now() + 10s;
    while (Clock::now() < until) {
        if (command.Fd() >= 0) {
            pollfd ready{command.Fd(), POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0)
                (void)command.Process(Clock::now());
        } else {
            std::this_thread::sleep_for(20ms);
        }
        if (const auto due = command.Deadline(); due && *due <= Clock::now())
            (void)command.Process(Clock::now());
        if (collect)
            command.ChildEnded();
        std::vector<LockNews> news = command.TakeNews();
        if (!news.empty())
            return news;
    }
    return {};
}

TEST(LockCommand, OneThatCannotStartFailsNamingIt)
{
    LockCommand command({"/nonexistent/fishsaver-locker", "--now"});
    const Result<void> locked = command.Lock();
    ASSERT_FALSE(locked);
    EXPECT_NE(locked.Error().find("/nonexistent/fishsaver-locker --now"), std::string::npos)
        << locked.Error();
    EXPECT_NE(locked.Error().find("No such file"), std::string::npos) << locked.Error();
    EXPECT_EQ(command.Pid(), -1);
}

TEST(LockCommand, HowItsEndBeforeTheAnswerCounts)
{
    struct Case {
        std::vector<std::string> words;
        bool collect;
        Kind kind;
        const char* says;
    };
    const Case cases[] = {
        // Gone to the background after locking (swaylock -f, i3lock): up, its end unseen.
        {{"sh", "-c", "exit 0"}, true, Kind::Unseen, "went to the background"},
        {{"sh", "-c", "exit 3"}, true, Kind::Failed, "ended with code 3"},
        {{"sh", "-c", "kill -9 $$"}, true, Kind::Failed, "signal 9"},
        // Its descriptor closes as it ends, before the end can be collected: still a failure.
        {{"sh", "-c", "exit 1"}, false, Kind::Failed, "ended with code 1"},
    };
    for (const Case& c : cases) {
        LockCommand command(c.words);
        ASSERT_TRUE(command.Lock()) << c.words.back();
        const std::vector<LockNews> news = Drive(command, c.collect);
        ASSERT_EQ(news.size(), 1u) << c.words.back();
        EXPECT_EQ(news[0].kind, c.kind) << c.words.back() << ": " << news[0].text;
        EXPECT_NE(news[0].text.find(c.says), std::string::npos) << news[0].text;
        EXPECT_EQ(command.Pid(), -1);
    }
}

TEST(LockCommand, ALockerThatClosesItsDescriptorIsUpAndRunsInASessionOfItsOwn)
{
    LockCommand command({"sh", "-c", "eval \"exec $XSS_SLEEP_LOCK_FD>&-\"; exec sleep 30"});
    ASSERT_TRUE(command.Lock());
    const pid_t locker = command.Pid();
    std::vector<LockNews> news = Drive(command);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].kind, Kind::Up) << news[0].text;
    EXPECT_EQ(::getsid(locker), locker);
    EXPECT_NE(::getpgid(locker), ::getpgrp());

    // Asked again while it runs: it is the lock.
    ASSERT_TRUE(command.Lock());
    news = command.TakeNews();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].kind, Kind::Up);

    // Its end is the unlock.
    ::kill(locker, SIGTERM);
    news = Drive(command);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].kind, Kind::Ended) << news[0].text;
}

TEST(LockCommand, ALockerThatSaysNothingIsTakenAsUpOnlyWhileItRuns)
{
    LockCommand command({"sleep", "30"});
    ASSERT_TRUE(command.Lock());
    const pid_t locker = command.Pid();
    // It holds its descriptor open and says nothing: the watcher's settle time decides.
    pollfd ready{command.Fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 200), 0);
    EXPECT_EQ(command.Overdue().kind, Kind::Up);
    ::kill(locker, SIGKILL);
    const std::vector<LockNews> news = Drive(command);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].kind, Kind::Ended);
    EXPECT_EQ(command.Overdue().kind, Kind::Failed);
}

}
}
