// SPDX-License-Identifier: MIT
#include "idle/Watcher.h"

#include "core/report/Report.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace fish::idle {

namespace {

// poll()'s timeout for a deadline: rounded up, so the wait never ends just before it.
int TimeoutFor(std::optional<Clock::time_point> deadline, Clock::time_point now)
{
    // Without a deadline the answer is -1, on which poll() waits until a descriptor has something,
    // however long that takes.
    if (!deadline)
        return -1;
    if (*deadline <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
    // Longer waits are cut to an hour, 3,600,000 ms, so the cast always fits an int. Waking early
    // does no harm, since the loop works its deadlines out again: one 1.2 ms away gives 2, one a
    // day away gives 3,600,000 and is then waited for in parts.
    return wait > 1000 * 60 * 60 ? 1000 * 60 * 60 : static_cast<int>(wait);
}

// Pulls deadline forward to other when that comes sooner. An empty value means no limit, so an
// empty other changes nothing and an empty deadline takes whatever other holds.
void Earliest(std::optional<Clock::time_point>& deadline, std::optional<Clock::time_point> other)
{
    if (other && (!deadline || *other < *deadline))
        deadline = other;
}

// What a lock's news means for the rule, and its message.
void ApplyLockNews(WatcherParts& parts, const LockNews& news)
{
    switch (news.kind) {
    case LockNews::Kind::Up:
        parts.lock->LockAnswered(LockOutcome::Up);
        ReportNote("locked: " + news.text);
        break;
    case LockNews::Kind::Unseen:
        // An unseen lock counts as up first and is then marked as unseen, so the rule gets both
        // calls, in this order.
        parts.lock->LockAnswered(LockOutcome::Up);
        parts.lock->LockUnseen();
        ReportNote("locked: " + news.text);
        break;
    case LockNews::Kind::Failed:
        parts.lock->LockAnswered(LockOutcome::Failed);
        ReportError(news.text + ": the session is NOT locked");
        break;
    case LockNews::Kind::Unconfirmed:
        parts.lock->LockAnswered(LockOutcome::Unconfirmed);
        ReportError(news.text);
        break;
    case LockNews::Kind::Ended:
        parts.lock->LockEnded();
        ReportNote(news.text);
        break;
    case LockNews::Kind::Seen:
        parts.lock->LockSeen();
        ReportNote(news.text);
        break;
    }
}

void TakeLockNews(WatcherParts& parts)
{
    for (const LockNews& news : parts.locker->TakeNews())
        ApplyLockNews(parts, news);
}

// Asks the rule four questions in turn and carries out what it wants: hand over, lock, end the
// saver, let the sleep go on. Each step is told to the rule before the next question, so one pass
// can go through several of them, from the request to the released sleep.
void DecideLock(WatcherParts& parts, Clock::time_point now)
{
    LockWatch& lock = *parts.lock;
    if (lock.ShouldHandOver(now)) {
        // The saver keeps the screen covered and lets the keyboard go for the locker.
        parts.launcher.HandOver();
        lock.HandedOver(now);
    }
    if (lock.ShouldLock(now)) {
        ReportNote("locking the session with " + parts.locker->Name());
        const Result<void> asked = parts.locker->Lock();
        // The request is recorded before its outcome, so that even an immediate failure answers a
        // request the rule knows of.
        lock.LockAsked(now, parts.locker->AnswerWait());
        if (!asked) {
            lock.LockAnswered(LockOutcome::Failed);
            ReportError(asked.Error() + ": the session is NOT locked");
        }
        // News that Lock() has already brought is applied here, so the two questions below are
        // asked with it known.
        TakeLockNews(parts);
    }
    if (lock.ShouldEndSaver()) {
        parts.launcher.End();
        lock.SaverEndAsked();
        ReportNote(lock.Locked() ? "the lock is up: ended the saver"
                                 : "input came and the session is not locked: ended the saver");
    }
    if (lock.MayReleaseSleep()) {
        if (parts.logind && parts.logind->HoldsSleepInhibitor()) {
            parts.logind->ReleaseSleepInhibitor();
            ReportNote("the sleep may go on");
        }
        // Told to the rule even when there is no logind or no inhibitor is held, so its state
        // moves on either way.
        lock.SleepReleased();
    }
}

// Looks at everything the sources, inhibitors, saver and locker said; starts the saver and
// locks when due.
void Decide(WatcherParts& parts, Clock::time_point now, std::uint64_t& inputSeen)
{
    if (parts.lock && parts.locker) {
        // Comparing counts, not the present state, also catches input that came and was followed
        // by idleness since the last pass.
        if (parts.watch.InputCount() != inputSeen)
            parts.lock->SessionActive();
        TakeLockNews(parts);
        DecideLock(parts, now);
    }
    inputSeen = parts.watch.InputCount();

    bool held = false;
    for (const Inhibitor* inhibitor : parts.inhibitors)
        held = held || inhibitor->Holds();
    // The watch must know of the inhibitors before ShouldStart() is asked. One that holds is
    // enough; with none in the list nothing is held.
    parts.watch.SetInhibited(held, now);
    if (parts.lock && !parts.lock->MayStartSaver())
        return;
    if (!parts.watch.ShouldStart(now))
        return;
    if (const Result<void> started = parts.launcher.Start(); !started) {
        ReportError(started.Error());
        // Counted as a start all the same: the next try waits for the next idle period.
        parts.watch.SaverStarted();
        parts.watch.SaverEnded();
        return;
    }
    ReportNote("the session is idle: started the saver (process " +
               std::to_string(parts.launcher.Pid()) + ")");
    parts.watch.SaverStarted();
    if (parts.lock) {
        parts.lock->SaverStarted(now);
        DecideLock(parts, now); // a lock time of 0 hands the saver over at once
    }
}

enum class SignalNews { None, SaverEnded, Stop };

SignalNews ReadSignals(int signalFd, SaverLauncher& launcher, Locker* locker)
{
    SignalNews news = SignalNews::None;
    signalfd_siginfo info{};
    // Reads until nothing is left, which needs a non-blocking descriptor: on a blocking one the
    // last read would hang the loop.
    while (::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (info.ssi_signo == SIGCHLD) {
            // Reap() stands first so that it runs for every SIGCHLD, even after a stop signal was
            // read. Stop outranks the saver's end: SIGTERM followed by SIGCHLD still gives Stop.
            // Pending SIGCHLDs merge into one, so the locker is asked about its child too,
            // whatever Reap() found.
            if (launcher.Reap() && news == SignalNews::None)
                news = SignalNews::SaverEnded;
            if (locker)
                locker->ChildEnded();
        } else {
            news = SignalNews::Stop;
        }
    }
    return news;
}

// The watcher's end, however it comes: the saver it started goes with it.
int Finish(WatcherParts& parts, int code)
{
    parts.launcher.EndAndWait(std::chrono::seconds(3));
    return code;
}

}

int RunWatcher(WatcherParts parts)
{
    std::vector<pollfd> fds;
    std::uint64_t inputSeen = parts.watch.InputCount();
    bool woke = false;
    if (parts.logind && parts.lock) {
        LockWatch& lock = *parts.lock;
        // The handler refers to woke, a local of this function, so it must not be called once the
        // loop has returned. It only notes the wake; the inhibitor is taken again in the loop.
        parts.logind->onPrepareForSleep = [&lock, &woke](bool sleeping) {
            if (sleeping) {
                ReportNote("the system prepares for sleep");
                lock.SleepComing();
            } else {
                lock.Woke();
                woke = true;
            }
        };
    }
    for (;;) {
        // Sending what is queued may hand on news that came with it: decide after it, just
        // before the wait.
        for (Waitable* waitable : parts.waitables) {
            if (const Result<void> sent = waitable->BeforeWait(); !sent) {
                ReportError(sent.Error());
                return Finish(parts, 1);
            }
        }
        if (woke && parts.logind) {
            // After the wake the next sleep is held back again.
            woke = false;
            if (const Result<void> taken = parts.logind->TakeSleepInhibitor(); !taken)
                ReportError(taken.Error() + ": the session is not locked before the next sleep");
        }
        Decide(parts, Clock::now(), inputSeen);

        // Gathered after Decide(), which may have started the saver or asked for a lock and so
        // changed what comes next.
        std::optional<Clock::time_point> deadline = parts.watch.NextCheck();
        if (parts.lock)
            Earliest(deadline, parts.lock->NextCheck());
        // Slot 0 is the signal descriptor and waitable i has slot i + 1; the loop below relies on
        // that. The list is built anew each pass, with each descriptor asked for again.
        fds.assign(1, pollfd{parts.signalFd, POLLIN, 0});
        for (Waitable* waitable : parts.waitables) {
            Earliest(deadline, waitable->Deadline());
            fds.push_back(pollfd{waitable->Fd(), POLLIN, 0});
        }
        // The time is read afresh because deciding took some. An interrupted wait is no failure:
        // the pass goes on and serves the deadlines that are due.
        if (::poll(fds.data(), fds.size(), TimeoutFor(deadline, Clock::now())) < 0 &&
            errno != EINTR) {
            ReportError(std::string("cannot wait: ") + std::strerror(errno));
            return Finish(parts, 1);
        }
        const Clock::time_point now = Clock::now();

        // Signals come first, so a stop ends the loop before any source is processed. Any bit
        // counts, since poll() also reports errors and hang-ups nobody asked for.
        if (fds[0].revents != 0) {
            const SignalNews news = ReadSignals(parts.signalFd, parts.launcher, parts.locker);
            if (news == SignalNews::Stop)
                return Finish(parts, 0);
            if (news == SignalNews::SaverEnded) {
                ReportNote("the saver ended");
                parts.watch.SaverEnded();
                if (parts.lock)
                    parts.lock->SaverEnded();
            }
        }
        for (std::size_t i = 0; i < parts.waitables.size(); ++i) {
            Waitable* waitable = parts.waitables[i];
            const auto due = waitable->Deadline();
            // A waitable with a quiet descriptor gets its turn only when its own deadline has
            // come; the wait may have ended for another one.
            if (fds[i + 1].revents == 0 && !(due && *due <= now))
                continue;
            if (const Result<void> done = waitable->Process(now); !done) {
                ReportError(done.Error());
                return Finish(parts, 1);
            }
        }
        if (parts.lock && parts.locker) {
            // Waiting news is applied before the answer's deadline is looked at, so an answer
            // arriving in the same pass as its deadline still counts and Overdue() is left for
            // real silence.
            TakeLockNews(parts);
            if (const auto due = parts.lock->AnswerDue(); due && *due <= now)
                ApplyLockNews(parts, parts.locker->Overdue());
        }
    }
}

}
