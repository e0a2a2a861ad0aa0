// SPDX-License-Identifier: MIT
#include "core/io/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace fish {

namespace fsys = std::filesystem;

namespace {

// Resolves symbolic links so that the later rename lands on the real file. Resolving fails for a
// name that doesn't exist yet, and the path is then used as given.
fsys::path Target(const std::string& path)
{
    std::error_code ec;
    const fsys::path target = fsys::canonical(fsys::u8path(path), ec);
    return ec ? fsys::u8path(path) : target;
}

// ".NAME.fishsaver-" beside the target; built by appending, which GCC 12's -Wrestrict accepts.
fsys::path TempStem(const fsys::path& target)
{
    // For "/home/u/.xscreensaver" the stem is "/home/u/..xscreensaver.fishsaver-". Staying in the
    // target's folder keeps both names on one file system, which an atomic rename needs.
    std::string name = ".";
    name += target.filename().string();
    name += ".fishsaver-";
    return (target.has_parent_path() ? target.parent_path() : fsys::path(".")) / name;
}

}

#if defined(__unix__)

Result<void> ReplaceFile(const std::string& path, std::string_view text, unsigned newMode)
{
    const fsys::path target = Target(path);
    std::string temp = TempStem(target).string();
    temp += "XXXXXX";
    // Creates and opens the file in one step and overwrites the X's in place, so temp then holds
    // the real name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Fail(std::strerror(errno));

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    int error = 0;
    const char* data = text.data();
    std::size_t left = text.size();
    // A single write may take only part of the text, so the loop goes on from where it stopped.
    while (left > 0 && error == 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            error = errno;
        else {
            data += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    // Ownership goes before the mode, since changing the owner can clear the set-user-ID and
    // set-group-ID bits that fchmod then restores.
    if (error == 0 && exists && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        error = errno;
    // mkstemp leaves the file readable by its owner only, so a new file needs its mode set too;
    // fchmod ignores the umask.
    if (error == 0 && ::fchmod(fd, exists ? (old.st_mode & 07777) : newMode) != 0)
        error = errno;
    // The rename must not reach the disk before the data it names.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Closes even after a failure, but keeps the first error as the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    // The rename is the last step, so after a failure the old file is still whole and only the
    // temporary one has to go.
    if (error != 0) {
        ::unlink(temp.c_str());
        return Fail(std::strerror(error));
    }
    return {};
}

#else

Result<void> ReplaceFile(const std::string& path, std::string_view text, unsigned)
{
    // Gives each call in this process its own temporary name, also when threads call at once.
    static std::atomic<unsigned> counter{0};
    const fsys::path target = Target(path);
    fsys::path temp = TempStem(target);
    temp += std::to_string(counter++);
    std::error_code ec;
    {
        // The inner scope closes the stream before the rename, because Windows may refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Fail("cannot make a temporary file beside it");
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered text out now, so that a full disk shows in the check below.
        out.flush();
        if (!out) {
            out.close();
            fsys::remove(temp, ec);
            return Fail("cannot write the temporary file beside it");
        }
    }
    fsys::rename(temp, target, ec);
    if (ec) {
        fsys::remove(temp, ec);
        return Fail(ec.message());
    }
    return {};
}

#endif

}
