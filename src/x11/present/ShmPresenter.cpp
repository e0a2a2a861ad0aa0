#include "x11/present/ShmPresenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace fish::x11 {

namespace {

bool serverRefused = false;

int NoteError(Display*, XErrorEvent*)
{
    serverRefused = true;
    return 0;
}

}

std::unique_ptr<ShmPresenter> ShmPresenter::Create(unsigned long window, int width, int height)
{
    if (window == 0 || width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<ShmPresenter> self(new ShmPresenter);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    self->display_ = display;
    self->window_ = window;
    self->width_ = width;
    self->height_ = height;

    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps))
        return nullptr;
    XWindowAttributes attributes;
    auto* oldHandler = XSetErrorHandler(NoteError);
    serverRefused = false;
    const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    XSetErrorHandler(oldHandler);
    if (!known || serverRefused)
        return nullptr;
    Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;

    auto* segment = new XShmSegmentInfo{};
    self->segment_ = segment;
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                    nullptr, segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (!image)
        return nullptr;
    self->image_ = image;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst)
        return nullptr;
    segment->shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
                            IPC_CREAT | 0600);
    if (segment->shmid < 0)
        return nullptr;
    segment->shmaddr = image->data = static_cast<char*>(shmat(segment->shmid, nullptr, 0));
    // Marked for removal at once: the segment disappears with the last user, even after a crash.
    shmctl(segment->shmid, IPC_RMID, nullptr);
    if (segment->shmaddr == reinterpret_cast<char*>(-1)) {
        segment->shmaddr = image->data = nullptr;
        return nullptr;
    }
    segment->readOnly = True;
    oldHandler = XSetErrorHandler(NoteError);
    serverRefused = false;
    XShmAttach(display, segment);
    XSync(display, False);
    XSetErrorHandler(oldHandler);
    if (serverRefused) // a server on another machine cannot see our memory
        return nullptr;
    self->gc_ = XCreateGC(display, window, 0, nullptr);
    self->completionEvent_ = XShmGetEventBase(display) + ShmCompletion;
    // From here on an error (the window destroyed under us) marks the presenter unhealthy
    // instead of ending the process, as Xlib's default handler would.
    self->previousHandler_ = reinterpret_cast<void*>(XSetErrorHandler(NoteError));
    serverRefused = false;
    return self;
}

ShmPresenter::~ShmPresenter()
{
    auto* display = display_;
    if (!display)
        return;
    auto* segment = static_cast<XShmSegmentInfo*>(segment_);
    auto* image = static_cast<XImage*>(image_);
    if (segment && segment->shmaddr) {
        XShmDetach(display, segment);
        XSync(display, False);
        shmdt(segment->shmaddr);
    }
    if (image) {
        image->data = nullptr;
        XDestroyImage(image);
    }
    delete segment;
    if (previousHandler_)
        XSetErrorHandler(reinterpret_cast<XErrorHandler>(previousHandler_));
    if (gc_)
        XFreeGC(display, static_cast<GC>(gc_));
    XCloseDisplay(display);
}

void ShmPresenter::Put(const std::uint32_t* pixels, int stride, std::span<const PresentRect> areas,
                       int originY)
{
    if (!healthy_ || areas.empty())
        return;
    // The server reads the segment some time after a request arrives: before the previous
    // frame's pixels change, it must have finished with them. It says so with a completion
    // event, which a frame later has normally arrived, so no round trip is needed; if it has not,
    // a round trip makes sure (and collects any error, such as a vanished window).
    while (pending_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == completionEvent_)
            pending_ = false;
    }
    if (pending_) {
        XSync(display_, False);
        XEvent event;
        while (XCheckTypedEvent(display_, completionEvent_, &event)) {
        }
        pending_ = false;
    }
    if (serverRefused) {
        healthy_ = false;
        return;
    }
    auto* image = static_cast<XImage*>(image_);
    const int words = image->bytes_per_line / 4;
    auto* target = reinterpret_cast<std::uint32_t*>(image->data);
    auto clipped = [this](const PresentRect& area) {
        const int left = std::max(0, area.x);
        const int top = std::max(0, area.y);
        return PresentRect{left, top, std::min(width_, area.x + area.width) - left,
                           std::min(height_, area.y + area.height) - top};
    };
    std::size_t last = areas.size();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const PresentRect r = clipped(areas[i]);
        if (r.width <= 0 || r.height <= 0)
            continue;
        last = i;
        for (int y = r.y; y < r.y + r.height; ++y)
            std::memcpy(target + static_cast<std::size_t>(y) * words + r.x,
                        pixels + static_cast<std::size_t>(y - originY) * stride + r.x,
                        static_cast<std::size_t>(r.width) * 4);
    }
    for (std::size_t i = 0; i <= last && last < areas.size(); ++i) {
        const PresentRect r = clipped(areas[i]);
        if (r.width <= 0 || r.height <= 0)
            continue;
        // The last request asks for the completion event that says the server is done reading.
        XShmPutImage(display_, window_, static_cast<GC>(gc_), image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), i == last ? True : False);
    }
    pending_ = last < areas.size();
    XFlush(display_);
}

}
