// SPDX-License-Identifier: MIT
#include "x11/window/WindowConnection.h"

#include "x11/window/Stacking.h"
#include "x11/window/XErrorRecorder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xpresent.h>
#include <X11/extensions/shape.h>

#include <string>
#include <utility>
#include <vector>

#include <poll.h>

namespace fish::x11 {

namespace {

// Whether an event is one of the Present extension's (its opcode passed as the argument).
Bool IsPresentEvent(Display*, XEvent* event, XPointer opcode)
{
    return event->type == GenericEvent &&
           event->xgeneric.extension == *reinterpret_cast<const int*>(opcode);
}

// Whether a compositing manager runs on the window's screen: it owns the screen's selection.
bool CompositorRuns(Display* display, const XWindowAttributes& window)
{
    const std::string name = "_NET_WM_CM_S" + std::to_string(XScreenNumberOfScreen(window.screen));
    // An atom nobody made: no compositing manager ever ran here.
    const Atom selection = XInternAtom(display, name.c_str(), True);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

// A window as the stacking rule weighs it; shaped: the server has a bounding shape for it.
StackedWindow Described(const XWindowAttributes& a, bool shaped)
{
    StackedWindow w;
    w.x = a.x;
    w.y = a.y;
    w.width = a.width;
    w.height = a.height;
    w.border = a.border_width;
    w.viewable = a.map_state == IsViewable;
    w.inputOnly = a.c_class == InputOnly;
    w.shaped = shaped;
    return w;
}

bool BoundingShaped(Display* display, Window window, bool shapes)
{
    if (!shapes)
        return false;
    Bool bounding = False, clip = False;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned w = 0, h = 0, cw = 0, ch = 0;
    if (!XShapeQueryExtents(display, window, &bounding, &x, &y, &w, &h, &clip, &cx, &cy, &cw, &ch))
        return true; // cannot tell: it is not taken for a cover
    return bounding;
}

// The window's parent and its children from the bottom of the stack up; false when it is gone.
bool TreeOf(Display* display, Window window, Window& parent, std::vector<Window>& children)
{
    Window root = 0;
    Window* list = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &list, &count))
        return false;
    children.assign(list, list + count);
    if (list)
        XFree(list);
    return true;
}

}

struct WindowConnection::Impl {
    Display* display = nullptr;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    int presentOpcode = -1; // -1: the server has no Present extension
    // The latest Present completion of each window watched for them.
    std::vector<std::pair<WindowId, std::optional<PresentCompletion>>> presented;

    // Keeps a Present event's completion, if it is one; the event's data is let go of.
    void TakePresent(XEvent& event)
    {
        if (!XGetEventData(display, &event.xcookie))
            return;
        if (event.xcookie.evtype == PresentCompleteNotify) {
            const auto* done = static_cast<const XPresentCompleteNotifyEvent*>(event.xcookie.data);
            const PresentCompletion completion{done->serial_number, done->msc, done->ust};
            for (auto& [window, last] : presented) {
                if (window == done->window && done->kind == PresentCompleteKindPixmap)
                    last = completion;
            }
        }
        XFreeEventData(display, &event.xcookie);
    }

    ~Impl()
    {
        if (display) {
            ForgetErrorsOf(display);
            XCloseDisplay(display);
        }
    }
};

WindowConnection::WindowConnection(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{}
WindowConnection::~WindowConnection() = default;

std::unique_ptr<WindowConnection> WindowConnection::Open()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    RecordErrorsOf(display);
    impl->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    impl->wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int event = 0;
    int error = 0;
    if (!XPresentQueryExtension(display, &impl->presentOpcode, &event, &error))
        impl->presentOpcode = -1;
    return std::unique_ptr<WindowConnection>(new WindowConnection(std::move(impl)));
}

WindowId WindowConnection::RootWindowId() const
{
    return DefaultRootWindow(impl_->display);
}

WindowState WindowConnection::StateOf(WindowId window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(impl_->display, window, &attributes)) {
        TakeRecordedError(impl_->display); // the BadWindow just caused
        return WindowState::Gone;
    }
    return attributes.map_state == IsViewable ? WindowState::Viewable : WindowState::NotViewable;
}

std::optional<WindowSize> WindowConnection::SizeOf(WindowId window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(impl_->display, window, &attributes)) {
        TakeRecordedError(impl_->display);
        return std::nullopt;
    }
    return WindowSize{attributes.width, attributes.height};
}

bool WindowConnection::Watch(WindowId window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(impl_->display, window, &attributes)) {
        TakeRecordedError(impl_->display);
        return false;
    }
    // your_event_mask is this connection's own selection on the window.
    XSelectInput(impl_->display, window,
                 attributes.your_event_mask | StructureNotifyMask | ExposureMask |
                     VisibilityChangeMask);
    return Sync().Ok();
}

