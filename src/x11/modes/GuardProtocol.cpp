// SPDX-License-Identifier: MIT
#include "x11/modes/GuardProtocol.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

namespace fish::x11 {

// Sends and receives single bytes on a socket, repeating calls that a signal interrupts;
// MSG_NOSIGNAL makes a vanished peer a failed send, not a SIGPIPE.
bool SendByte(int fd, char byte)
{
    for (;;) {
        const ssize_t n = send(fd, &byte, 1, MSG_NOSIGNAL);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

int ReceiveByte(int fd, int timeoutMs)
{
    pollfd pfd{fd, POLLIN, 0};
    for (;;) {
        const int ready = poll(&pfd, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        char byte = 0;
        const ssize_t n = recv(fd, &byte, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Going through unsigned char keeps a 0xFF byte at 255, apart from the -1 of failure.
        return n == 1 ? static_cast<unsigned char>(byte) : -1;
    }
}

}
