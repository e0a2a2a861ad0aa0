// SPDX-License-Identifier: MIT
#pragma once

// A connection to the X server for drawing into windows that belong to other programs: a
// screen-saver host's preview pane or its full-screen window.
//
// The window can vanish at any moment without telling us. Xlib's default answer to an error
// about a vanished window is to end the process; here such errors are caught and recorded, so a
// caller only sees that the window is gone and ends quietly.
//
// Xlib's headers stay in the sources: this header can be included next to Qt's.

#include "core/report/Result.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace fish::x11 {

// An X11 window id (an XID).
using WindowId = unsigned long;

enum class WindowState {
    Viewable,    // the window and every window that contains it are mapped
    NotViewable, // it exists, but it or a window that contains it is unmapped
    Gone,        // there is no such window: never was, or destroyed
};

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What happened to a watched window since the last look.
struct WindowNews {
    bool destroyed = false;      // the window is gone (destroyed, or an X error named it)
    bool unmapped = false;       // the window was hidden (shown again since, perhaps)
    bool closeRequested = false; // the window manager asks our own window to close
    bool exposed = false;        // part of the window was uncovered: its pixels must come again
    // Whether any of the window can be seen, when that changed: false once another window covers
    // it whole or it was unmapped, true once part of it shows again (the last news counts).
    std::optional<bool> seen;
    std::optional<WindowSize> resized;
    std::string error; // an X error about a window that still exists (cannot draw)
};

// The Present extension's word that a presentation to a window is done: shown at a refresh of
// the screen (or skipped for a later one). serial is the presentation's, msc the count of the
// screen's refreshes then, ust the time of that refresh in microseconds of the server's
// monotonic clock.
struct PresentCompletion {
    std::uint32_t serial = 0;
    std::uint64_t msc = 0;
    std::uint64_t ust = 0;
};

class WindowConnection {
public:
    // Opens the display named by $DISPLAY; null when it cannot be opened.
    static std::unique_ptr<WindowConnection> Open();
    ~WindowConnection();
    WindowConnection(const WindowConnection&) = delete;
    WindowConnection& operator=(const WindowConnection&) = delete;

    WindowId RootWindowId() const;
    WindowState StateOf(WindowId window);
    // The window's inside size, or nothing when the window is gone.
    std::optional<WindowSize> SizeOf(WindowId window);

    // Asks to be told when the window is resized, hidden, covered, uncovered or destroyed (see
    // TakeNews).
    // Every client selects its own events: the owner's stay as they are. Events also tell apart
    // a window that was destroyed and a new one that got the same id.
    bool Watch(WindowId window);
    // Whether any of the window can be seen now (see x11/window/Stacking.h), worked out from the
    // windows stacked above it and above each window that contains it: the server tells only of
    // changes, so a window covered whole before it was watched would say nothing. Watch it first:
    // its news from then on count over this. Nothing when that cannot be told: the window is
    // gone, or a compositing manager runs (it may show a window through those above it, and the
    // server then counts it seen).
    std::optional<bool> SeenNow(WindowId window);
    // An ordinary top-level window of our own, shown, with a title and a close button.
    WindowId CreateOwnWindow(WindowSize size, const std::string& title);

    // Waits for the server to handle every request sent so far, then reads every event and error
    // that came: what happened to the watched window since the last call. Present's completions
    // among them are kept for LastPresented.
    WindowNews TakeNews(WindowId window);

    // Whether the server offers the Present extension (frames shown at the screen's refresh).
    bool HasPresent() const;
    // Asks for Present's completions of presentations to the window; false without the extension
    // or the window.
    bool WatchPresent(WindowId window);
    // The latest completion of a presentation to the window: of the events read so far (by
    // TakeNews as well) and those that have come since, which this reads without taking any
    // other event from the queue.
    std::optional<PresentCompletion> LastPresented(WindowId window);
    // Sleeps until an event comes (or one waits already), `alsoFd` becomes readable (-1: none)
    // or `timeout` is over: a wait on the connection itself, for a caller with nothing to draw.
    // True when woken before the timeout; TakeNews then tells what came.
    bool AwaitEvent(std::chrono::milliseconds timeout, int alsoFd = -1);

    // Waits for all requests sent so far to be handled. Fails when an X error came back since the
    // last call (the error is forgotten then), with Xlib's description of it.
    Result<void> Sync();

    // The socket of the connection, to wait on with poll().
    int ConnectionFd() const;
    // Whether events have come that nobody has taken yet: what was sent goes out first, and
    // events Xlib has read already count (the socket says nothing more of them). A caller that
    // waits on the socket elsewhere asks this first.
    bool EventsWaiting();

    // The Xlib Display*, for the X11 code that draws (WindowPainter).
    void* Native() const;

private:
    struct Impl;
    explicit WindowConnection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}