std::optional<bool> WindowConnection::SeenNow(WindowId window)
{
    Display* display = impl_->display;
    XWindowAttributes attributes;
    Window parent = 0;
    std::vector<Window> children; // the window's own: they hide nothing of it
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !TreeOf(display, window, parent, children)) {
        TakeRecordedError(display);
        return std::nullopt;
    }
    if (CompositorRuns(display, attributes))
        return std::nullopt;
    int event = 0, error = 0;
    const bool shapes = XShapeQueryExtension(display, &event, &error);

    // From the window up to the root: each window with the siblings stacked above it. The
    // parent's children come from the bottom of the stack up.
    std::vector<StackLevel> levels;
    std::vector<Window> siblings;
    Window current = window;
    for (;;) {
        StackLevel level{Described(attributes, false), {}};
        if (parent == 0) {
            levels.push_back(std::move(level));
            break;
        }
        Window grandparent = 0;
        if (!TreeOf(display, parent, grandparent, siblings)) {
            TakeRecordedError(display);
            return std::nullopt;
        }
        bool above = false;
        for (const Window sibling : siblings) {
            if (above) {
                XWindowAttributes a;
                if (!XGetWindowAttributes(display, sibling, &a)) {
                    TakeRecordedError(display); // gone since: it hides nothing
                    continue;
                }
                const bool mayHide = a.map_state == IsViewable && a.c_class == InputOutput;
                level.above.push_back(
                    Described(a, mayHide && BoundingShaped(display, sibling, shapes)));
            }
            above = above || sibling == current;
        }
        levels.push_back(std::move(level));
        if (!XGetWindowAttributes(display, parent, &attributes)) {
            TakeRecordedError(display);
            return std::nullopt;
        }
        current = parent;
        parent = grandparent;
    }
    return AnyPartShows(levels);
}

WindowId WindowConnection::CreateOwnWindow(WindowSize size, const std::string& title)
{
    Display* display = impl_->display;
    const int screen = DefaultScreen(display);
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                            static_cast<unsigned>(size.width), static_cast<unsigned>(size.height),
                            0, BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    XChangeProperty(display, window, netWmName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XClassHint classHint;
    char name[] = "fishsaver";
    char className[] = "Fishsaver";
    classHint.res_name = name;
    classHint.res_class = className;
    XSetClassHint(display, window, &classHint);
    XSetWMProtocols(display, window, &impl_->wmDeleteWindow, 1);
    XSelectInput(display, window, StructureNotifyMask | ExposureMask | VisibilityChangeMask);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

WindowNews WindowConnection::TakeNews(WindowId window)
{
    Display* display = impl_->display;
    WindowNews news;
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case DestroyNotify:
            if (event.xdestroywindow.window == window)
                news.destroyed = true;
            break;
        case UnmapNotify:
            if (event.xunmap.window == window) {
                news.unmapped = true;
                news.seen = false;
            }
            break;
        case MapNotify:
            // A window mapped under another is told so by the visibility event that follows.
            if (event.xmap.window == window)
                news.seen = true;
            break;
        case VisibilityNotify:
            // The server tells this only while the window is mapped; an unmap says nothing more.
            if (event.xvisibility.window == window)
                news.seen = event.xvisibility.state != VisibilityFullyObscured;
            break;
        case ConfigureNotify:
            if (event.xconfigure.window == window)
                news.resized = WindowSize{event.xconfigure.width, event.xconfigure.height};
            break;
        case Expose:
            if (event.xexpose.window == window)
                news.exposed = true;
            break;
        case ClientMessage:
            if (event.xclient.window == window &&
                event.xclient.message_type == impl_->wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == impl_->wmDeleteWindow)
                news.closeRequested = true;
            break;
        case GenericEvent:
            // A frame shown at the refresh: the painter waits for that word.
            if (event.xgeneric.extension == impl_->presentOpcode)
                impl_->TakePresent(event);
            break;
        default:
            break;
        }
    }
    // An error since the last look, when the window is gone too, is the window vanishing under a
    // request of ours; the destroy event may not have come (we might not have been watching yet).
    if (auto error = TakeRecordedError(display)) {
        if (StateOf(window) == WindowState::Gone)
            news.destroyed = true;
        else
            news.error = error->text;
    }
    return news;
}

bool WindowConnection::HasPresent() const
{
    return impl_->presentOpcode >= 0;
}

bool WindowConnection::WatchPresent(WindowId window)
{
    if (!HasPresent())
        return false;
    for (const auto& watched : impl_->presented) {
        if (watched.first == window)
            return true;
    }
    XPresentSelectInput(impl_->display, window, PresentCompleteNotifyMask);
    if (!Sync().Ok())
        return false;
    impl_->presented.emplace_back(window, std::nullopt);
    return true;
}

std::optional<PresentCompletion> WindowConnection::LastPresented(WindowId window)
{
    if (!HasPresent())
        return std::nullopt;
    XEvent event;
    while (XCheckIfEvent(impl_->display, &event, IsPresentEvent,
                         reinterpret_cast<XPointer>(&impl_->presentOpcode)))
        impl_->TakePresent(event);
    for (const auto& [watched, last] : impl_->presented) {
        if (watched == window)
            return last;
    }
    return std::nullopt;
}

bool WindowConnection::AwaitEvent(std::chrono::milliseconds timeout, int alsoFd)
{
    Display* display = impl_->display;
    // Events Xlib has read already never make the socket readable again; requests still in its
    // buffer must reach the server before we sleep on its answers.
    if (EventsWaiting())
        return true;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {alsoFd, POLLIN, 0}};
    const int ready = poll(fds, alsoFd >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
    return ready > 0;
}

Result<void> WindowConnection::Sync()
{
    XSync(impl_->display, False);
    if (auto error = TakeRecordedError(impl_->display))
        return Fail(error->text);
    return {};
}

int WindowConnection::ConnectionFd() const
{
    return ConnectionNumber(impl_->display);
}

bool WindowConnection::EventsWaiting()
{
    return XEventsQueued(impl_->display, QueuedAfterFlush) > 0;
}

void* WindowConnection::Native() const
{
    return impl_->display;
}

}
