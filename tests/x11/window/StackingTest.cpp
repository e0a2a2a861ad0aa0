// SPDX-License-Identifier: MIT
#include "x11/window/Stacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish::x11 {
namespace {

// A mapped InputOutput window without a shape.
StackedWindow At(int x, int y, int width, int height, int border = 0)
{
    // The position is the outer corner of the border and the size is what lies inside it, as in X:
    // At(10, 10, 320, 240, 2) spans 10 to 334 across, which is 2 + 320 + 2 pixels.
    return {x, y, width, height, border};
}

// Works on its own copy, so it can wrap At directly in the table. The mark cuts both ways: an
// unmapped cover hides nothing, while an unmapped window, or one that contains it, leaves nothing
// to show.
StackedWindow Unmapped(StackedWindow w)
{
    w.viewable = false;
    return w;
}

// An InputOnly window has no pixels, so it hides nothing even when it is mapped and lies over the
// whole window.
StackedWindow InputOnly(StackedWindow w)
{
    w.inputOnly = true;
    return w;
}

// Says only that a shape exists, not which parts it leaves out, so the window's box cannot be
// counted as covered.
StackedWindow Shaped(StackedWindow w)
{
    w.shaped = true;
    return w;
}

// The root has nothing above it, but its size still cuts off what lies outside: of a window from
// 1000 to 1050 only 1000 to 1024 is left, so a cover from 990 to 1024 hides it all.
const StackLevel kScreen{At(0, 0, 1024, 768), {}};

// Pieces covered at different levels add up once they are moved into the same pixels. In the
// two-level case the left half is covered by a sibling, leaving 50 to 100. The parent at 20 with a
// border of 1 puts that at 71 to 121 on the root, where a cover starting at 71 hides the rest;
// starting at 72 it leaves one column.
TEST(Stacking, AWindowShowsUnlessWhatContainsItOrWhatLiesAboveItHidesAllOfIt)
{
    const struct {
        const char* what;
        // Each level holds a window and the siblings above it, both in the pixels of the next
        // level's window. That window clips them: 250 to 350 in a parent 320 wide leaves 250 to
        // 320, so a cover 70 wide is enough and one of 69 is not.
        std::vector<StackLevel> levels; // the window first, the root last
        bool shows;
    } cases[] = {
        {"nothing above it", {{At(10, 10, 320, 240), {}}, kScreen}, true},
        {"the root window itself", {kScreen}, true},
        {"a window over all of it", {{At(10, 10, 320, 240), {At(0, 0, 400, 300)}}, kScreen}, false},
        {"one of the same place and size",
         {{At(10, 10, 320, 240), {At(10, 10, 320, 240)}}, kScreen},
         false},
        {"one that leaves its last column",
         {{At(10, 10, 320, 240), {At(10, 10, 319, 240)}}, kScreen},
         true},
        {"one that leaves its last row",
         {{At(10, 10, 320, 240), {At(10, 10, 320, 239)}}, kScreen},
         true},
        {"two halves that meet",
         {{At(10, 10, 320, 240), {At(0, 0, 170, 300), At(170, 0, 300, 300)}}, kScreen},
         false},
        {"two halves a pixel apart",
         {{At(10, 10, 320, 240), {At(0, 0, 170, 300), At(171, 0, 300, 300)}}, kScreen},
         true},
        {"four overlapping quarters",
         {{At(0, 0, 100, 100),
           {At(0, 0, 60, 60), At(40, 0, 60, 60), At(0, 40, 60, 60), At(40, 40, 60, 60)}},
          kScreen},
         false},
        {"a ring that leaves a hole in the middle",
         {{At(0, 0, 100, 100),
           {At(0, 0, 100, 40), At(0, 60, 100, 40), At(0, 0, 40, 100), At(60, 0, 40, 100)}},
          kScreen},
         true},
        // Only what surely hides counts.
        {"an unmapped window over it",
         {{At(10, 10, 320, 240), {Unmapped(At(0, 0, 400, 300))}}, kScreen},
         true},
        {"an InputOnly window over it",
         {{At(10, 10, 320, 240), {InputOnly(At(0, 0, 400, 300))}}, kScreen},
         true},
        {"a shaped window over it",
         {{At(10, 10, 320, 240), {Shaped(At(0, 0, 400, 300))}}, kScreen},
         true},
        // Borders: the window's own shows; a cover's hides.
        {"a cover of its inside only, its border showing",
         {{At(10, 10, 320, 240, 2), {At(12, 12, 320, 240)}}, kScreen},
         true},
        {"a cover whose border reaches over it",
         {{At(10, 10, 320, 240), {At(8, 8, 320, 240, 2)}}, kScreen},
         false},
        // What contains it.
        {"its own window unmapped", {{Unmapped(At(10, 10, 320, 240)), {}}, kScreen}, false},
        {"a window that contains it unmapped",
         {{At(0, 0, 50, 50), {}}, {Unmapped(At(10, 10, 320, 240)), {}}, kScreen},
         false},
        {"wholly outside the window that contains it",
         {{At(400, 0, 50, 50), {}}, {At(10, 10, 320, 240), {}}, kScreen},
         false},
        {"off the screen", {{At(1100, 0, 50, 50), {}}, kScreen}, false},
        {"half off the screen, the half on it covered",
         {{At(1000, 0, 50, 50), {At(990, 0, 34, 60)}}, kScreen},
         false},
        {"half outside its parent, the half inside covered",
         {{At(250, 0, 100, 50), {At(250, 0, 70, 50)}}, {At(10, 10, 320, 240), {}}, kScreen},
         false},
        {"the same, the half inside not quite covered",
         {{At(250, 0, 100, 50), {At(250, 0, 69, 50)}}, {At(10, 10, 320, 240), {}}, kScreen},
         true},
        // Siblings of a window that contains it hide it as well, in their parent's pixels.
        {"a window over its parent",
         {{At(5, 5, 50, 50), {}}, {At(10, 10, 320, 240), {At(0, 0, 400, 300)}}, kScreen},
         false},
        {"a window over part of its parent, not over it",
         {{At(200, 150, 50, 50), {}}, {At(10, 10, 320, 240), {At(0, 0, 200, 150)}}, kScreen},
         true},
        {"a window over the part of its parent where it lies",
         {{At(200, 150, 50, 50), {}}, {At(10, 10, 320, 240), {At(200, 150, 80, 80)}}, kScreen},
         false},
        {"covered in pieces at two levels",
         {{At(0, 0, 100, 100), {At(0, 0, 50, 100)}},
          {At(20, 20, 200, 200, 1), {At(71, 0, 100, 300)}},
          kScreen},
         false},
        {"the same with a pixel between the pieces",
         {{At(0, 0, 100, 100), {At(0, 0, 50, 100)}},
          {At(20, 20, 200, 200, 1), {At(72, 0, 100, 300)}},
          kScreen},
         true},
        {"no levels at all", {}, false},
    };
    // EXPECT lets the remaining cases run after a failure, and the label tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(AnyPartShows(c.levels), c.shows) << c.what;
}

}
}
