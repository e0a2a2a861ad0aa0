// SPDX-License-Identifier: MIT
#include "x11/window/WindowPainter.h"

#include "x11/window/XErrorRecorder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xpresent.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include <poll.h>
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

// The pool of pieces is this share of the window's pixels (or one piece, when larger): at any size
// it holds the changed areas of the usual frame (a sixth of the window at most, with the fish at
// speed 2 and the strip), so a frame waits for the server once, before it starts; a frame drawn
// whole waits a few times on the way. An eighth made most frames wait once more midway.
constexpr std::size_t kPoolShare = 4;
constexpr std::size_t kLeastPoolBytes = std::size_t(1) << 20;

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
    Drop(pool_);
    DropBack();
    if (updateRegion_)
        XFixesDestroyRegion(DisplayOf(display_), updateRegion_);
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
    const Drawable target = Target();
    Updated(x, y, width, height);
    if (direct_ && !throughSocket_ && !shared_ && TakeFromPool(width, height)) {
        // No canvas: the pixels take the next place in the pool.
        auto* piece = reinterpret_cast<std::uint32_t*>(pool_->segment.shmaddr + pieceOffset_);
        for (int row = 0; row < height; ++row)
            std::memcpy(piece + static_cast<std::size_t>(row) * width,
                        from.pixels + static_cast<std::size_t>(sourceY + row) * from.stride +
                            sourceX,
                        static_cast<std::size_t>(width) * 4);
        PutPieceFromPool(x, y);
        return;
    }
    if (direct_ && !throughSocket_ && x >= 0 && y >= 0 && EnsureShared(x + width, y + height)) {
        // The server read the last put's pixels before the caller's sync returned: the memory
        // is free to take the new ones, at the place they go in the window.
        XImage* image = shared_->image;
        for (int row = 0; row < height; ++row)
            std::memcpy(
                image->data + static_cast<std::size_t>(y + row) * image->bytes_per_line + 4 * x,
                from.pixels + static_cast<std::size_t>(sourceY + row) * from.stride + sourceX,
                static_cast<std::size_t>(width) * 4);
        XShmPutImage(display, target, static_cast<GC>(gc_), image, x, y, x, y,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), False);
        sharedPutSinceFinish_ = true;
        lastSharedX_ = x;
        lastSharedY_ = y;
        lastPutPooled_ = false;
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
        XPutImage(display, target, static_cast<GC>(gc_), image, sourceX, 0, x, y,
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
        XPutImage(display, target, static_cast<GC>(gc_), image, 0, 0, x, y,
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
    // The canvas takes the place of the pool: the server has read it once it is let go of.
    Drop(pool_);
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
    if (sharedPutSinceFinish_) {
        // Putting one pixel this frame has just written, again, asks for the completion word
        // without changing what the window shows.
        completionRequest_ = NextRequest(display);
        if (lastPutPooled_)
            PutPooled(lastOffset_, lastWidth_, lastHeight_, lastSharedX_, lastSharedY_, 1, 1, true);
        else
            XShmPutImage(display, Target(), static_cast<GC>(gc_), shared_->image, lastSharedX_,
                         lastSharedY_, lastSharedX_, lastSharedY_, 1, 1, True);
        ++completionsDue_;
        sharedPutSinceFinish_ = false;
    }
    PresentUpdates();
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
    // The picture of the window may be written again once the refresh has copied it.
    if (presentDue_)
        AwaitRefresh();
    // Every shared put so far has been read: the pool is free from its start again.
    if (!sharedPutSinceFinish_)
        poolUsed_ = 0;
    const bool failed = errorSeen_;
    errorSeen_ = false;
    return !TakeRecordedError(display) && !failed;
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
    Updated(left, top, right - left, bottom - top);
    XShmPutImage(DisplayOf(display_), Target(), static_cast<GC>(gc_), image, left, top, left, top,
                 static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
    sharedPutSinceFinish_ = true;
    lastSharedX_ = left;
    lastSharedY_ = top;
    lastPutPooled_ = false;
}

Canvas WindowPainter::PieceFor(int width, int height)
{
    if (!gc_ || width <= 0 || height <= 0)
        return {};
    if (direct_ && !shared_ && TakeFromPool(width, height))
        return {reinterpret_cast<std::uint32_t*>(pool_->segment.shmaddr + pieceOffset_), width,
                height, width};
    piecePooled_ = false;
    pieceWidth_ = width;
    pieceHeight_ = height;
    piece_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return {piece_.data(), width, height, width};
}

void WindowPainter::PutPiece(int x, int y)
{
    if (!gc_ || pieceWidth_ <= 0)
        return;
    if (!piecePooled_) {
        const PixelView view{piece_.data(), pieceWidth_, pieceHeight_, pieceWidth_};
        Put(view, x, y);
        return;
    }
    Updated(x, y, pieceWidth_, pieceHeight_);
    PutPieceFromPool(x, y);
}

void WindowPainter::PutPieceFromPool(int x, int y)
{
    PutPooled(pieceOffset_, pieceWidth_, pieceHeight_, x, y, pieceWidth_, pieceHeight_, false);
    sharedPutSinceFinish_ = true;
    lastPutPooled_ = true;
    lastOffset_ = pieceOffset_;
    lastWidth_ = pieceWidth_;
    lastHeight_ = pieceHeight_;
    lastSharedX_ = x;
    lastSharedY_ = y;
}

bool WindowPainter::TakeFromPool(int width, int height)
{
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!pool_ || pool_->segment.shmaddr == nullptr ||
        static_cast<std::size_t>(pool_->image->bytes_per_line) < bytes) {
        if (!mayShare_)
            return false;
        Drop(pool_);
        std::size_t wanted = kLeastPoolBytes;
        if (auto size = display_.SizeOf(window_))
            wanted = std::max(wanted, static_cast<std::size_t>(size->width) *
                                          static_cast<std::size_t>(size->height) * 4 / kPoolShare);
        wanted = std::max(wanted, bytes);
        pool_ = MakeShared(static_cast<int>(wanted / 4), 1);
        if (!pool_) {
            mayShare_ = false;
            return false;
        }
        poolUsed_ = 0;
    }
    if (poolUsed_ + bytes > static_cast<std::size_t>(pool_->image->bytes_per_line))
        ReclaimPool();
    pieceOffset_ = poolUsed_;
    poolUsed_ += bytes;
    pieceWidth_ = width;
    pieceHeight_ = height;
    piecePooled_ = true;
    return true;
}

void WindowPainter::ReclaimPool()
{
    // Once the server has answered a sync it has carried out every put before it, and read
    // their pixels.
    XSync(DisplayOf(display_), False);
    ForgetCompletions();
    poolUsed_ = 0;
}

void WindowPainter::ForgetCompletions()
{
    // After a sync: the completion words asked for are in the queue, or were taken by another
    // reader; none is still to come.
    Display* display = DisplayOf(display_);
    if (completionsDue_ > 0) {
        const int completion = XShmGetEventBase(display) + ShmCompletion;
        XEvent event;
        while (XCheckTypedEvent(display, completion, &event)) {
        }
        completionsDue_ = 0;
    }
}

void WindowPainter::PutPooled(std::size_t offset, int width, int height, int x, int y, int putWidth,
                              int putHeight, bool sendEvent)
{
    // One image over the whole pool, shaped as the piece for each put: the request carries the
    // piece's offset in the segment and its width, from which the server finds its rows.
    XImage* image = pool_->image;
    XImage piece = *image;
    piece.width = width;
    piece.height = height;
    piece.bytes_per_line = width * 4;
    piece.data = pool_->segment.shmaddr + offset;
    XShmPutImage(DisplayOf(display_), Target(), static_cast<GC>(gc_), &piece, 0, 0, x, y,
                 static_cast<unsigned>(putWidth), static_cast<unsigned>(putHeight),
                 sendEvent ? True : False);
}

bool WindowPainter::EnsureShared(int width, int height)
{
    if (shared_ && shared_->image->width >= width && shared_->image->height >= height)
        return true;
    if (!mayShare_)
        return false;
    DropShared();
    // As large as the window (or the put, when larger), so that it is made once.
    if (auto size = display_.SizeOf(window_)) {
        width = std::max(width, size->width);
        height = std::max(height, size->height);
    }
    shared_ = MakeShared(width, height);
    if (!shared_) {
        mayShare_ = false;
        return false;
    }
    return true;
}

std::unique_ptr<WindowPainter::SharedImage> WindowPainter::MakeShared(int width, int height)
{
    Display* display = DisplayOf(display_);
    auto shared = std::make_unique<SharedImage>();
    shared->image = XShmCreateImage(display, static_cast<Visual*>(visual_), 24, ZPixmap, nullptr,
                                    &shared->segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (!shared->image)
        return nullptr;
    XShmSegmentInfo& segment = shared->segment;
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(shared->image->bytes_per_line) * height,
               IPC_CREAT | 0600);
    if (segment.shmid >= 0) {
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        if (segment.shmaddr == reinterpret_cast<char*>(-1))
            segment.shmaddr = nullptr;
    }
    if (segment.shmaddr) {
        shared->image->data = segment.shmaddr;
        segment.readOnly = True;
        XShmAttach(display, &segment);
        // The server may be unable to reach the segment (another machine, or a server that runs
        // as another user): it says so with an error, and the pixels go through the socket.
        shared->attached = display_.Sync().Ok();
    }
    if (segment.shmid >= 0) {
        // Marked for removal now: it goes once both sides have let go, however we end.
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    if (!shared->attached) {
        Drop(shared);
        return nullptr;
    }
    return shared;
}

void WindowPainter::DropShared()
{
    Drop(shared_);
}

void WindowPainter::Drop(std::unique_ptr<SharedImage>& shared)
{
    if (!shared)
        return;
    Display* display = DisplayOf(display_);
    if (shared->attached) {
        XShmDetach(display, &shared->segment);
        XSync(display, False);
        // Every put from it has been carried out.
        ForgetCompletions();
        sharedPutSinceFinish_ = false;
    }
    if (shared->segment.shmaddr)
        shmdt(shared->segment.shmaddr);
    if (shared->image) {
        shared->image->data = nullptr; // the segment's memory is not the image's to free
        XDestroyImage(shared->image);
    }
    shared.reset();
    if (!pool_)
        poolUsed_ = 0;
}

void WindowPainter::Fill(int x, int y, int width, int height, std::uint32_t rgb)
{
    if (!gc_ || width <= 0 || height <= 0)
        return;
    Display* display = DisplayOf(display_);
    XSetForeground(display, static_cast<GC>(gc_), PixelOf(rgb));
    const Drawable target = Target();
    Updated(x, y, width, height);
    XFillRectangle(display, target, static_cast<GC>(gc_), x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
}

bool WindowPainter::PresentAtRefresh()
{
    if (presenting_)
        return true;
    Display* display = DisplayOf(display_);
    int event = 0;
    int error = 0;
    if (!gc_ || !XFixesQueryExtension(display, &event, &error) || !display_.WatchPresent(window_))
        return false;
    updateRegion_ = XFixesCreateRegion(display, nullptr, 0);
    updates_.reserve(256);
    presenting_ = true;
    return true;
}

Drawable WindowPainter::Target()
{
    if (!presenting_)
        return window_;
    if (!back_) {
        // As large as the window: every frame's areas fit, and it is made once per size.
        const auto size = display_.SizeOf(window_);
        if (!size || size->width <= 0 || size->height <= 0)
            return window_;
        back_ = XCreatePixmap(DisplayOf(display_), window_, static_cast<unsigned>(size->width),
                              static_cast<unsigned>(size->height), static_cast<unsigned>(depth_));
        backWidth_ = size->width;
        backHeight_ = size->height;
    }
    return back_;
}

void WindowPainter::Updated(int x, int y, int width, int height)
{
    if (!presenting_)
        return;
    Target(); // the picture of the window is made with the first put
    if (!back_)
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, backWidth_);
    const int bottom = std::min(y + height, backHeight_);
    if (right <= left || bottom <= top)
        return;
    updates_.push_back({static_cast<short>(left), static_cast<short>(top),
                        static_cast<unsigned short>(right - left),
                        static_cast<unsigned short>(bottom - top)});
}

void WindowPainter::PresentUpdates()
{
    static_assert(sizeof(UpdateRect) == sizeof(XRectangle) &&
                  offsetof(UpdateRect, width) == offsetof(XRectangle, width));
    if (!back_ || updates_.empty())
        return;
    Display* display = DisplayOf(display_);
    XFixesSetRegion(display, updateRegion_, reinterpret_cast<XRectangle*>(updates_.data()),
                    static_cast<int>(updates_.size()));
    // Copied, never flipped: a picture the screen showed as its own could not be drawn into
    // until the next flip. At the next refresh (divisor 1, remainder 0), not at once.
    XPresentPixmap(display, window_, back_, ++presentSerial_, None, updateRegion_, 0, 0, None, None,
                   None, PresentOptionCopy, 0, 1, 0, nullptr, 0);
    presentDue_ = true;
    updates_.clear();
}

void WindowPainter::AwaitRefresh()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + kLongestRefreshWait;
    for (;;) {
        const auto done = display_.LastPresented(window_);
        if (done && static_cast<std::int32_t>(done->serial - presentSerial_) >= 0) {
            shown_ = done;
            break;
        }
        // An error about the window (gone under us) means no refresh will show the frame.
        if (TakeRecordedError(DisplayOf(display_))) {
            errorSeen_ = true;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= until)
            break; // the screen shows nothing of the window now: on without the refresh
        // The look above read all that had come, so the connection is readable only once more
        // comes: other events it left in the queue do not wake this.
        pollfd fd{display_.ConnectionFd(), POLLIN, 0};
        poll(&fd, 1, int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
    }
    presentDue_ = false;
}

std::optional<std::chrono::steady_clock::time_point> WindowPainter::LastShown() const
{
    using Clock = std::chrono::steady_clock;
    if (!shown_)
        return std::nullopt;
    // The server's clock is CLOCK_MONOTONIC, the steady clock's, when it runs on this machine,
    // which MIT-SHM and a refresh worth following mostly mean: a time far from now is another
    // machine's.
    const Clock::time_point at{std::chrono::microseconds(shown_->ust)};
    const Clock::duration off = at > Clock::now() ? at - Clock::now() : Clock::now() - at;
    if (off > std::chrono::seconds(1))
        return std::nullopt;
    return at;
}

std::optional<std::uint64_t> WindowPainter::LastShownRefresh() const
{
    if (!shown_)
        return std::nullopt;
    return shown_->msc;
}

void WindowPainter::WindowResized()
{
    DropBack();
}

void WindowPainter::DropBack()
{
    // The server keeps the picture as long as a presentation still needs it.
    if (back_)
        XFreePixmap(DisplayOf(display_), back_);
    back_ = 0;
    updates_.clear();
}

}
