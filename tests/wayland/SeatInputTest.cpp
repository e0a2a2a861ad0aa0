// SPDX-License-Identifier: MIT
#include "wayland/SeatInput.h"

#include <wayland-util.h>

#include <gtest/gtest.h>

namespace fish::wayland {
namespace {

SaverInput Enter(double x, double y)
{
    return SeatInput::PointerAt(InputKind::PointerEnter, 3, wl_fixed_from_double(x),
                                wl_fixed_from_double(y));
}

SaverInput Motion(double x, double y)
{
    return SeatInput::PointerAt(InputKind::PointerMove, 3, wl_fixed_from_double(x),
                                wl_fixed_from_double(y));
}

TEST(SeatInput, PositionsAreTheSurfacesPixelsRoundedToWholeOnes)
{
    EXPECT_EQ(Enter(1.828, 8.133).At, (ScreenPoint{2, 8}));
    EXPECT_EQ(Motion(17.0, 16.0).At, (ScreenPoint{17, 16}));
    EXPECT_EQ(Motion(0.49, 1919.5).At, (ScreenPoint{0, 1920}));
    EXPECT_EQ(Motion(17.0, 16.0).Surface, 3u);
    EXPECT_EQ(Enter(0, 0).Kind, InputKind::PointerEnter);
}

// What Mutter sends when its window's opening animation is still under way: an enter in the
// animated surface's coordinates while the pointer stood at 16,16, then a 1-pixel move. Taken as
// the start, the enter ended the run on that move; the move is the start instead.
TEST(SeatInput, AnEnterPartWayThroughAnOpeningAnimationDoesNotEndTheRunOnAOnePixelMove)
{
    InputRule rule;
    rule.Start(std::nullopt);
    EXPECT_FALSE(rule.Take(Enter(1.828, 8.133)));
    EXPECT_FALSE(rule.Take(Motion(17.0, 16.0)));
    EXPECT_EQ(rule.StartPoint(), (ScreenPoint{17, 16}));
    EXPECT_FALSE(rule.Take(Motion(22.0, 11.0))) << "5 pixels from where it really was";
    EXPECT_TRUE(rule.Take(Motion(23.0, 16.0))) << "6 pixels from it";
}

}
}
