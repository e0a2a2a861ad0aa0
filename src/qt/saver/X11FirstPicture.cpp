// SPDX-License-Identifier: MIT
// The saver's first picture on X11: the sketch in a still window over the primary monitor.

#include "core/scene/FishScene.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/saver/X11SaverSurfaces.h"
#include "x11/start/StillWindow.h"
#include "x11/window/CoverWindow.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <algorithm>

namespace fish {

namespace {

class X11FirstPicture final : public FirstPicture {
public:
    X11FirstPicture(std::unique_ptr<x11::WindowConnection> display, x11::WindowId window)
        : display_(std::move(display))
        , window_(window)
    {}
    ~X11FirstPicture() override { x11::DestroyCoverWindow(*display_, window_); }

    bool CoveredBy(std::uintptr_t window) override
    {
        return display_->StateOf(static_cast<x11::WindowId>(window)) == x11::WindowState::Viewable;
    }

private:
    std::unique_ptr<x11::WindowConnection> display_;
    x11::WindowId window_;
};

// The sketch a band of rows at a time through the socket (the picture is shown once, and fresh
// shared memory would cost more to write than the pixels cost to send), the strip below it in
// its colour.
bool PutSketch(x11::WindowConnection& display, x11::WindowId window, const FishScene& scene,
               std::int32_t height)
{
    auto painter = x11::WindowPainter::Open(display, window);
    if (!painter)
        return false;
    constexpr std::int32_t kBandRows = 64;
    const std::int32_t rows = scene.WindowSceneHeight();
    const std::int32_t width = scene.Geometry().WindowWidth;
    Bitmap band(width, std::max(std::min(kBandRows, rows), 1));
    for (std::int32_t top = 0; top < rows; top += band.Height()) {
        scene.SketchRows(band, top);
        const x11::PixelView view{band.Pixels(), band.Width(), std::min(band.Height(), rows - top),
                                  band.Width()};
        (*painter)->PutThroughSocket(view, 0, top);
    }
    if (height > rows) {
        const QColor strip = TickerPainter::StripColour();
        (*painter)->Fill(0, rows, width, height - rows,
                         std::uint32_t(strip.red() << 16 | strip.green() << 8 | strip.blue()));
    }
    return bool(display.Sync());
}

}

std::unique_ptr<FirstPicture> X11SaverSurfaces::ShowFirstPicture(const ScreenArea& area,
                                                                 const FishScene& scene)
{
    auto display = x11::WindowConnection::Open();
    if (!display)
        return nullptr;
    const x11::WindowId window =
        x11::CreateStillWindow(*display, area.X, area.Y, area.Width, area.Height);
    if (!window)
        return nullptr;
    const bool put = PutSketch(*display, window, scene, area.Height);
    auto shown = std::make_unique<X11FirstPicture>(std::move(display), window);
    if (!put)
        return nullptr; // the window goes with it
    return shown;
}

}
