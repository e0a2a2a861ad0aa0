/*
 * Tests whether an X server answers by opening a connection and closing it again.
 */
#include "x11/XDisplay.h"

#include <X11/Xlib.h>

namespace fish::x11 {

bool CanOpenDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

}
