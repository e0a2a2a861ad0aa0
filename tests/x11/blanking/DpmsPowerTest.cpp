// SPDX-License-Identifier: MIT
#include "x11/blanking/DpmsPower.h"

#include <gtest/gtest.h>

#include "support/PrivateXServer.h"

namespace fish::x11 {
namespace {

// Xvfb has no DPMS extension (nor has the dummy video driver's Xorg), so the levels themselves
// are the rule's to test (core/loop/ScreenPowerTest.cpp); here: a display that cannot tell says
// so, and never makes the screen dark.
TEST(DpmsPower, ADisplayWithoutPowerManagementCannotTell)
{
    test::PrivateXServer server;
    if (!server.Running())
        GTEST_SKIP() << "Xvfb could not be started";
    DpmsPower own(server.Name());
    EXPECT_EQ(own.Level(), std::nullopt);

    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    {
        DpmsPower borrowed(display);
        EXPECT_EQ(borrowed.Level(), std::nullopt);
        ScreenPower power(&borrowed);
        EXPECT_TRUE(power.Lit());
    }
    // The borrowed connection is the caller's still, and works.
    EXPECT_NE(XSync(display, False), 0);
    XCloseDisplay(display);
}

TEST(DpmsPower, NoDisplayCannotTellEither)
{
    DpmsPower none(std::string(":9999"));
    EXPECT_EQ(none.Level(), std::nullopt);
}

}
}
