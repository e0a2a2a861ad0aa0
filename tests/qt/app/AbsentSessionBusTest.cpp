// SPDX-License-Identifier: MIT
#include "qt/app/AbsentSessionBus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace fish {
namespace {

using test::TempDir;

// A listening Unix socket at path, as a session bus would have; closed with the object.
class BusSocket {
public:
    // A failure is not thrown but only recorded, so a test has to check Bound() before it relies
    // on the socket.
    explicit BusSocket(const std::string& path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and one byte is held back, so the path always ends in a null
        // byte. A path too long for sun_path would be cut short.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // The chain stops at the first step that fails, so bind and listen never see an invalid
        // descriptor.
        bound_ = fd_ >= 0 &&
                 bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                 listen(fd_, 1) == 0;
    }
    ~BusSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

TEST(AbsentSessionBusAddress, PointsAtTheMissingSocketOnlyWhenNoBusCanBeThere)
{
    TempDir withBus;
    // Declared after withBus, so the socket is closed before the folder object is destroyed.
    BusSocket bus(withBus.File("bus"));
    ASSERT_TRUE(bus.Bound());
    TempDir withFileNamedBus;
    test::WriteText(withFileNamedBus.File("bus"), "not a socket");
    TempDir empty;

    struct Case {
        const char* what;
        const char* address;
        std::string runtimeDir;
        // A std::string cannot stand for a null pointer, so this flag makes the loop pass nullptr
        // instead of runtimeDir.
        bool unset; // the runtime folder is not set at all
        std::optional<std::string> expected;
    };
    const std::string emptyDir = empty.Path().string();
    const std::string fileDir = withFileNamedBus.Path().string();
    // nullopt means that the address is left alone, which holds for a set address even when the
    // runtime folder has no bus. Without a usable absolute folder the result is /dev/null/bus, a
    // path that cannot exist because /dev/null is a device and not a folder.
    const Case cases[] = {
        {"a bus address is set", "unix:path=/run/user/1/bus", emptyDir, false, std::nullopt},
        {"the runtime folder holds the bus", nullptr, withBus.Path().string(), false, std::nullopt},
        {"an empty address counts as none", "", withBus.Path().string(), false, std::nullopt},
        {"no bus in the runtime folder", nullptr, emptyDir, false,
         "unix:path=" + emptyDir + "/bus"},
        {"a file that is no socket", nullptr, fileDir, false, "unix:path=" + fileDir + "/bus"},
        {"no runtime folder", nullptr, "", true, "unix:path=/dev/null/bus"},
        {"a relative runtime folder", nullptr, "run", false, "unix:path=/dev/null/bus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsentSessionBusAddress(c.address, c.unset ? nullptr : c.runtimeDir.c_str()),
                  c.expected)
            << c.what;
    }
}

}
}
