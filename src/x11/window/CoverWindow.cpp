// SPDX-License-Identifier: MIT
#include "x11/window/CoverWindow.h"

#include <X11/Xlib.h>

namespace fish::x11 {

WindowId CreateCoverWindow(WindowConnection& display, int x, int y, int width, int height)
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

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(xdisplay, DefaultScreen(xdisplay));
    attributes.cursor = cursor;
    const Window window =
        XCreateWindow(xdisplay, root, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWCursor, &attributes);
    XFreeCursor(xdisplay, cursor);
    XStoreName(xdisplay, window, "FishSaver");
    XMapRaised(xdisplay, window);
    if (!display.Sync())
        return 0;
    return window;
}

void DestroyCoverWindow(WindowConnection& display, WindowId window)
{
    if (window == 0)
        return;
    XDestroyWindow(static_cast<Display*>(display.Native()), window);
    display.Sync(); // an error here only means the window was gone already
}

}
