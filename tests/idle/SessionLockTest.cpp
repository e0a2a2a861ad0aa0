// SPDX-License-Identifier: MIT
#include "idle/SessionLock.h"

#include <gtest/gtest.h>

namespace fish::idle {
namespace {

// A Wayland name wins if it is not empty, and only the part after its last slash counts. Otherwise
// the X11 display is used without its screen number, and with neither the name is a fixed one.
TEST(SessionLockName, OneNamePerSession)
{
    struct Case {
        const char* wayland;
        const char* x11;
        const char* name;
    };
    // In the path-like display each character of "../../" turns into an underscore, six in all, so
    // no slash gets into the file name.
    const Case cases[] = {
        {"wayland-1", ":0",
         "fishsaver-idle-wayland-1.lock"}, // Xwayland's DISPLAY is not the session
        {"/run/user/1000/wayland-0", "", "fishsaver-idle-wayland-0.lock"},
        {"", ":0", "fishsaver-idle-x11-0.lock"},
        {"", ":0.1", "fishsaver-idle-x11-0.lock"}, // another screen of the same display
        {"", ":12", "fishsaver-idle-x11-12.lock"},
        {"", "host.example:0", "fishsaver-idle-x11-host_example_0.lock"},
        {"", "../../etc/x:0", "fishsaver-idle-x11-______etc_x_0.lock"},
        {"", "", "fishsaver-idle-bus.lock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionLockName(c.wayland, c.x11), c.name) << c.wayland << " " << c.x11;
}

}
}
