// SPDX-License-Identifier: MIT
#pragma once

// What the saver and its mode guard say to each other over their socket pair, one byte at a time
// (see GuardProgram.h for the conversation). Both ends are async-signal-safe: the saver speaks from
// its fatal-signal handler too.

namespace fish::x11 {

namespace GuardMessage {
inline constexpr char Ready = 'G';
inline constexpr char Dismiss = 'R';
inline constexpr char RestoreNow = 'N';
inline constexpr char Restored = 'D';
inline constexpr char Failed = '!';
}

// The file name of the guard program.
inline constexpr const char* kGuardProgramName = "fishsaver-display-guard";

// Sends one byte; false when the other end is gone.
bool SendByte(int fd, char byte);

// Waits up to timeoutMs (-1: for ever) for one byte; -1 on timeout, end of file or error.
int ReceiveByte(int fd, int timeoutMs);

}
