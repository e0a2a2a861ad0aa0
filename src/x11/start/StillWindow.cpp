// SPDX-License-Identifier: MIT
#include "x11/start/StillWindow.h"

#include <X11/Xlib.h>

namespace fish::x11 {

WindowId CreateStillWindow(WindowConnection& display, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    Display* xdisplay = static_cast<Display*>(display.Native());
    const Window root = DefaultRootWindow(xdisplay);

    // An empty cursor: a one-pixel bitmap with nothing set.
    const char nothing = 0;
    const Pixmap blank = XCreateBitmapFromData(xdisplay, root, &nothing, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(xdisplay, blank, blank, &black, &black, 0, 0);
    XFreePixmap(xdisplay, blank);

    // No background: mapping it changes nothing on the screen, only the picture put into it does.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.cursor = cursor;
    const Window window =
        XCreateWindow(xdisplay, root, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixmap | CWCursor, &attributes);
    XFreeCursor(xdisplay, cursor);
    XMapRaised(xdisplay, window);
    if (!display.Sync())
        return 0;
    return window;
}

}
