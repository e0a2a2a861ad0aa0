// SPDX-License-Identifier: MIT
#pragma once

// An Xvfb server of the test's own, so that windows and their pixels belong to this test alone
// (other tests running at the same time draw on the shared display). DISPLAY points at it for the
// life of the object.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macro names clash with names in the test framework.
#undef None
#undef Bool
#undef Status

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fish::test {

class PrivateXServer {
public:
    // screen: the -screen argument, "640x480x24" and so on.
    explicit PrivateXServer(const std::string& screen = "640x480x24")
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeFds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        // Xvfb writes the display number it chose once it is ready for clients.
        std::string number;
        pollfd ready{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (number.empty())
            return;
        if (const char* old = std::getenv("DISPLAY")) {
            hadDisplay_ = true;
            oldDisplay_ = old;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
    }

    ~PrivateXServer()
    {
        if (hadDisplay_)
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else if (!display_.empty())
            unsetenv("DISPLAY");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Running() const { return !display_.empty(); }
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

// A second client standing in for the host program that owns the windows.
class HostClient {
public:
    HostClient()
        : display_(XOpenDisplay(nullptr))
    {}
    ~HostClient()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    HostClient(const HostClient&) = delete;
    HostClient& operator=(const HostClient&) = delete;

    Display* X() const { return display_; }

    // A window filled with the background colour, shown unless asked not to.
    Window MakeWindow(int width, int height, unsigned long background = 0xFF00FF, Window parent = 0,
                      bool show = true)
    {
        XSetWindowAttributes attributes;
        attributes.background_pixel = background;
        attributes.override_redirect = True;
        Window window = XCreateWindow(display_, parent ? parent : DefaultRootWindow(display_), 0, 0,
                                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWOverrideRedirect, &attributes);
        if (show)
            XMapWindow(display_, window);
        XSync(display_, False);
        return window;
    }

    // The window's pixel at x, y as 0xRRGGBB (for a 24-bit screen) or the raw pixel value.
    unsigned long PixelAt(Window window, int x, int y)
    {
        XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }

private:
    Display* display_;
};

}
