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
#include <string>

namespace fish {

struct BoundedRead {
    enum class Status {
        Read,    // bytes holds the whole file
        Missing, // no file by that name (or a folder on the way is missing)
        Refused, // there is something, but it cannot be read within the limits; see error
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error; // for Refused: why, in words ("is not a regular file", ...)
};

// The whole of the regular file at path, if it holds at most maxBytes and reading it ends within
// timeout.
BoundedRead ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                            std::chrono::milliseconds timeout);

// Runs read on a thread of its own and waits for it at most timeout; a read that has not ended
// by then is left to finish on its own and counts as Refused.
BoundedRead ReadWithin(std::function<BoundedRead()> read, std::chrono::milliseconds timeout);

}
