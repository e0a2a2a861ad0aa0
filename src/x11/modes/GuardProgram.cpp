// SPDX-License-Identifier: MIT
#include "x11/modes/GuardProgram.h"

#include "core/report/Report.h"
#include "unix/ProgramBeside.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a guard process at the other end of a socket pair and steers it until it has ended. Start
// spawns the child, waits for its ready byte and only then points the fatal-signal handler at the
// socket. Dismiss, RestoreNow and Release each take the handler off before they speak or close,
// then reap the child through Finish. The armed socket and the list of handled signals belong to
// the whole process, not to one object, so the signal side serves a single guard at a time.
extern char** environ;

namespace fish::x11 {

namespace {

constexpr int kReadyTimeoutMs = 5000;
constexpr int kRestoreTimeoutMs = 5000;
constexpr auto kExitTimeout = std::chrono::seconds(5);

// The signals whose default action ends the process.
constexpr int kFatalSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

// The socket of the guard that the signal handler speaks to; -1 when none. Taken with exchange,
// so only one signal ever speaks to it.
std::atomic<int> armedSocket{-1};
// The signals this process handles for the guard (their earlier action was the default).
std::vector<int> handledSignals;

// Runs in signal context, so it keeps to calls that are allowed there. With no armed socket, or
// when the send fails, it goes straight on to the default action.
extern "C" void RestoreThenDie(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = armedSocket.exchange(-1);
    // The answer's value is not looked at: restored, failed or timed out, the process dies next.
    if (fd >= 0 && SendByte(fd, GuardMessage::RestoreNow))
        ReceiveByte(fd, kRestoreTimeoutMs);
    // Take the default action: raised now, it is delivered as the handler returns (a fault that
    // is not raised happens again on return, then with the default action).
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    raise(signalNumber);
    errno = savedErrno;
}

void ArmSignals(int fd)
{
    // Stored before any handler goes in, so a signal that arrives during the loop already finds a
    // guard to ask.
    armedSocket.store(fd);
    // Handlers left from an earlier arming read the new socket by themselves.
    if (!handledSignals.empty())
        return;
    for (int signalNumber : kFatalSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0)
            continue;
        // A handler or an ignore that someone else set stays theirs.
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = RestoreThenDie;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            if (sigaction(signalNumber, &action, nullptr) == 0)
                handledSignals.push_back(signalNumber);
        }
    }
}

void DisarmSignals()
{
    // Cleared first: a signal landing during the loop finds no guard to ask and takes its default
    // action. A handler is then removed only if it is still RestoreThenDie; one that someone else
    // has installed since stays.
    armedSocket.store(-1);
    for (int signalNumber : handledSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) == 0 &&
            current.sa_handler == RestoreThenDie) {
            struct sigaction action {};
            action.sa_handler = SIG_DFL;
            sigemptyset(&action.sa_mask);
            sigaction(signalNumber, &action, nullptr);
        }
    }
    handledSignals.clear();
}

}

std::string InstalledGuardProgram()
{
    const std::optional<std::filesystem::path> self = RunningProgramPath();
    return self ? ProgramBeside(*self, kGuardProgramName) : std::string();
}

GuardProgram::~GuardProgram()
{
    Release();
}

Result<void> GuardProgram::Start(const std::string& program, const std::string& displayName,
                                 const CrtcSnapshot& snapshot)
{
    if (Running())
        return Fail("a guard is already running");
    int ends[2];
    // Close-on-exec keeps the saver's end out of other programs this process may execute. A copy
    // held there would stay open after the saver's death, and the guard would not see the end of
    // file it waits for.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return Fail(std::string("cannot make a socket pair: ") + std::strerror(errno));

    std::vector<std::string> arguments{program, displayName};
    for (std::string& number : SnapshotArguments(snapshot))
        arguments.push_back(std::move(number));
    // These pointers lead into the strings of arguments, so that vector must stay unchanged until
    // the spawn is done.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The duplicate on standard input does not inherit close-on-exec, so it survives into the
    // guard program.
    posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked or ignored signal would otherwise be inherited through the exec; the guard starts
    // with none blocked and all at their default.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // The parent drops the child's end at once. Held open here, it would hide the death of the
    // guard, and the wait for the ready byte would run to its full timeout.
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        return Fail("cannot start " + program + ": " + std::strerror(spawned));
    }

    // Both are recorded before the wait, so that a guard that does not get ready can be closed and
    // reaped through Release.
    socket_ = ends[0];
    pid_ = pid;
    if (ReceiveByte(socket_, kReadyTimeoutMs) != GuardMessage::Ready) {
        Release();
        return Fail(program + " did not get ready");
    }
    ArmSignals(socket_);
    return {};
}

void GuardProgram::Dismiss()
{
    if (!Running())
        return;
    DisarmSignals();
    SendByte(socket_, GuardMessage::Dismiss);
    Finish();
}

bool GuardProgram::RestoreNow()
{
    if (!Running())
        return false;
    // Disarmed first, so a fatal signal during this exchange does not send a second request or
    // take the answer meant for this call.
    DisarmSignals();
    const bool restored = SendByte(socket_, GuardMessage::RestoreNow) &&
                          ReceiveByte(socket_, kRestoreTimeoutMs) == GuardMessage::Restored;
    Finish();
    return restored;
}

void GuardProgram::Release()
{
    if (!Running())
        return;
    DisarmSignals();
    Finish();
}

void GuardProgram::Finish()
{
    // Closed before the wait: a guard that was sent no byte learns only from this end of file that
    // it has to act.
    close(socket_);
    socket_ = -1;
    // The guard ends right after its last message; a guard that hangs is left to the system.
    const auto deadline = std::chrono::steady_clock::now() + kExitTimeout;
    while (pid_ > 0) {
        // Polling without blocking keeps the wait bounded. An error other than EINTR, such as
        // ECHILD for a child already reaped, ends it too.
        const pid_t done = waitpid(pid_, nullptr, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR))
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ReportError("the display guard (pid " + std::to_string(pid_) + ") has not ended");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
}

}
