// SPDX-License-Identifier: MIT
#include "x11/blanking/ScreenSaverRunningFlag.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace fish::x11 {

ScreenSaverRunningFlag::ScreenSaverRunningFlag(const std::string& displayName)
    : display_(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()))
{
    // The version test passes 1.1 and 2.0 but not 1.0.
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Suspending came with version 1.1 of the extension.
    available_ = display_ && XScreenSaverQueryExtension(display_, &eventBase, &errorBase) &&
                 XScreenSaverQueryVersion(display_, &major, &minor) &&
                 (major > 1 || (major == 1 && minor >= 1));
}

ScreenSaverRunningFlag::~ScreenSaverRunningFlag()
{
    // Clearing has to come before the connection closes; it sends nothing if the flag is not set.
    Set(false);
    if (display_)
        XCloseDisplay(display_);
}

bool ScreenSaverRunningFlag::Set(bool running)
{
    if (!available_)
        return false;
    // The server counts suspensions, so two True requests would need two False ones; sending only
    // changes keeps the count at 0 or 1.
    if (running != set_) {
        XScreenSaverSuspend(display_, running ? True : False);
        // Without the flush the request could wait in Xlib's buffer.
        XFlush(display_);
        set_ = running;
    }
    return true;
}

}
