// SPDX-License-Identifier: MIT
#include "x11/window/WindowPainter.h"

#include "x11/window/XErrorRecorder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace fish::x11 {

namespace {

Display* DisplayOf(WindowConnection& display)
{
    return static_cast<Display*>(display.Native());
}

// Scales an 8-bit channel value into the bits of a mask (5, 6, 8 or any other width).
std::uint32_t IntoMask(std::uint32_t value8, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t scaled = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (scaled << shift) & mask;
}

int BitsPerPixelFor(Display* display, int depth)
{
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth)
            bits = formats[i].bits_per_pixel;
    }
    if (formats)
        XFree(formats);
    return bits;
}

}

// A picture in a memory segment that the X server reads directly.
struct WindowPainter::SharedImage {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
};

Result<std::unique_ptr<WindowPainter>> WindowPainter::Open(WindowConnection& display,
                                                           WindowId window, Transfer transfer)
{
    std::unique_ptr<WindowPainter> painter(new WindowPainter(display, window, transfer));
    if (!painter->gc_)
        return Fail(painter->failure_);
    return painter;
}

WindowPainter::WindowPainter(WindowConnection& display, WindowId window, Transfer transfer)
    : display_(display)
    , window_(window)
{
    Display* x = DisplayOf(display);
    XWindowAttributes attributes;
    failure_ = "there is no such window";
    if (!XGetWindowAttributes(x, window, &attributes)) {
        TakeRecordedError(x);
        return;
    }
    Visual* visual = attributes.visual;
    failure_ = "it is not a true-colour window";
    if (!visual || (visual->c_class != TrueColor && visual->c_class != DirectColor))
        return;
    visual_ = visual;
    depth_ = attributes.depth;
    redMask_ = static_cast<std::uint32_t>(visual->red_mask);
    greenMask_ = static_cast<std::uint32_t>(visual->green_mask);
    blueMask_ = static_cast<std::uint32_t>(visual->blue_mask);
    // Bits of the depth that carry no colour (the alpha of a 32-bit window) are set: opaque.
    const std::uint32_t depthBits = depth_ >= 32 ? 0xFFFFFFFFu : (1u << depth_) - 1u;
    extraBits_ = depthBits & ~(redMask_ | greenMask_ | blueMask_);
    direct_ = depth_ == 24 && redMask_ == 0xFF0000u && greenMask_ == 0x00FF00u &&
              blueMask_ == 0x0000FFu && BitsPerPixelFor(x, 24) == 32;
    mayShare_ = direct_ && transfer == Transfer::SharedMemoryWhenPossible && XShmQueryExtension(x);
    XGCValues values;
    values.graphics_exposures = False;
    gc_ = XCreateGC(x, window, GCGraphicsExposures, &values);
    if (!display.Sync()) {
        // The window vanished between the two requests.
        XFreeGC(x, static_cast<GC>(gc_));
        gc_ = nullptr;
        failure_ = "there is no such window";
    }
}

WindowPainter::~WindowPainter()
{
    DropShared();
    if (gc_)
        XFreeGC(DisplayOf(display_), static_cast<GC>(gc_));
}

std::uint32_t WindowPainter::PixelOf(std::uint32_t rgb) const
{
    return IntoMask((rgb >> 16) & 0xFF, redMask_) | IntoMask((rgb >> 8) & 0xFF, greenMask_) |
           IntoMask(rgb & 0xFF, blueMask_) | extraBits_;
}

void WindowPainter::Put(const PixelView& from, int sourceX, int sourceY, int width, int height,
                        int x, int y)
{
    if (!gc_)
        return;
    // Keep the rectangle inside the source.
    if (sourceX < 0) {
        width += sourceX;
        x -= sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        height += sourceY;
        y -= sourceY;
        sourceY = 0;
    }
    width = std::min(width, from.width - sourceX);
    height = std::min(height, from.height - sourceY);
    if (width <= 0 || height <= 0)
        return;

    Display* display = DisplayOf(display_);
    Visual* visual = static_cast<Visual*>(visual_);
    if (direct_ && !throughSocket_ && x >= 0 && y >= 0 && EnsureShared(x + width, y + height)) {
        // The server read the last put's pixels before the caller's sync returned: the memory
        // is free to take the new ones, at the place they go in the window.
        XImage* image = shared_->image;
        for (int row = 0; row < height; ++row)
            std::memcpy(
                image->data + static_cast<std::size_t>(y + row) * image->bytes_per_line + 4 * x,
                from.pixels + static_cast<std::size_t>(sourceY + row) * from.stride + sourceX,
                static_cast<std::size_t>(width) * 4);
        XShmPutImage(display, window_, static_cast<GC>(gc_), image, x, y, x, y,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), False);
        sharedPutSinceFinish_ = true;
        lastSharedX_ = x;
        lastSharedY_ = y;
        return;
    }
    XImage* image = nullptr;
    if (direct_) {
        // The rows go out straight from the caller's memory; Xlib only reads them.
        const std::uint32_t* first = from.pixels + static_cast<std::size_t>(sourceY) * from.stride;
        image = XCreateImage(display, visual, 24, ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<std::uint32_t*>(first)),
                             static_cast<unsigned>(from.width), static_cast<unsigned>(height), 32,
                             from.stride * 4);
        if (!image)
            return;
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        XPutImage(display, window_, static_cast<GC>(gc_), image, sourceX, 0, x, y,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    } else {
        image = XCreateImage(display, visual, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image)
            return;
        converted_.resize(static_cast<std::size_t>(image->bytes_per_line) * height);
        image->data = converted_.data();
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* source =
                from.pixels + static_cast<std::size_t>(sourceY + row) * from.stride + sourceX;
            for (int column = 0; column < width; ++column)
                XPutPixel(image, column, row, PixelOf(source[column]));
        }
        XPutImage(display, window_, static_cast<GC>(gc_), image, 0, 0, x, y,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    }
    image->data = nullptr; // the memory is not the image's to free
    XDestroyImage(image);
}

