// SPDX-License-Identifier: MIT
#pragma once

// Internal to src/x11 (includes Xlib). While an XErrorTrap lives, X protocol errors on any
// connection are noted instead of ending the process, as Xlib's default handler would.

#include <X11/Xlib.h>

namespace fish::x11 {

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; true when any of the
    // requests sent since the trap was set (or since the last call) failed.
    bool Failed();

private:
    Display* display_;
    XErrorHandler previous_;
    int previousCount_;
};

}
