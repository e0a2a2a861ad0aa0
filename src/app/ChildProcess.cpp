// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Spawns a child with its standard streams on /dev/null and polls for its end until the limit. A
// child that outlasts the limit gets SIGTERM, one more second, then SIGKILL. The status that
// WaitUntil stores is read only when the child ended within the limit.
extern char** environ;

namespace fish {

namespace {

// Waits for the child until the deadline; true when it has ended (status filled in).
bool WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status)
{
    for (;;) {
        // The poll comes before the deadline check, so even a limit of zero notices a child that
        // has already ended.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return true; // not ours to wait for any more
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}

std::optional<int> RunQuietly(const std::vector<std::string>& arguments,
                              std::chrono::milliseconds limit)
{
    if (arguments.empty())
        return std::nullopt;
    // The pointers refer to the strings in arguments, which must stay unchanged until the spawn
    // has returned.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                         fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return std::nullopt;

    int status = 0;
    if (!WaitUntil(pid, std::chrono::steady_clock::now() + limit, status)) {
        ::kill(pid, SIGTERM);
        if (!WaitUntil(pid, std::chrono::steady_clock::now() + std::chrono::seconds(1), status)) {
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so a blocking wait is enough; it reaps the child, which
            // would otherwise stay a zombie.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

}
