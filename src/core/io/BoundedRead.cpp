// SPDX-License-Identifier: MIT
#include "core/io/BoundedRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <thread>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <fstream>
#endif

namespace fish {

namespace {

#if defined(__unix__)

// Blocks the calling thread until the file ends or fails; ReadWithin is what bounds the wait. An
// empty file gives an empty string, which stays distinct from the empty optional for a file that
// isn't there.
FileBytes ReadNow(const std::string& path, std::size_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return std::optional<std::string>();
        return Fail(std::strerror(error));
    }
    // Closes the descriptor on every return below, including those in the read loop.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat info {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read, even if the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0)
        return Fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Fail("is not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Fail(tooLarge);
    // The file may grow while it is read: one byte more than allowed tells.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the file is longer than fstat reported. With a limit of 10000 and a
        // 100-byte file the buffer starts at 101 bytes; if growth fills it, it becomes min(10001,
        // 4298) = 4298.
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return Fail(tooLarge);
            bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
        }
        // The buffer has room here, so a result of 0 can only mean the end of the file, not a
        // request for zero bytes.
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(std::strerror(errno));
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > maxBytes)
        return Fail(tooLarge);
    bytes.resize(filled);
    return std::optional<std::string>(std::move(bytes));
}

#else

FileBytes ReadNow(const std::string& path, std::size_t maxBytes)
{
    namespace fsys = std::filesystem;
    std::error_code ec;
    const fsys::file_status status = fsys::status(fsys::u8path(path), ec);
    if (!fsys::exists(status))
        return std::optional<std::string>();
    if (!fsys::is_regular_file(status))
        return Fail("is not a regular file");
    std::ifstream in(fsys::u8path(path), std::ios::binary);
    if (!in)
        return Fail("cannot be opened");
    // The spare byte tells a file that just fits from one too large: with a limit of 10, a count
    // of 10 passes and 11 fails. A shorter file sets the stream's fail state, so the count
    // decides.
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto filled = static_cast<std::size_t>(in.gcount());
    if (filled > maxBytes)
        return Fail("is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(filled);
    return std::optional<std::string>(std::move(bytes));
}

#endif

}

FileBytes ReadWithin(std::function<FileBytes()> read, std::chrono::milliseconds timeout)
{
    // A file system that stops answering (even in open) costs the caller at most `timeout`. The
    // thread owns the task and the shared state, so it may outlive this call safely.
    std::packaged_task<FileBytes()> task(std::move(read));
    // The future must be taken before the task moves into the thread.
    std::future<FileBytes> done = task.get_future();
    std::thread reader(std::move(task));
    if (done.wait_for(timeout) != std::future_status::ready) {
        // Destroying a thread that is still joinable would end the program. The future of a
        // packaged_task, unlike one from std::async, doesn't wait in its destructor.
        reader.detach();
        return Fail("did not answer within " + std::to_string(timeout.count()) + " ms");
    }
    reader.join();
    // An exception thrown by the read is rethrown here, in the caller's thread.
    return done.get();
}

FileBytes ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                          std::chrono::milliseconds timeout)
{
    // The path is captured by copy because a detached read may outlast the caller's string.
    return ReadWithin([path, maxBytes] { return ReadNow(path, maxBytes); }, timeout);
}

}
