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
    if (!deadline)
        return -1;
    if (*deadline <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
    return wait > 1000 * 60 * 60 ? 1000 * 60 * 60 : static_cast<int>(wait);
}

void Earliest(std::optional<Clock::time_point>& deadline, std::optional<Clock::time_point> other)
{
    if (other && (!deadline || *other < *deadline))
        deadline = other;
}

// Looks at everything the sources, inhibitors and saver said, and starts the saver when due.
void Decide(WatcherParts& parts, Clock::time_point now)
{
    bool held = false;
    for (const Inhibitor* inhibitor : parts.inhibitors)
        held = held || inhibitor->Holds();
    parts.watch.SetInhibited(held, now);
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
}

enum class SignalNews { None, SaverEnded, Stop };

SignalNews ReadSignals(int signalFd, SaverLauncher& launcher)
{
    SignalNews news = SignalNews::None;
    signalfd_siginfo info{};
    while (::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (info.ssi_signo == SIGCHLD) {
            if (launcher.Reap() && news == SignalNews::None)
                news = SignalNews::SaverEnded;
        } else {
            news = SignalNews::Stop;
        }
    }
    return news;
}

}

int RunWatcher(WatcherParts parts)
{
    std::vector<pollfd> fds;
    for (;;) {
        // Sending what is queued may hand on news that came with it: decide after it, just
        // before the wait.
        for (Waitable* waitable : parts.waitables) {
            if (const Result<void> sent = waitable->BeforeWait(); !sent) {
                ReportError(sent.Error());
                return 1;
            }
        }
        Decide(parts, Clock::now());

        std::optional<Clock::time_point> deadline = parts.watch.NextCheck();
        fds.assign(1, pollfd{parts.signalFd, POLLIN, 0});
        for (Waitable* waitable : parts.waitables) {
            Earliest(deadline, waitable->Deadline());
            fds.push_back(pollfd{waitable->Fd(), POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), TimeoutFor(deadline, Clock::now())) < 0 &&
            errno != EINTR) {
            ReportError(std::string("cannot wait: ") + std::strerror(errno));
            return 1;
        }
        const Clock::time_point now = Clock::now();

        if (fds[0].revents != 0) {
            const SignalNews news = ReadSignals(parts.signalFd, parts.launcher);
            if (news == SignalNews::Stop)
                return 0;
            if (news == SignalNews::SaverEnded) {
                ReportNote("the saver ended");
                parts.watch.SaverEnded();
            }
        }
        for (std::size_t i = 0; i < parts.waitables.size(); ++i) {
            Waitable* waitable = parts.waitables[i];
            const auto due = waitable->Deadline();
            if (fds[i + 1].revents == 0 && !(due && *due <= now))
                continue;
            if (const Result<void> done = waitable->Process(now); !done) {
                ReportError(done.Error());
                return 1;
            }
        }
    }
}

}
