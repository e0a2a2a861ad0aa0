// SPDX-License-Identifier: MIT
#pragma once

// Once-per-size work spread over every core: the art of each sprite and the background are
// prepared side by side, so a start waits for the largest piece rather than for all of them.

#include <cstddef>
#include <functional>

namespace fish {

// Runs job(0) .. job(count - 1), each once, on as many threads as the machine has cores (the
// calling one among them); each thread takes the next index until none is left. Returns when all
// have ended. An exception thrown by a job is thrown here, once the others have ended.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job);

}
