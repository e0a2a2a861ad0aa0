// SPDX-License-Identifier: MIT
#include "x11/window/CoverWindow.h"

#include <X11/Xlib.h>

namespace fish::x11 {

namespace {

// A cover over the area, black and named the saver's, or (still) without a background or name.
WindowId MakeCover(WindowConnection& display, int x, int y, int width, int height, bool still)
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
    attributes.cursor = cursor;
    unsigned long mask = CWOverrideRedirect | CWCursor;
    if (still) {
        // Mapping it changes nothing on the screen, only the picture put into it does.
        attributes.background_pixmap = None;
        mask |= CWBackPixmap;
    } else {
        attributes.background_pixel = BlackPixel(xdisplay, DefaultScreen(xdisplay));
        mask |= CWBackPixel;
    }
    const Window window = XCreateWindow(xdisplay, root, x, y, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, CopyFromParent,
                                        InputOutput, CopyFromParent, mask, &attributes);
    XFreeCursor(xdisplay, cursor);
    if (!still)
        XStoreName(xdisplay, window, "FishSaver");
    XMapRaised(xdisplay, window);
    if (!display.Sync())
        return 0;
    return window;
}

}

WindowId CreateCoverWindow(WindowConnection& display, int x, int y, int width, int height)
{
    return MakeCover(display, x, y, width, height, false);
}

WindowId CreateStillWindow(WindowConnection& display, int x, int y, int width, int height)
{
    return MakeCover(display, x, y, width, height, true);
}

void DestroyCoverWindow(WindowConnection& display, WindowId window)
{
    if (window == 0)
        return;
    XDestroyWindow(static_cast<Display*>(display.Native()), window);
    display.Sync(); // an error here only means the window was gone already
}

}
