// SPDX-License-Identifier: MIT
#include "core/picture/Rect.h"

#include <gtest/gtest.h>

#include <climits>

namespace fish {
namespace {

TEST(RectTest, RectangleArithmetic)
{
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 5, 5}).Empty());
    EXPECT_TRUE(Intersect({INT_MAX - 1, 0, 100, 5}, {0, 0, 800, 600}).Empty());
    EXPECT_EQ(Intersect({INT_MIN, -5, INT_MAX, 10}, {-10, 0, 800, 600}), (Rect{-10, 0, 9, 5}));
    EXPECT_EQ(Unite({0, 0, 2, 2}, {5, 5, 1, 1}), (Rect{0, 0, 6, 6}));
    EXPECT_EQ(Unite({}, {5, 5, 1, 1}), (Rect{5, 5, 1, 1}));
}

}
}
