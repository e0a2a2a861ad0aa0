// SPDX-License-Identifier: MIT
#include "qt/saver/X11SaverSystem.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// A display whose modes cannot be read offers none rather than nothing at all: a run that wants
// to switch then says there is no 800 x 600 mode, and nothing is switched or guarded.
TEST(X11SaverSystem, WithoutADisplayItOffersNoModeAndNoGuard)
{
    X11SaverSystem system(":4095");
    ASSERT_NE(system.Modes(), nullptr);
    EXPECT_EQ(system.Modes()->DescribeMode(0), std::nullopt);
    EXPECT_EQ(system.Guard(), nullptr);
    EXPECT_EQ(system.ScreenWidth(), 0);
    EXPECT_EQ(system.ScreenHeight(), 0);
}

}
}
