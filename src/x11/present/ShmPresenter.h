#pragma once

// Puts the changed areas of each frame straight into a window through shared memory, without a
// toolkit's repaint machinery in between: one copy of each changed area into a segment the X
// server reads directly, then one request per area. A screen saver shows ~90 frames a second for
// hours, so this is where most of its CPU time would otherwise go.
//
// Works on a local server with the MIT-SHM extension and a 24- or 32-bit true-colour window whose
// pixels are laid out as 0x00RRGGBB words (the usual case); Create gives null otherwise, and the
// caller paints the ordinary way.
//
// FIXME: x11/host/WindowPainter puts pixels through shared memory too (for the host module),
// with a socket fallback and colour conversion but a round trip per frame. One painter with both
// strengths should serve the saver window and the module.

#include <cstdint>
#include <memory>
#include <span>

struct _XDisplay;

namespace fish::x11 {

struct PresentRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ShmPresenter {
public:
    // A presenter for the window (an X window id) with a segment of width x height pixels.
    static std::unique_ptr<ShmPresenter> Create(unsigned long window, int width, int height);
    ~ShmPresenter();
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    // Copies the areas of pixels (0xFFRRGGBB words, `stride` words a row) to the same places in
    // the window. The first row of pixels is the window's row originY, so a buffer for a strip of
    // the window can be put too. Areas are clipped to the segment and must lie within pixels.
    void Put(const std::uint32_t* pixels, int stride, std::span<const PresentRect> areas, int originY = 0);

    // False once the server refused a request (the window is gone, for example).
    bool Healthy() const { return healthy_; }

private:
    ShmPresenter() = default;

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;   // XImage
    void* segment_ = nullptr; // XShmSegmentInfo
    void* previousHandler_ = nullptr;
    int completionEvent_ = 0;
    bool pending_ = false; // the server has not yet said it is done with the segment
    int width_ = 0;
    int height_ = 0;
    bool healthy_ = true;
};

}
