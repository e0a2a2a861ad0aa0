// SPDX-License-Identifier: MIT
#include "idle/SaverLauncher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fish::idle {

Result<void> SaverLauncher::Start()
{
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>("/s"), nullptr};
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0)
        return Fail("cannot start " + program_ + ": " + std::strerror(errno));
    const pid_t watcher = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(failure[0]);
        ::close(failure[1]);
        return Fail("cannot start " + program_ + ": " + std::strerror(error));
    }
    if (pid == 0) {
        // Ends with the watcher however the watcher ends; a watcher gone already is seen here.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != watcher)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != STDIN_FILENO) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
        // The watcher blocks the signals it reads through its signalfd; the saver must get them.
        // Only the hand-over stays blocked until the saver is ready for it.
        for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGPIPE, kHandOverSignal})
            ::signal(signal, SIG_DFL);
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, kHandOverSignal);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        ::execve(program_.c_str(), argv.data(), environ);
        const int error = errno;
        (void)!::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(failure[1]);
    int error = 0;
    ssize_t got;
    do
        got = ::read(failure[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(failure[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return Fail("cannot start " + program_ + ": " + std::strerror(error));
    }
    pid_ = pid;
    return {};
}

bool SaverLauncher::Reap()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR))
        return false;
    pid_ = -1;
    return true;
}

void SaverLauncher::HandOver()
{
    if (pid_ > 0)
        ::kill(pid_, kHandOverSignal);
}

void SaverLauncher::End()
{
    if (pid_ > 0)
        ::kill(pid_, SIGTERM);
}

void SaverLauncher::EndAndWait(std::chrono::milliseconds limit)
{
    if (pid_ <= 0)
        return;
    End();
    // SIGCHLD is blocked (the watcher reads it from its signalfd), so the wait is a short poll:
    // a saver that restores a display mode takes a moment.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!Reap() && std::chrono::steady_clock::now() < until)
        ::poll(nullptr, 0, 20);
}

}
