// SPDX-License-Identifier: MIT
#pragma once

// Reading a whole file that the user named, without letting it stall or flood the program.
//
// A settings file or a picture may be anything the user's file system offers: a FIFO that no
// writer ever opens, a link to /dev/zero, a file on a network share that stopped answering. The
// saver must never hang on one with the display switched, so such a file is read only when it is
// a regular file no larger than a limit, and a read that does not finish within a time limit
// counts as failed. A read that gave up goes on in the background until the system lets it go;
// its result is dropped.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/report/Result.h"

namespace fish {

// The whole file's bytes; no value when there is no file by that name (or a folder on the way is
// missing), which is an ordinary answer; a failure, with the reason in words ("is not a regular
// file", ...), when there is something that cannot be read within the limits.
using FileBytes = Result<std::optional<std::string>>;

// The whole of the regular file at path, if it holds at most maxBytes and reading it ends within
// timeout.
FileBytes ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                          std::chrono::milliseconds timeout);

// Runs read on a thread of its own and waits for it at most timeout; a read that has not ended
// by then is left to finish on its own and counts as failed.
FileBytes ReadWithin(std::function<FileBytes()> read, std::chrono::milliseconds timeout);

}
