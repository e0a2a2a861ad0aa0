// SPDX-License-Identifier: MIT
#include "idle/SessionLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fish::idle {

namespace {

// Keeps a display name to letters, digits, "-" and "_": it becomes part of a file name.
std::string FileNamePart(const std::string& text)
{
    std::string part;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        // Each other byte becomes one "_", so "host:0" gives "host_0".
        part += plain ? c : '_';
    }
    return part;
}

std::string EnvironmentOf(const char* name)
{
    // An unset variable reads the same as an empty one.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}

std::string SessionLockName(const std::string& waylandDisplay, const std::string& x11Display)
{
    std::string session;
    if (!waylandDisplay.empty()) {
        // The display may be a path: "/run/user/1000/wayland-1" is cut to "wayland-1". Without a
        // slash, rfind gives npos, and npos + 1 is 0, which keeps the whole text. The doubled
        // "wayland-" is then dropped.
        session = "wayland-" + FileNamePart(waylandDisplay.substr(waylandDisplay.rfind('/') + 1));
        if (session.starts_with("wayland-wayland-"))
            session.erase(0, 8);
    } else if (!x11Display.empty()) {
        // ":0" and ":0.1" are one session; "host:0" is another than ":0".
        std::string display = x11Display;
        const std::size_t colon = display.rfind(':');
        // Searched from the last colon on, so dots in a host name stay: "my.host:0.1" becomes
        // "my.host:0", then "x11-my_host_0".
        const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
        if (dot != std::string::npos)
            display.erase(dot);
        if (display.starts_with(':'))
            display.erase(0, 1);
        session = "x11-" + FileNamePart(display);
    } else {
        session = "bus";
    }
    return "fishsaver-idle-" + session + ".lock";
}

Result<bool> SessionLock::Take(SessionLock& lock)
{
    std::string folder = EnvironmentOf("XDG_RUNTIME_DIR");
    std::string name = SessionLockName(EnvironmentOf("WAYLAND_DISPLAY"), EnvironmentOf("DISPLAY"));
    if (folder.empty() || folder.front() != '/') {
        // No runtime folder of the user's own: the shared one, with the user in the name.
        folder = "/tmp";
        name = "user-" + std::to_string(::getuid()) + "-" + name;
    }
    const std::string path = folder + "/" + name;
    // A flock lasts while any copy of the descriptor is open, so O_CLOEXEC keeps a started program
    // from holding it past the watcher's end. O_NOFOLLOW refuses a symbolic link at this path,
    // which matters in the shared folder.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Fail("cannot make the lock file " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int error = errno;
        ::close(fd);
        // Another process holds the lock, which is an answer and not a failure.
        if (error == EWOULDBLOCK)
            return false;
        return Fail("cannot lock " + path + ": " + std::strerror(error));
    }
    lock.fd_ = fd;
    return true;
}

SessionLock::~SessionLock()
{
    // Closing releases the lock. The file stays, so later watchers lock the same file rather than
    // a new one of the same name.
    if (fd_ >= 0)
        ::close(fd_);
}

}
