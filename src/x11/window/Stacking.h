// SPDX-License-Identifier: MIT
#pragma once

// Whether any of a window can be seen, worked out from how the windows are stacked.
//
// The X server tells a window's owner only when its visibility changes (VisibilityNotify), so a
// window that is already covered whole when we start watching it says nothing until the cover
// moves. What the server itself weighs can be read once instead: the window and each window that
// contains it, up to the root, and the siblings stacked above each of them. A part of the window
// shows unless it lies outside a window that contains it, or under one of those siblings.
//
// Only what surely hides a part counts as a cover: a mapped InputOutput window without a shape
// of its own (a shaped window may leave holes anywhere in its box). The answer errs on the side
// of "seen": a window taken for seen is only drawn for nobody, one taken for hidden would stay
// dark.
//
// The rule is pure (no X connection), so that it can be tested on any stacking.

#include <span>
#include <vector>

namespace fish::x11 {

// A window as XGetWindowAttributes describes it.
struct StackedWindow {
    int x = 0; // the outer corner of its border, relative to the inside of its parent
    int y = 0;
    int width = 0; // the inside, without the border
    int height = 0;
    int border = 0;
    bool viewable = true;   // it and every window that contains it are mapped
    bool inputOnly = false; // an InputOnly window: it takes input and hides nothing
    bool shaped = false;    // it has a bounding shape of its own
};

// One level of the tree: a window and its siblings stacked above it, in any order.
struct StackLevel {
    StackedWindow window;
    std::vector<StackedWindow> above;
};

// levels[0] is the window, each next level the one that contains the one before, the last the
// root window (whose inside is the screen). True when any part of the window can be seen; false
// when it or a window that contains it is unmapped, when it lies wholly outside a window that
// contains it, or when the windows above cover all of it that lies inside. Empty levels: false.
bool AnyPartShows(std::span<const StackLevel> levels);

}
