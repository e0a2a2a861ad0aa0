// SPDX-License-Identifier: MIT
#pragma once

// Runs another program and waits for it, within a time limit.
//
// The program is found in PATH and given its arguments as a vector, never through a shell, so
// no text can turn into a command of its own. Its standard input, output and error go to
// /dev/null. A program still running at the limit is ended (SIGTERM, then SIGKILL) and waited
// for: no caller hangs on a host that does not answer.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace fish {

// The program's exit code, or nothing when it could not be started, was ended by a signal, or
// had to be ended at the limit.
std::optional<int> RunQuietly(const std::vector<std::string>& arguments,
                              std::chrono::milliseconds limit);

}
