// SPDX-License-Identifier: MIT
#pragma once

// A window for a still picture shown before the saver's own window exists: over one area, no
// frame, kept out of the window manager's hands, the pointer hidden over it, no input taken and
// no name (it is not the saver's window). It has no background of its own, so the screen keeps
// what it showed until the picture is put.

#include "x11/window/WindowConnection.h"

namespace fish::x11 {

// Makes such a window over the area and maps it on top; 0 when it could not be made.
WindowId CreateStillWindow(WindowConnection& display, int x, int y, int width, int height);

}
