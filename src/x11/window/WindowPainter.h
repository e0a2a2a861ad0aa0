// SPDX-License-Identifier: MIT
#pragma once

// Puts pixels into a window of another program (or of our own) with plain Xlib requests.
//
// The pixels are 32-bit words 0x??RRGGBB in the machine's word order: the layout of the scene's
// frames and of QImage::Format_RGB32. On the usual 24-bit true-colour screens they go to the
// server as they are; other true-colour formats are converted on the way.
//
// When the X server runs on this machine and offers shared memory (MIT-SHM), the pixels go out
// through a memory segment the server reads directly instead of through the socket: a frame
// then costs one copy into that memory and a short request. Where that is not possible (another
// machine, a server that may not reach our memory) the painter sends them the ordinary way.
//
// The segment is either a canvas of the window's size (CanvasFor) or, for a caller that composes
// in pieces (PieceFor), a pool a quarter of the window's size where the pieces of a frame lie one
// after another, each put on its own from its place in the segment.
//
// Frames may go out at the screen's refresh (PresentAtRefresh): the puts then go into a picture
// of the window the server keeps, and the Present extension copies each frame's areas from it
// into the window at a refresh, when the screen is not reading the window out: no frame is seen
// half drawn.

#include "core/report/Result.h"
#include "x11/window/WindowConnection.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fish::x11 {

struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // words from the start of one row to the start of the next
};

// Pixels in our memory that a caller may write: see WindowPainter::CanvasFor.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

enum class Transfer {
    SharedMemoryWhenPossible,
    Socket, // always through the socket (for comparing the two)
};

class WindowPainter {
public:
    // A painter for the window, which takes the window's depth and colour format once. Fails
    // when the window is gone or its colours are not true colour (a palette screen).
    static Result<std::unique_ptr<WindowPainter>>
    Open(WindowConnection& display, WindowId window,
         Transfer transfer = Transfer::SharedMemoryWhenPossible);
    ~WindowPainter();
    WindowPainter(const WindowPainter&) = delete;
    WindowPainter& operator=(const WindowPainter&) = delete;

    // Whether puts go through shared memory (known after the first put).
    bool UsesSharedMemory() const { return shared_ != nullptr || pool_ != nullptr; }

    // Copies pixels (the rectangle at sourceX, sourceY of width x height) to the window at x, y.
    // The requests are only queued: WindowConnection::Sync or TakeNews says whether they worked,
    // and must be called before the next put.
    void Put(const PixelView& from, int sourceX, int sourceY, int width, int height, int x, int y);
    void Put(const PixelView& from, int x, int y)
    {
        Put(from, 0, 0, from.width, from.height, x, y);
    }
    // The same, always through the socket: for a first picture sent before the shared memory is
    // written, since the first write into fresh memory is what costs (a 4K picture's worth of
    // new pages took longer than sending its pixels).
    void PutThroughSocket(const PixelView& from, int x, int y);

    // A picture of at least width x height in our memory, to compose the window's pixels in:
    // shared with the server when possible, so that PutCanvas sends no pixels through the
    // socket at all. It stays valid until the next CanvasFor; write it only between a sync and
    // the next PutCanvas.
    Canvas CanvasFor(int width, int height);
    // Puts an area of the canvas at the same place in the window.
    void PutCanvas(int x, int y, int width, int height);

    // Memory for a piece of width x height pixels, rows of exactly width, to be written and then
    // put with PutPiece before the next PieceFor. Without a canvas it lies in the shared pool
    // after the pieces put before it; when the pool is full the painter first waits for the
    // server to have read it (a round trip), so a caller keeps that rare by asking for a frame's
    // pieces between an AwaitServer and a FinishFrame. Otherwise memory of our own, sent through
    // the socket. Puts of other pictures go through the pool as well, when there is no canvas.
    Canvas PieceFor(int width, int height);
    // Puts the piece last handed out with its top-left corner at x, y in the window.
    void PutPiece(int x, int y);

    // For a caller that puts a frame at a time without a round trip per frame: FinishFrame after
    // a frame's puts sends them and asks the server to say when it has read the shared memory;
    // AwaitServer before the next frame's puts waits for that word (normally already there, so
    // it costs no round trip; otherwise it syncs). AwaitServer is false when an X error came back
    // since the last call: the window is gone or cannot be drawn.
    void FinishFrame();
    bool AwaitServer();
    // True between a FinishFrame that asked for a completion word and the AwaitServer that saw it.
    bool AwaitingServer() const { return completionsDue_ > 0; }

