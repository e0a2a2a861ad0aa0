// SPDX-License-Identifier: MIT
// A stand-in for a screen-saver host: one window that the system tests hand to the program.
//
//   fishsaver_testwindow WIDTH HEIGHT [--hidden]
//   fishsaver_testwindow --close WINDOW
//
// Makes a top-level window at (10, 10), filled with magenta (0xFF00FF) so that anything the
// program paints shows against it, and shows it unless --hidden is given. Prints the window's
// id in decimal on its own line once the window is shown (or made, with --hidden), then obeys
// commands read one per line from standard input, answering each with "ok" once the server has
// done it:
//   map      show the window
//   unmap    hide it
//   clear    paint it magenta again, as a host repainting its window would
//   resize W H  give it a new size
//   move X Y    put its top-left corner there
//   destroy  destroy it (the tool keeps running)
//   quit     end (so does the end of input)
//
// With --close it asks another program's top-level window to close, as a window manager does
// when the user clicks its close button (a WM_DELETE_WINDOW message), and ends.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void WaitForEvent(Display* display, Window window, int type)
{
    XEvent event;
    do
        XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != type);
}

}

int CloseWindow(const char* id)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("fishsaver_testwindow: cannot open the display\n", stderr);
        return 1;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(id, nullptr, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--close")
        return CloseWindow(argv[2]);
    if (argc < 3) {
        std::fputs("usage: fishsaver_testwindow WIDTH HEIGHT [--hidden]\n", stderr);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const bool hidden = argc > 3 && std::string(argv[3]) == "--hidden";
    if (width <= 0 || height <= 0) {
        std::fputs("fishsaver_testwindow: WIDTH and HEIGHT must be positive\n", stderr);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("fishsaver_testwindow: cannot open the display\n", stderr);
        return 1;
    }
    XSetWindowAttributes attributes;
    attributes.background_pixel = 0xFF00FF;
    attributes.override_redirect = True; // placed exactly where asked, window manager or not
    attributes.event_mask = StructureNotifyMask;
    Window window =
        XCreateWindow(display, DefaultRootWindow(display), 10, 10, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(display, window, "fishsaver test host");
    if (!hidden) {
        XMapRaised(display, window);
        WaitForEvent(display, window, MapNotify);
    }
    XSync(display, False);
    std::cout << window << std::endl;

    bool exists = true;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "quit")
            break;
        if (exists && command == "map") {
            XMapRaised(display, window);
            WaitForEvent(display, window, MapNotify);
        } else if (exists && command == "unmap") {
            XUnmapWindow(display, window);
            WaitForEvent(display, window, UnmapNotify);
        } else if (exists && command.rfind("resize ", 0) == 0) {
            unsigned newWidth = 0, newHeight = 0;
            if (std::sscanf(command.c_str(), "resize %u %u", &newWidth, &newHeight) != 2 ||
                newWidth == 0 || newHeight == 0) {
                std::cout << "bad size: " << command << std::endl;
                continue;
            }
            XResizeWindow(display, window, newWidth, newHeight);
            WaitForEvent(display, window, ConfigureNotify);
        } else if (exists && command.rfind("move ", 0) == 0) {
            int x = 0, y = 0;
            if (std::sscanf(command.c_str(), "move %d %d", &x, &y) != 2) {
                std::cout << "bad place: " << command << std::endl;
                continue;
            }
            XMoveWindow(display, window, x, y);
            WaitForEvent(display, window, ConfigureNotify);
        } else if (exists && command == "clear") {
            XClearWindow(display, window);
        } else if (exists && command == "destroy") {
            XDestroyWindow(display, window);
            WaitForEvent(display, window, DestroyNotify);
            exists = false;
        } else {
            std::cout << "unknown command: " << command << std::endl;
            continue;
        }
        XSync(display, False);
        std::cout << "ok" << std::endl;
    }
    XCloseDisplay(display);
    return 0;
}
