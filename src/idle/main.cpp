// SPDX-License-Identifier: MIT
// The idle watcher program (fishsaver-idle), started by "fishsaver --idle [MINUTES]": it keeps
// running (without detaching itself, as a session's autostart expects), without Qt and without a
// window, and starts "fishsaver /s" whenever the session has been idle for the given minutes
// (else "Idle minutes" from the settings file, else 10) and nothing holds the saver off. With a
// lock time (--lock-after, else "Lock after minutes") it locks the session once the saver has run
// that long, and before every sleep (LockWatch.h).
//
// Arguments: --saver PROGRAM (the fishsaver to start, named by its path) and optionally
// --minutes MINUTES and --lock-after MINUTES. Exit code 0 on a stop signal or when another watcher already serves the
// session, 1 when no idle source can be had or the session ends under it, 2 for bad arguments.

#include "core/report/Report.h"
#include "core/settings/IdleMinutes.h"
#include "core/settings/LockSettings.h"
#include "core/settings/Settings.h"
#include "idle/LockCommand.h"
#include "idle/Logind.h"
#include "idle/SessionLock.h"
#include "idle/SessionSetup.h"
#include "idle/Watcher.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/signalfd.h>

using namespace fish;
using namespace fish::idle;

namespace {

constexpr const char* kUsage =
    "usage: fishsaver-idle --saver PROGRAM [--minutes MINUTES] [--lock-after MINUTES]\n"
    "Started by \"fishsaver --idle\".";

Clock::duration AsDuration(double minutes)
{
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::ratio<60>>(minutes));
}

std::string MinutesText(double minutes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", minutes);
    return text;
}

}

int main(int argc, char** argv)
{
    SetProgramName("fishsaver-idle");
    std::string saver;
    std::optional<double> minutes;
    std::optional<double> lockAfter;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--saver" && i + 1 < argc) {
            saver = argv[++i];
        } else if (argument == "--minutes" && i + 1 < argc) {
            minutes = ParseIdleMinutes(argv[++i]);
            if (!minutes) {
                ReportError("--minutes takes minutes from 0.01 to 1440");
                return 2;
            }
        } else if (argument == "--lock-after" && i + 1 < argc) {
            lockAfter = ParseLockMinutes(argv[++i]);
            if (!lockAfter) {
                ReportError("--lock-after takes minutes from 0 to 1440");
                return 2;
            }
        } else {
            ReportError(kUsage);
            return 2;
        }
    }
    if (saver.empty() || saver.front() != '/') {
        ReportError(kUsage);
        return 2;
    }

    SessionLock lock;
    const Result<bool> alone = SessionLock::Take(lock);
    if (!alone) {
        ReportError(alone.Error());
        return 1;
    }
    if (!*alone) {
        ReportNote("another idle watcher already serves this session");
        return 0;
    }

    if (!minutes) {
        const IdleMinutesSetting setting = ReadIdleMinutes(IniFileName());
        if (!setting.problem.empty())
            ReportError(setting.problem + "; waiting " + MinutesText(setting.minutes) + " minutes");
        minutes = setting.minutes;
    }

    // The signals arrive through a descriptor the loop waits on, never in a handler.
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    const int signalFd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        ReportError("cannot watch for signals");
        return 1;
    }

    const LockSettings lockSettings = ReadLockSettings(IniFileName());
    for (const std::string& problem : lockSettings.problems)
        ReportError(problem);
    if (!lockAfter)
        lockAfter = lockSettings.lockAfter;

    IdleWatch watch(AsDuration(*minutes));
    SaverLauncher launcher(saver);
    Result<SessionSetup> session = SetUpSession(watch);
    if (!session) {
        ReportError(session.Error());
        return 1;
    }
    ReportNote("starts the saver after " + MinutesText(*minutes) + " minutes without input (" +
               session->source->Name() + ")");
    WatcherParts parts{watch, launcher, session->Waitables(), session->Inhibitors(), signalFd};

    // Locking: declared in the order they are made, so that each is closed before what it uses.
    LockWatch locking(lockAfter ? std::optional<Clock::duration>(AsDuration(*lockAfter))
                                : std::nullopt);
    std::unique_ptr<SessionBus> system;
    std::unique_ptr<Logind> logind;
    std::unique_ptr<Locker> locker;
    if (locking.Enabled()) {
        std::string noLogind;
        if (auto bus = SessionBus::OpenSystem(); bus) {
            system = std::move(*bus);
            parts.waitables.push_back(system.get());
            if (auto opened = Logind::Open(*system); opened)
                logind = std::move(*opened);
            else
                noLogind = opened.Error();
        } else {
            noLogind = bus.Error();
        }
        if (!lockSettings.command.empty()) {
            auto command = std::make_unique<LockCommand>(lockSettings.command);
            parts.waitables.push_back(command.get());
            locker = std::move(command);
        } else if (logind) {
            locker = std::make_unique<LogindLocker>(*logind);
        } else {
            locker = std::make_unique<NoLocker>("cannot lock the session: no \"" +
                                                std::string(kLockCommandKey) + "\" is set, and " +
                                                noLogind);
            ReportError(locker->Lock().Error() + ": the session will NOT be locked");
        }
        if (logind) {
            if (const Result<void> held = logind->TakeSleepInhibitor(); !held)
                ReportError(held.Error() + ": the session is not locked before sleep");
        } else if (!lockSettings.command.empty()) {
            ReportError("cannot hold a sleep back to lock first: " + noLogind);
        }
        ReportNote("locks the session " + MinutesText(*lockAfter) +
                   " minutes after the saver starts, and before sleep, with " + locker->Name());
        parts.lock = &locking;
        parts.locker = locker.get();
        parts.logind = logind.get();
    }
    return RunWatcher(parts);
}
