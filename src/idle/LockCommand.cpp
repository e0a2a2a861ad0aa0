// SPDX-License-Identifier: MIT
#include "idle/LockCommand.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the user's locker as a child process and turns what becomes of it into LockNews. Lock()
// forks and execs it, keeping its process id and the read end of a pipe whose write end the locker
// holds. From then on Process() watches that pipe and ChildEnded() collects the exit status;
// whichever settles the request clears asking_, so it is answered once. Overdue() settles a
// request that neither has answered. News waits in news_ until TakeNews().
extern char** environ;

namespace fish::idle {

namespace {

// How a process ended, for a message: "ended with code 1", "was ended by signal 9".
std::string HowItEnded(int status)
{
    if (WIFEXITED(status))
        return "ended with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended";
}

}

LockCommand::~LockCommand()
{
    // The locker itself runs on: only the user's unlock ends it.
    StopWatchingReady();
}

std::string LockCommand::Name() const
{
    std::string name = "the lock command";
    for (const std::string& word : words_)
        name += " " + word;
    return name;
}

// Setting -1 makes a repeated call do nothing and tells the loop, through Fd(), that there is no
// descriptor to wait on.
void LockCommand::StopWatchingReady()
{
    if (readyFd_ >= 0)
        ::close(readyFd_);
    readyFd_ = -1;
}

Result<void> LockCommand::Lock()
{
    if (pid_ > 0) {
        // The locker this watcher started still runs: the session is locked.
        news_.push_back(
            {LockNews::Kind::Up, Name() + " still runs (process " + std::to_string(pid_) + ")"});
        // The answer is already queued, so a later exit is reported as Ended and not as the
        // outcome of this request.
        asking_ = false;
        return {};
    }
    int ready[2];
    // The write end of this pipe closes by itself when exec succeeds, so end of file here means
    // the locker was started, and an errno means it was not.
    int failure[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return Fail("cannot start " + Name() + ": " + std::strerror(errno));
    if (::pipe2(failure, O_CLOEXEC) != 0) {
        // The close() calls may change errno, so the cause is kept first.
        const int error = errno;
        ::close(ready[0]);
        ::close(ready[1]);
        return Fail("cannot start " + Name() + ": " + std::strerror(error));
    }
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    for (std::string& word : words_)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // fork() keeps descriptor numbers, so the parent can name the child's descriptor in advance.
    // Close-on-exec is lifted from it in the child alone.
    std::string readyVariable = "XSS_SLEEP_LOCK_FD=" + std::to_string(ready[1]);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry) {
        // An inherited entry is left out, or the locker might find that one first and close the
        // wrong descriptor. 18 is the length of the name with its "=".
        if (std::strncmp(*entry, "XSS_SLEEP_LOCK_FD=", 18) != 0)
            envp.push_back(*entry);
    }
    envp.push_back(readyVariable.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        for (int fd : {ready[0], ready[1], failure[0], failure[1]})
            ::close(fd);
        return Fail("cannot start " + Name() + ": " + std::strerror(error));
    }
    if (pid == 0) {
        // A session of its own: the watcher's end, or a signal to its group, leaves it alone.
        ::setsid();
        // Blocked and ignored signals stay so across exec, so both are put back to their defaults
        // before the locker starts.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1})
            ::signal(signal, SIG_DFL);
        const int null = ::open("/dev/null", O_RDONLY);
        // If stdin was closed, open() itself returns 0, and closing that would leave the locker
        // without stdin again.
        if (null >= 0 && null != STDIN_FILENO) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
        ::fcntl(ready[1], F_SETFD, 0);
        ::execvpe(argv[0], argv.data(), envp.data());
        // Reached only when exec failed: the errno goes to the parent, which is waiting in read().
        const int error = errno;
        (void)!::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(ready[1]);
    ::close(failure[1]);
    // Waits until the child has exec'd or failed. The parent's own write end had to be closed
    // first, or end of file would never come.
    int error = 0;
    ssize_t got;
    do
        got = ::read(failure[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(failure[0]);
    // The child is exiting with 127 and is collected here. pid_ is not set, so ChildEnded() has
    // nothing to report for it.
    if (got == static_cast<ssize_t>(sizeof error)) {
        ::close(ready[0]);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return Fail("cannot start " + Name() + ": " + std::strerror(error));
    }
    pid_ = pid;
    readyFd_ = ready[0];
    asking_ = true;
    return {};
}

std::vector<LockNews> LockCommand::TakeNews()
{
    std::vector<LockNews> news;
    news.swap(news_);
    return news;
}

LockNews LockCommand::Overdue()
{
    asking_ = false;
    // The pending check goes with the request, so its deadline no longer wakes the loop.
    closedCheck_.reset();
    if (pid_ > 0)
        return {LockNews::Kind::Up, Name() + " runs (process " + std::to_string(pid_) +
                                        ") and has not failed: taken as the lock"};
    return {LockNews::Kind::Failed, Name() + " is not running"};
}

void LockCommand::ChildEnded()
{
    if (pid_ <= 0)
        return;
    int status = 0;
    // The child that ended may be another one, so this must not block: while the locker still
    // runs, waitpid() returns 0 and nothing changes.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done != pid_)
        return;
    pid_ = -1;
    closedCheck_.reset();
    StopWatchingReady();
    // Code 0 has two meanings, told apart by asking_. While the request is open, the locker has
    // gone to the background with the lock up (Unseen); once the request is settled, it means the
    // user has unlocked (Ended).
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (asking_) {
        asking_ = false;
        if (clean)
            news_.push_back({LockNews::Kind::Unseen,
                             Name() + " went to the background after locking; the watcher "
                                      "cannot see the unlock"});
        else
            news_.push_back({LockNews::Kind::Failed, Name() + " " + HowItEnded(status)});
        return;
    }
    news_.push_back({LockNews::Kind::Ended, Name() + " " + HowItEnded(status) +
                                                (clean ? ": the session was unlocked" : "")});
}

Result<void> LockCommand::Process(Clock::time_point now)
{
    if (readyFd_ >= 0) {
        char byte = 0;
        const ssize_t got = ::read(readyFd_, &byte, 1);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return {};
        // A byte the locker writes is dropped; end of file, where read() returns 0, is the sign.
        if (got > 0)
            return {};
        // Closed, by the locker or by its end: a process that ends closes its descriptors a
        // moment before it can be collected, so the close counts only if it still runs a
        // little later.
        StopWatchingReady();
        // If the request is settled already, for example by Overdue(), the close only ends the
        // watching.
        if (asking_)
            closedCheck_ = now + kCloseCheck;
        return {};
    }
    if (closedCheck_ && now >= *closedCheck_) {
        // ChildEnded() goes first: if the locker has exited, it sets pid_ to -1 and clears
        // asking_, so Up is reported only for one that still runs. With a close seen at 5.000 s,
        // this happens at 5.100 s or later.
        closedCheck_.reset();
        ChildEnded();
        if (asking_ && pid_ > 0) {
            asking_ = false;
            news_.push_back({LockNews::Kind::Up, Name() + " (process " + std::to_string(pid_) +
                                                     ") says it has locked the session"});
        }
    }
    return {};
}

}