void WindowPainter::PutThroughSocket(const PixelView& from, int x, int y)
{
    throughSocket_ = true;
    Put(from, x, y);
    throughSocket_ = false;
}

Canvas WindowPainter::CanvasFor(int width, int height)
{
    if (!gc_ || width <= 0 || height <= 0)
        return {};
    if (direct_ && EnsureShared(width, height)) {
        XImage* image = shared_->image;
        return {reinterpret_cast<std::uint32_t*>(image->data), image->width, image->height,
                image->bytes_per_line / 4};
    }
    canvas_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    canvasWidth_ = width;
    canvasHeight_ = height;
    return {canvas_.data(), width, height, width};
}

void WindowPainter::FinishFrame()
{
    Display* display = DisplayOf(display_);
    if (shared_ && sharedPutSinceFinish_) {
        // Putting one pixel this frame has just written, again, asks for the completion word
        // without changing what the window shows.
        completionRequest_ = NextRequest(display);
        XShmPutImage(display, window_, static_cast<GC>(gc_), shared_->image, lastSharedX_,
                     lastSharedY_, lastSharedX_, lastSharedY_, 1, 1, True);
        ++completionsDue_;
        sharedPutSinceFinish_ = false;
    }
    XFlush(display);
}

bool WindowPainter::AwaitServer()
{
    Display* display = DisplayOf(display_);
    if (completionsDue_ > 0) {
        const int completion = XShmGetEventBase(display) + ShmCompletion;
        XEvent event;
        while (completionsDue_ > 0 && XCheckTypedEvent(display, completion, &event))
            --completionsDue_;
        // Another reader of this connection's events (a look at a window's news, say) may have
        // taken the word; the server has read the memory all the same once it has handled the
        // request, and a sync since then has told us so.
        if (completionsDue_ > 0 &&
            static_cast<long>(XLastKnownRequestProcessed(display) - completionRequest_) >= 0)
            completionsDue_ = 0;
        if (completionsDue_ > 0) {
            XSync(display, False);
            while (XCheckTypedEvent(display, completion, &event)) {
            }
            completionsDue_ = 0;
        }
    } else {
        XEventsQueued(display, QueuedAfterReading);
    }
    return !TakeRecordedError(display);
}

void WindowPainter::PutCanvas(int x, int y, int width, int height)
{
    if (!gc_)
        return;
    if (!shared_) {
        const PixelView view{canvas_.data(), canvasWidth_, canvasHeight_, canvasWidth_};
        Put(view, x, y, width, height, x, y);
        return;
    }
    XImage* image = shared_->image;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, image->width);
    const int bottom = std::min(y + height, image->height);
    if (right <= left || bottom <= top)
        return;
    XShmPutImage(DisplayOf(display_), window_, static_cast<GC>(gc_), image, left, top, left, top,
                 static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
    sharedPutSinceFinish_ = true;
    lastSharedX_ = left;
    lastSharedY_ = top;
}

bool WindowPainter::EnsureShared(int width, int height)
{
    if (shared_ && shared_->image->width >= width && shared_->image->height >= height)
        return true;
    if (!mayShare_)
        return false;
    DropShared();
    // As large as the window (or the put, when larger), so that it is made once.
    Display* display = DisplayOf(display_);
    if (auto size = display_.SizeOf(window_)) {
        width = std::max(width, size->width);
        height = std::max(height, size->height);
    }
    auto shared = std::make_unique<SharedImage>();
    shared->image = XShmCreateImage(display, static_cast<Visual*>(visual_), 24, ZPixmap, nullptr,
                                    &shared->segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (!shared->image) {
        mayShare_ = false;
        return false;
    }
    shared_ = std::move(shared);
    XShmSegmentInfo& segment = shared_->segment;
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(shared_->image->bytes_per_line) * height,
               IPC_CREAT | 0600);
    if (segment.shmid >= 0) {
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        if (segment.shmaddr == reinterpret_cast<char*>(-1))
            segment.shmaddr = nullptr;
    }
    if (segment.shmaddr) {
        shared_->image->data = segment.shmaddr;
        segment.readOnly = True;
        XShmAttach(display, &segment);
        // The server may be unable to reach the segment (another machine, or a server that runs
        // as another user): it says so with an error, and the pixels go through the socket.
        shared_->attached = display_.Sync().Ok();
    }
    if (segment.shmid >= 0) {
        // Marked for removal now: it goes once both sides have let go, however we end.
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    if (!shared_->attached) {
        DropShared();
        mayShare_ = false;
        return false;
    }
    return true;
}

void WindowPainter::DropShared()
{
    if (!shared_)
        return;
    Display* display = DisplayOf(display_);
    if (shared_->attached) {
        XShmDetach(display, &shared_->segment);
        XSync(display, False);
    }
    if (shared_->segment.shmaddr)
        shmdt(shared_->segment.shmaddr);
    shared_->image->data = nullptr; // the segment's memory is not the image's to free
    XDestroyImage(shared_->image);
    shared_.reset();
}

void WindowPainter::Fill(int x, int y, int width, int height, std::uint32_t rgb)
{
    if (!gc_ || width <= 0 || height <= 0)
        return;
    Display* display = DisplayOf(display_);
    XSetForeground(display, static_cast<GC>(gc_), PixelOf(rgb));
    XFillRectangle(display, window_, static_cast<GC>(gc_), x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
}

}