    // Fills a rectangle of the window with one colour (0xRRGGBB).
    void Fill(int x, int y, int width, int height, std::uint32_t rgb);

    // Frames at the screen's refresh, where the server offers the Present extension: from now on
    // every put goes into a picture of the window that the server keeps (a pixmap of the
    // window's size), and FinishFrame asks the server to copy what the frame put there into the
    // window at the screen's next refresh. AwaitServer then returns once a refresh has shown that
    // frame; should none show it within kLongestRefreshWait (a window the screen does not show),
    // without. False where the server has no Present: the puts go on straight into the window.
    bool PresentAtRefresh();
    bool PresentsAtRefresh() const { return presenting_; }
    static constexpr std::chrono::milliseconds kLongestRefreshWait{250};
    // The refresh that showed the last frame AwaitServer saw shown: its time on the steady clock
    // (none where the server's clock is not this machine's), and the screen's count of refreshes
    // then. None before the first.
    std::optional<std::chrono::steady_clock::time_point> LastShown() const;
    std::optional<std::uint64_t> LastShownRefresh() const;
    // The window took another size (AwaitServer first): the picture of it is made anew.
    void WindowResized();

private:
    struct SharedImage;

    WindowPainter(WindowConnection& display, WindowId window, Transfer transfer);

    std::uint32_t PixelOf(std::uint32_t rgb) const;
    std::unique_ptr<SharedImage> MakeShared(int width, int height);
    bool EnsureShared(int width, int height);
    void DropShared();
    void Drop(std::unique_ptr<SharedImage>& shared);
    bool TakeFromPool(int width, int height);
    void ReclaimPool();
    void PutPooled(std::size_t offset, int width, int height, int x, int y, int putWidth,
                   int putHeight, bool sendEvent);
    void PutPieceFromPool(int x, int y);
    void ForgetCompletions();
    // Where puts go: the window, or the picture of it when frames go out at the refresh.
    unsigned long Target();
    // Notes an area put since the last presentation.
    void Updated(int x, int y, int width, int height);
    void PresentUpdates();
    void AwaitRefresh();
    void DropBack();

    WindowConnection& display_;
    WindowId window_;
    void* gc_ = nullptr;
    const char* failure_ = nullptr; // why there is no gc_
    void* visual_ = nullptr;
    int depth_ = 0;
    bool direct_ = false; // the screen takes our words unchanged
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0, extraBits_ = 0;
    std::vector<char> converted_;       // the rows of a converted put
    std::vector<std::uint32_t> canvas_; // the canvas when it is not shared
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    bool mayShare_ = false; // shared memory not yet found impossible
    std::unique_ptr<SharedImage> shared_;
    bool throughSocket_ = false;            // Put leaves the shared memory alone
    bool sharedPutSinceFinish_ = false;     // a shared-memory put not yet covered by FinishFrame
    int lastSharedX_ = 0, lastSharedY_ = 0; // a pixel that put has just written
    bool lastPutPooled_ = false;            // that put was a piece of the pool, of this place
    std::size_t lastOffset_ = 0;            // in it and size
    int lastWidth_ = 0, lastHeight_ = 0;
    std::unique_ptr<SharedImage> pool_;    // the pool of pieces, when there is no canvas
    std::size_t poolUsed_ = 0;             // bytes of the pool the server may still read
    std::size_t pieceOffset_ = 0;          // the piece handed out last: where in the pool,
    int pieceWidth_ = 0, pieceHeight_ = 0; // its size,
    bool piecePooled_ = false;             // and whether it is in the pool or in piece_
    std::vector<std::uint32_t> piece_;     // a piece when there is no pool
    int completionsDue_ = 0;               // completion words asked for and not yet seen
    unsigned long completionRequest_ = 0;  // the request number of the last one asked for

    // Frames at the refresh (PresentAtRefresh).
    struct UpdateRect { // laid out as Xlib's XRectangle
        short x, y;
        unsigned short width, height;
    };
    bool presenting_ = false;
    unsigned long back_ = 0; // the picture of the window that the puts go into
    int backWidth_ = 0, backHeight_ = 0;
    unsigned long updateRegion_ = 0;  // what a presentation copies, made once
    std::vector<UpdateRect> updates_; // the areas put since the last presentation
    std::uint32_t presentSerial_ = 0; // the last presentation's
    bool presentDue_ = false;         // it has not been seen shown yet
    bool errorSeen_ = false;          // an X error came while waiting for it
    std::optional<PresentCompletion> shown_;
};

}
