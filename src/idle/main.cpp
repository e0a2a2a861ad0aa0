// SPDX-License-Identifier: MIT
// The idle watcher program (fishsaver-idle), started by "fishsaver --idle [MINUTES]": it keeps
// running (without detaching itself, as a session's autostart expects), without Qt and without a
// window, and starts "fishsaver /s" whenever the session has been idle for the given minutes
// (else "Idle minutes" from the settings file, else 10) and nothing holds the saver off.
//
// Arguments: --saver PROGRAM (the fishsaver to start, named by its path) and optionally
// --minutes MINUTES. Exit code 0 on a stop signal or when another watcher already serves the
// session, 1 when no idle source can be had or the session ends under it, 2 for bad arguments.

#include "core/report/Report.h"
#include "core/settings/IdleMinutes.h"
#include "core/settings/Settings.h"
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
    "usage: fishsaver-idle --saver PROGRAM [--minutes MINUTES]\n"
    "Started by \"fishsaver --idle\".";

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

    IdleWatch watch(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::ratio<60>>(*minutes)));
    SaverLauncher launcher(saver);
    Result<SessionSetup> session = SetUpSession(watch);
    if (!session) {
        ReportError(session.Error());
        return 1;
    }
    ReportNote("starts the saver after " + MinutesText(*minutes) + " minutes without input (" +
               session->source->Name() + ")");
    return RunWatcher(
        WatcherParts{watch, launcher, session->Waitables(), session->Inhibitors(), signalFd});
}
