// SPDX-License-Identifier: MIT
#include "qt/app/LockHandover.h"

#include <csignal>

namespace fish {

namespace {

// Sets a process-wide flag from the SIGUSR1 handler; nothing clears it, so the word outlasts the
// object that caught it.
volatile sig_atomic_t gReceived = 0;
struct sigaction gPrevious;

void OnHandover(int)
{
    gReceived = 1;
}

}

LockHandover::LockHandover()
{
    struct sigaction action = {};
    action.sa_handler = OnHandover;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, &gPrevious);
    sigset_t handover;
    sigemptyset(&handover);
    sigaddset(&handover, SIGUSR1);
    // Unblocked last: a pending signal is delivered here, and SIGUSR1's default action would end
    // the process.
    pthread_sigmask(SIG_UNBLOCK, &handover, nullptr);
}

LockHandover::~LockHandover()
{
    sigaction(SIGUSR1, &gPrevious, nullptr);
}

bool LockHandover::Received() const
{
    return gReceived != 0;
}

}
