// SPDX-License-Identifier: MIT
#include "idle/LockWatch.h"

#include <gtest/gtest.h>

namespace fish::idle {
namespace {

using namespace std::chrono_literals;

class LockWatchTest : public ::testing::Test {
protected:
    LockWatch lock{3s};
    Clock::time_point t0{};

    // The saver started at t0 has been handed over at its lock time, and the lock asked for.
    void LockAskedAtLockTime()
    {
        lock.SaverStarted(t0);
        ASSERT_TRUE(lock.ShouldHandOver(t0 + 3s));
        lock.HandedOver(t0 + 3s);
        ASSERT_TRUE(lock.ShouldLock(t0 + 3s + kHandOverPause));
        lock.LockAsked(t0 + 3s + kHandOverPause, kLockerSettle);
    }
};

TEST_F(LockWatchTest, InputWithinTheGracePeriodEndsTheSaverUnlocked)
{
    lock.SaverStarted(t0);
    EXPECT_EQ(lock.NextCheck(), t0 + 3s);
    EXPECT_FALSE(lock.ShouldHandOver(t0 + 2900ms));
    EXPECT_FALSE(lock.ShouldLock(t0 + 2900ms));
    lock.SessionActive();
    lock.SaverEnded();
    EXPECT_FALSE(lock.ShouldHandOver(t0 + 1h));
    EXPECT_FALSE(lock.ShouldLock(t0 + 1h));
    EXPECT_FALSE(lock.NextCheck());
    EXPECT_TRUE(lock.MayStartSaver());
}

TEST_F(LockWatchTest, TheSaverIsHandedOverBeforeTheLockAndEndedOnceItIsUp)
{
    lock.SaverStarted(t0);
    EXPECT_TRUE(lock.ShouldHandOver(t0 + 3s));
    // The lock waits for the saver to let its grabs go.
    EXPECT_FALSE(lock.ShouldLock(t0 + 3s));
    lock.HandedOver(t0 + 3s);
    EXPECT_FALSE(lock.ShouldHandOver(t0 + 3s));
    EXPECT_EQ(lock.NextCheck(), t0 + 3s + kHandOverPause);
    EXPECT_FALSE(lock.ShouldLock(t0 + 3s + kHandOverPause - 1ms));
    EXPECT_TRUE(lock.ShouldLock(t0 + 3s + kHandOverPause));
    lock.LockAsked(t0 + 4s, kLockerSettle);
    EXPECT_FALSE(lock.ShouldLock(t0 + 4s));
    EXPECT_EQ(lock.AnswerDue(), t0 + 4s + kLockerSettle);
    EXPECT_EQ(lock.NextCheck(), t0 + 4s + kLockerSettle);
    // Input while the locker comes up does not uncover the desktop.
    lock.SessionActive();
    EXPECT_FALSE(lock.ShouldEndSaver());
    EXPECT_FALSE(lock.MayStartSaver());

    lock.LockAnswered(LockOutcome::Up);
    EXPECT_TRUE(lock.Locked());
    EXPECT_FALSE(lock.AnswerDue());
    EXPECT_TRUE(lock.ShouldEndSaver());
    lock.SaverEndAsked();
    EXPECT_FALSE(lock.ShouldEndSaver());
    lock.SaverEnded();
    // No saver over the locker while the session stays locked; after the unlock, as before.
    EXPECT_FALSE(lock.MayStartSaver());
    lock.LockEnded();
    EXPECT_TRUE(lock.MayStartSaver());
}

TEST_F(LockWatchTest, ZeroLocksAsTheSaverStarts)
{
    LockWatch atOnce{0s};
    atOnce.SaverStarted(t0);
    EXPECT_TRUE(atOnce.ShouldHandOver(t0));
    atOnce.HandedOver(t0);
    EXPECT_TRUE(atOnce.ShouldLock(t0 + kHandOverPause));
}

TEST_F(LockWatchTest, WithoutALockTimeNothingLocks)
{
    LockWatch never{std::nullopt};
    EXPECT_FALSE(never.Enabled());
    never.SaverStarted(t0);
    never.SleepComing();
    EXPECT_FALSE(never.ShouldHandOver(t0 + 24h));
    EXPECT_FALSE(never.ShouldLock(t0 + 24h));
    EXPECT_FALSE(never.NextCheck());
    EXPECT_TRUE(never.MayReleaseSleep());
}

TEST_F(LockWatchTest, AFailedOrUnconfirmedLockLeavesTheSaverUntilInputAndIsNotRetried)
{
    for (LockOutcome outcome : {LockOutcome::Failed, LockOutcome::Unconfirmed}) {
        LockWatch watch{3s};
        watch.SaverStarted(t0);
        watch.HandedOver(t0 + 3s);
        watch.LockAsked(t0 + 3s + kHandOverPause, kLockedHintWait);
        watch.LockAnswered(outcome);
        EXPECT_FALSE(watch.Locked());
        // The saver takes no input any more: the watcher ends it when the user is back.
        EXPECT_FALSE(watch.ShouldEndSaver());
        EXPECT_FALSE(watch.ShouldLock(t0 + 1h));
        EXPECT_FALSE(watch.ShouldHandOver(t0 + 1h));
        watch.SessionActive();
        EXPECT_TRUE(watch.ShouldEndSaver());
        watch.SaverEndAsked();
        watch.SaverEnded();
        // The next saver locks again.
        watch.SaverStarted(t0 + 2h);
        EXPECT_TRUE(watch.ShouldHandOver(t0 + 2h + 3s));
    }
}

TEST_F(LockWatchTest, InputWhileTheLockIsAskedCountsOnceItFailed)
{
    LockAskedAtLockTime();
    lock.SessionActive();
    EXPECT_FALSE(lock.ShouldEndSaver());
    lock.LockAnswered(LockOutcome::Failed);
    EXPECT_TRUE(lock.ShouldEndSaver());
}

TEST_F(LockWatchTest, ALockThatCannotBeWatchedCountsUntilTheNextInput)
{
    LockAskedAtLockTime();
    lock.LockAnswered(LockOutcome::Up);
    lock.LockUnseen();
    EXPECT_TRUE(lock.Locked());
    lock.SessionActive();
    EXPECT_FALSE(lock.Locked());
    // One that can be watched stays until its end is seen.
    LockAskedAtLockTime();
    lock.LockAnswered(LockOutcome::Up);
    lock.SessionActive();
    EXPECT_TRUE(lock.Locked());
}

TEST_F(LockWatchTest, SleepWithoutASaverLocksAtOnceAndWaitsForTheAnswer)
{
    lock.SleepComing();
    EXPECT_FALSE(lock.ShouldHandOver(t0));
    EXPECT_TRUE(lock.ShouldLock(t0));
    EXPECT_FALSE(lock.MayReleaseSleep());
    lock.LockAsked(t0, kLockedHintWait);
    EXPECT_FALSE(lock.ShouldLock(t0));
    EXPECT_FALSE(lock.MayReleaseSleep());
    lock.LockAnswered(LockOutcome::Up);
    EXPECT_TRUE(lock.MayReleaseSleep());
    lock.SleepReleased();
    EXPECT_FALSE(lock.MayReleaseSleep());
    lock.Woke();
    EXPECT_FALSE(lock.ShouldLock(t0 + 1h));
}

TEST_F(LockWatchTest, SleepIsNeverHeldForeverAndNotLockedTwice)
{
    // A lock before sleep that fails lets the sleep go on, and is not asked for again.
    lock.SleepComing();
    lock.LockAsked(t0, kLockedHintWait);
    lock.LockAnswered(LockOutcome::Unconfirmed);
    EXPECT_TRUE(lock.MayReleaseSleep());
    EXPECT_FALSE(lock.ShouldLock(t0));
    lock.SleepReleased();
    lock.Woke();
    // Already locked: the sleep goes on at once.
    lock.LockSeen();
    lock.SleepComing();
    EXPECT_FALSE(lock.ShouldLock(t0));
    EXPECT_TRUE(lock.MayReleaseSleep());
}

TEST_F(LockWatchTest, SleepDuringTheGracePeriodHandsTheSaverOverAndLocks)
{
    lock.SaverStarted(t0);
    lock.SleepComing();
    EXPECT_TRUE(lock.ShouldHandOver(t0 + 1s));
    lock.HandedOver(t0 + 1s);
    EXPECT_EQ(lock.NextCheck(), t0 + 1s + kHandOverPause);
    EXPECT_TRUE(lock.ShouldLock(t0 + 1s + kHandOverPause));
    lock.LockAsked(t0 + 1s + kHandOverPause, kLockerSettle);
    EXPECT_FALSE(lock.MayReleaseSleep());
    lock.LockAnswered(LockOutcome::Up);
    EXPECT_TRUE(lock.MayReleaseSleep());
    EXPECT_TRUE(lock.ShouldEndSaver());
    // The lock time comes no more for this saver: it is locked.
    EXPECT_FALSE(lock.ShouldHandOver(t0 + 3s));
}

TEST_F(LockWatchTest, SleepWhileALockIsAskedWaitsForItsAnswer)
{
    LockAskedAtLockTime();
    lock.SleepComing();
    EXPECT_FALSE(lock.ShouldLock(t0 + 4s));
    EXPECT_FALSE(lock.MayReleaseSleep());
    lock.LockAnswered(LockOutcome::Up);
    EXPECT_TRUE(lock.MayReleaseSleep());
}

}
}
