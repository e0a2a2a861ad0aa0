#pragma once

// Puts pixels into a window of another program (or of our own) with plain Xlib requests.
//
// The pixels are 32-bit words 0x??RRGGBB in the machine's word order: the layout of the scene's
// frames and of QImage::Format_RGB32. On the usual 24-bit true-colour screens they go to the
// server as they are; other true-colour formats are converted on the way.

#include "x11/host/HostDisplay.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fish::x11 {

struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // words from the start of one row to the start of the next
};

class WindowPainter {
public:
    // Takes the window's depth and colour format once. Ready() is false when the window is gone
    // or its colours are not true colour (a palette screen).
    WindowPainter(HostDisplay& display, WindowId window);
    ~WindowPainter();
    WindowPainter(const WindowPainter&) = delete;
    WindowPainter& operator=(const WindowPainter&) = delete;

    bool Ready() const { return gc_ != nullptr; }

    // Copies pixels (the rectangle at sourceX, sourceY of width x height) to the window at x, y.
    // The requests are only queued: HostDisplay::Sync says whether they worked.
    void Put(const PixelView& from, int sourceX, int sourceY, int width, int height, int x, int y);
    void Put(const PixelView& from, int x, int y) { Put(from, 0, 0, from.width, from.height, x, y); }

    // Fills a rectangle of the window with one colour (0xRRGGBB).
    void Fill(int x, int y, int width, int height, std::uint32_t rgb);

private:
    std::uint32_t PixelOf(std::uint32_t rgb) const;

    HostDisplay& display_;
    WindowId window_;
    void* gc_ = nullptr;
    void* visual_ = nullptr;
    int depth_ = 0;
    bool direct_ = false; // the screen takes our words unchanged
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0, extraBits_ = 0;
    std::vector<char> converted_; // the rows of a converted put
};

}
