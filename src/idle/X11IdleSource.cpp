// SPDX-License-Identifier: MIT
#include "idle/X11IdleSource.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace fish::idle {

namespace {

// How often the idle time is read while the session is idle, to see input come.
constexpr std::chrono::seconds kActivityCheck{1};

}

struct X11IdleSource::Connection {
    Display* display = nullptr;
    XScreenSaverInfo* info = nullptr;
    ~Connection()
    {
        if (info)
            XFree(info);
        if (display)
            XCloseDisplay(display);
    }
};

Result<std::unique_ptr<X11IdleSource>> X11IdleSource::Open(IdleWatch& watch)
{
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display)
        return Fail("cannot open the X display (is DISPLAY set?)");
    int event = 0;
    int error = 0;
    if (!XScreenSaverQueryExtension(connection->display, &event, &error))
        return Fail("the X server has no screen-saver extension to tell the idle time");
    connection->info = XScreenSaverAllocInfo();
    if (!connection->info)
        return Fail("out of memory");
    return std::unique_ptr<X11IdleSource>(new X11IdleSource(watch, std::move(connection)));
}

X11IdleSource::X11IdleSource(IdleWatch& watch, std::unique_ptr<Connection> connection)
    : watch_(watch)
    , connection_(std::move(connection))
    , deadline_(Clock::now())
{}

X11IdleSource::~X11IdleSource() = default;

int X11IdleSource::Fd() const
{
    return ConnectionNumber(connection_->display);
}

Result<void> X11IdleSource::Process(Clock::time_point now)
{
    Display* display = connection_->display;
    // Nothing is asked for, but the server may still send something (an error, a mapping
    // change); it is read and dropped, so the descriptor does not stay readable.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
    if (now < deadline_)
        return {};
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), connection_->info))
        return Fail("the X server no longer tells the idle time");
    const Clock::duration idle = std::chrono::milliseconds(connection_->info->idle);

    // The idle time only grows without input, so a smaller one means input came.
    if (idle_ && (idle < watch_.IdleTime() || idle < lastIdle_)) {
        idle_ = false;
        watch_.SessionActive();
    }
    lastIdle_ = idle;
    if (!idle_ && idle >= watch_.IdleTime()) {
        idle_ = true;
        watch_.SessionIdle();
    }
    deadline_ = idle_ ? now + kActivityCheck : now + (watch_.IdleTime() - idle);
    return {};
}

}
