#include "core/io/BoundedRead.h"

#include <cerrno>
#include <algorithm>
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

BoundedRead ReadNow(const std::string& path, std::size_t maxBytes)
{
    BoundedRead result;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return result;
        result.status = BoundedRead::Status::Refused;
        result.error = std::strerror(error);
        return result;
    }
    struct stat info {};
    result.status = BoundedRead::Status::Refused;
    if (::fstat(fd, &info) != 0) {
        result.error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "is not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // The file may grow while it is read: one byte more than allowed tells.
        result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t filled = 0;
        for (;;) {
            if (filled == result.bytes.size()) {
                if (filled > maxBytes)
                    break;
                result.bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
            }
            const ssize_t n = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.error = std::strerror(errno);
                break;
            }
            if (n == 0) {
                result.status = BoundedRead::Status::Read;
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        if (result.status == BoundedRead::Status::Read && filled > maxBytes) {
            result.status = BoundedRead::Status::Refused;
            result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
        }
        result.bytes.resize(result.status == BoundedRead::Status::Read ? filled : 0);
    }
    ::close(fd);
    return result;
}

#else

BoundedRead ReadNow(const std::string& path, std::size_t maxBytes)
{
    namespace fsys = std::filesystem;
    BoundedRead result;
    std::error_code ec;
    const fsys::file_status status = fsys::status(fsys::u8path(path), ec);
    if (!fsys::exists(status))
        return result;
    result.status = BoundedRead::Status::Refused;
    if (!fsys::is_regular_file(status)) {
        result.error = "is not a regular file";
        return result;
    }
    std::ifstream in(fsys::u8path(path), std::ios::binary);
    if (!in) {
        result.error = "cannot be opened";
        return result;
    }
    result.bytes.resize(maxBytes + 1);
    in.read(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    const auto filled = static_cast<std::size_t>(in.gcount());
    if (filled > maxBytes) {
        result.bytes.clear();
        result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    result.bytes.resize(filled);
    result.status = BoundedRead::Status::Read;
    return result;
}

#endif

}

BoundedRead ReadWithin(std::function<BoundedRead()> read, std::chrono::milliseconds timeout)
{
    // A file system that stops answering (even in open) costs the caller at most `timeout`. The
    // thread owns the task and the shared state, so it may outlive this call safely.
    std::packaged_task<BoundedRead()> task(std::move(read));
    std::future<BoundedRead> done = task.get_future();
    std::thread reader(std::move(task));
    if (done.wait_for(timeout) != std::future_status::ready) {
        reader.detach();
        BoundedRead late;
        late.status = BoundedRead::Status::Refused;
        late.error = "did not answer within " + std::to_string(timeout.count()) + " ms";
        return late;
    }
    reader.join();
    return done.get();
}

BoundedRead ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                            std::chrono::milliseconds timeout)
{
    return ReadWithin([path, maxBytes] { return ReadNow(path, maxBytes); }, timeout);
}

}
