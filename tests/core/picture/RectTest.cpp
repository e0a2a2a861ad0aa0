// SPDX-License-Identifier: MIT
#include "core/picture/Rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <vector>

namespace fish {
namespace {

// Checks how rectangles intersect, unite and merge, by comparing results with areas worked out by
// hand. Single operations are tested directly, and merging runs through a table of cases. Each
// case works on its own copy of the list, cut to the returned count and sorted, because the order
// of merged areas is left open.
TEST(RectTest, RectangleArithmetic)
{
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 5, 5}).Empty());
    // INT_MAX - 1 + 100 does not fit in an int, so the far edge cannot be formed by a plain int
    // sum.
    EXPECT_TRUE(Intersect({INT_MAX - 1, 0, 100, 5}, {0, 0, 800, 600}).Empty());
    // The far edge is INT_MIN + INT_MAX = -1, so from -10 a width of 9 is left.
    EXPECT_EQ(Intersect({INT_MIN, -5, INT_MAX, 10}, {-10, 0, 800, 600}), (Rect{-10, 0, 9, 5}));
    EXPECT_EQ(Unite({0, 0, 2, 2}, {5, 5, 1, 1}), (Rect{0, 0, 6, 6}));
    // An empty rectangle adds nothing. Counted as a point at the origin, it would stretch the
    // result to {0, 0, 6, 6}.
    EXPECT_EQ(Unite({}, {5, 5, 1, 1}), (Rect{5, 5, 1, 1}));
}

// Each case: the areas noted, and the areas they merge into (in any order).
TEST(RectTest, AreasThatOverlapOrTouchMergeWhereTheBoxCostsNoMore)
{
    struct Case {
        const char* what;
        std::vector<Rect> areas;
        std::vector<Rect> merged;
    };
    // The cross stays in two parts because its box costs 100 x 100 = 10000 pixels against 1000 +
    // 1000 for the arms. In the chain, the outer two alone would need 300 pixels for their 200,
    // but the middle one joins either at equal cost.
    const Case cases[] = {
        {"the same area twice is one", {{10, 10, 50, 40}, {10, 10, 50, 40}}, {{10, 10, 50, 40}}},
        {"a sprite three frames on, 2 pixels each",
         {{10, 10, 50, 40}, {12, 10, 50, 40}, {14, 11, 50, 40}},
         {{10, 10, 54, 41}}},
        {"the bands of one area",
         {{0, 0, 300, 32}, {0, 32, 300, 32}, {0, 64, 300, 5}},
         {{0, 0, 300, 69}}},
        {"apart: each stays",
         {{0, 0, 10, 10}, {100, 100, 10, 10}},
         {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        {"a cross: its box would cost more than both arms",
         {{0, 45, 100, 10}, {45, 0, 10, 100}},
         {{0, 45, 100, 10}, {45, 0, 10, 100}}},
        {"a merge that makes the next one possible",
         {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}},
         {{0, 0, 30, 10}}},
        {"empty areas go", {{5, 5, 0, 10}, {1, 1, 2, 2}, {}}, {{1, 1, 2, 2}}},
        {"nothing", {}, {}},
    };
    const auto sorted = [](std::vector<Rect> list) {
        std::sort(list.begin(), list.end(), [](const Rect& a, const Rect& b) {
            return std::tie(a.X, a.Y, a.W, a.H) < std::tie(b.X, b.Y, b.W, b.H);
        });
        return list;
    };
    for (const Case& c : cases) {
        std::vector<Rect> areas = c.areas;
        // The merged areas end up at the front of the same vector. What lies past the count is no
        // part of the result.
        const std::size_t count = MergeAreas(areas);
        areas.resize(count);
        EXPECT_EQ(sorted(areas), sorted(c.merged)) << c.what;
    }
}

}
}
