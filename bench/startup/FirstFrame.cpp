// SPDX-License-Identifier: MIT
// fishsaver_first_frame: how long a program takes from its start to its first picture on screen,
// as a user watching the screen sees it.
//
//   fishsaver_first_frame [--timeout MS] PROGRAM [ARGS...]
//
// Paints the root window of $DISPLAY a colour no scene has (pure magenta), starts PROGRAM, and
// polls the root window's centre pixel until it is another colour. Prints the milliseconds from
// just before the program was started to the first change seen, then ends the program with
// SIGTERM and waits for it. Exit code 0 when a change was seen, 1 when not within the timeout
// (default 10 s) or the program ended first, 2 on a usage or X error.
//
// Reading one pixel is a round trip to the server of a few tens of microseconds, so the polling
// adds well under a millisecond to the figure.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kMagenta = 0xFF00FF;

unsigned long CentrePixel(Display* display, Window root, int x, int y)
{
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return kMagenta;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Ends the program (SIGTERM, SIGKILL after 3 s) and reaps it.
void EndProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}

int main(int argc, char** argv)
{
    int first = 1;
    long timeoutMs = 10000;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutMs = std::strtol(argv[2], nullptr, 10);
        first = 3;
    }
    if (first >= argc || timeoutMs <= 0) {
        std::fprintf(stderr, "usage: fishsaver_first_frame [--timeout MS] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "fishsaver_first_frame: cannot open the X display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int x = DisplayWidth(display, screen) / 2;
    const int y = DisplayHeight(display, screen) / 2;

    // Whatever the last run left on the root window goes: the next picture is a change.
    XSetWindowBackground(display, root, kMagenta);
    XClearWindow(display, root);
    XSync(display, False);
    if (CentrePixel(display, root, x, y) != kMagenta) {
        std::fprintf(stderr,
                     "fishsaver_first_frame: the root window cannot be painted (is a "
                     "window covering it?)\n");
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fishsaver_first_frame: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "fishsaver_first_frame: cannot start %s: %s\n", argv[first],
                     std::strerror(errno));
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    int code = 1;
    while (Clock::now() < deadline) {
        if (CentrePixel(display, root, x, y) != kMagenta) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%.1f\n", ms);
            code = 0;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "fishsaver_first_frame: the program ended before it drew\n");
            XCloseDisplay(display);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (code != 0)
        std::fprintf(stderr, "fishsaver_first_frame: no picture within %ld ms\n", timeoutMs);
    EndProgram(pid);
    XSetWindowBackground(display, root, kMagenta);
    XClearWindow(display, root);
    XCloseDisplay(display);
    return code;
}
