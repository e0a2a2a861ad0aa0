// SPDX-License-Identifier: MIT
#include "qt/app/StopSignals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace fish {

namespace {

// Carries a stop signal from its handler to ordinary code through a pipe: the handler writes a
// byte, and WaitFor polls the read end. A signal that lands just before the poll is not missed,
// since its byte is already waiting.
constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// The handler may only touch this: the write end of the pipe.
volatile sig_atomic_t gWriteFd = -1;
struct sigaction gPrevious[kStopSignals.size()];

void OnStopSignal(int)
{
    // The write may change errno under the code that the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    if (gWriteFd >= 0)
        (void)!write(gWriteFd, &byte, 1);
    errno = saved;
}

}

StopSignals::StopSignals()
{
    int fds[2];
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the draining loop in
    // WaitFor stops once the pipe is empty.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    gWriteFd = fds[1];
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &action, &gPrevious[i]);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &gPrevious[i], nullptr);
    // The earlier actions are back by now, so our handler no longer starts for a new signal while
    // its descriptor is closed.
    if (readFd_ >= 0) {
        close(gWriteFd);
        gWriteFd = -1;
        close(readFd_);
    }
}

bool StopSignals::WaitFor(std::chrono::milliseconds timeout)
{
    if (received_)
        return true;
    if (readFd_ < 0) {
        // Without a pipe this still sleeps, so a frame loop keeps its pace.
        poll(nullptr, 0, static_cast<int>(timeout.count()));
        return false;
    }
    pollfd wake{readFd_, POLLIN, 0};
    if (poll(&wake, 1, static_cast<int>(timeout.count())) > 0) {
        char bytes[16];
        // Draining leaves the descriptor unreadable again; from here on received_ holds the
        // answer.
        while (read(readFd_, bytes, sizeof bytes) > 0) {
        }
        received_ = true;
    }
    return received_;
}

bool StopSignals::Received()
{
    return WaitFor(std::chrono::milliseconds(0));
}

}
