// SPDX-License-Identifier: MIT
#include "wayland/SessionChoice.h"

#include <gtest/gtest.h>

namespace fish::wayland {
namespace {

TEST(SessionChoice, WaylandWinsUnlessForced)
{
    struct Case {
        const char* waylandDisplay;
        const char* forced;
        Session expected;
    };
    // An empty string counts as unset for both values. A forced session wins over the display:
    // "wayland" is chosen even with no display named.
    const Case cases[] = {
        {"wayland-0", nullptr, Session::Wayland}, {"wayland-0", "", Session::Wayland},
        {nullptr, nullptr, Session::X11},         {"", nullptr, Session::X11},
        {"wayland-0", "x11", Session::X11},       {nullptr, "wayland", Session::Wayland},
    };
    for (const Case& c : cases) {
        const Result<Session> got = ChooseSession(c.waylandDisplay, c.forced);
        ASSERT_TRUE(got) << got.Error();
        EXPECT_EQ(*got, c.expected) << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " "
                                    << (c.forced ? c.forced : "(unset)");
    }
}

TEST(SessionChoice, AnUnknownForceIsAnErrorNamingIt)
{
    // The match is on the whole word, so a value that merely begins with "X11" is refused, and the
    // usable display is not fallen back on. The error quotes the value as given.
    const Result<Session> got = ChooseSession("wayland-0", "X11 please");
    ASSERT_FALSE(got);
    EXPECT_NE(got.Error().find("\"X11 please\""), std::string::npos) << got.Error();
}

}
}
