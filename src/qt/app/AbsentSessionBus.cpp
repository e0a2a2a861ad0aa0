// SPDX-License-Identifier: MIT
#include "qt/app/AbsentSessionBus.h"

#include <cstdlib>

#include <sys/stat.h>

namespace fish {

std::optional<std::string> AbsentSessionBusAddress(const char* address, const char* runtimeDir)
{
    if (address && address[0] != '\0')
        return std::nullopt;
    // A runtime folder must be an absolute path to count (as libdbus reads it).
    if (runtimeDir && runtimeDir[0] == '/') {
        const std::string socket = std::string(runtimeDir) + "/bus";
        struct stat info {};
        if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            return std::nullopt;
        return "unix:path=" + socket;
    }
    // No runtime folder: a path below a device file, which no socket can ever have.
    return std::string("unix:path=/dev/null/bus");
}

void KeepOffAbsentSessionBus()
{
    const std::optional<std::string> none = AbsentSessionBusAddress(
        std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (none)
        setenv("DBUS_SESSION_BUS_ADDRESS", none->c_str(), 1);
}

}
