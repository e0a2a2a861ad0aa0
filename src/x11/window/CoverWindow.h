// SPDX-License-Identifier: MIT
#pragma once

// A window that covers one monitor while the saver runs: no frame, kept out of the window
// manager's hands (so nothing is put on top of it or moved), the pointer hidden over it. It takes
// no input of its own: the saver's main window holds the keyboard and the pointer.

#include "x11/window/WindowConnection.h"

namespace fish::x11 {

// Makes such a window over the area and shows it on top; 0 when it could not be made.
WindowId CreateCoverWindow(WindowConnection& display, int x, int y, int width, int height);

// The same for a still picture shown before the saver's own window exists: no name (it is not
// the saver's window) and no background of its own, so the screen keeps what it showed until
// the picture is put.
WindowId CreateStillWindow(WindowConnection& display, int x, int y, int width, int height);

// Takes either away again; safe for a window that is already gone.
void DestroyCoverWindow(WindowConnection& display, WindowId window);

}
