// SPDX-License-Identifier: MIT
// The saver's first picture on X11: the sketch in a still window over the primary monitor.

#include "core/scene/FishScene.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/saver/X11SaverSurfaces.h"
#include "x11/window/CoverWindow.h"
#include "x11/window/FirstPicture.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"


namespace fish {

namespace {

// Holds the still window for as long as the picture is to stay up: it owns both the window and the
// connection that made it, and its end takes the window down.
class X11FirstPicture final : public FirstPicture {
public:
    X11FirstPicture(std::unique_ptr<x11::WindowConnection> display, x11::WindowId window)
        : display_(std::move(display))
        , window_(window)
    {}
    // The body runs before the members go, so the connection is still there to destroy the window
    // through.
    ~X11FirstPicture() override { x11::DestroyCoverWindow(*display_, window_); }

    bool CoveredBy(std::uintptr_t window) override
    {
        // Viewable in X means mapped along with all its ancestors; neither place nor stacking is
        // compared here.
        return display_->StateOf(static_cast<x11::WindowId>(window)) == x11::WindowState::Viewable;
    }

private:
    std::unique_ptr<x11::WindowConnection> display_;
    x11::WindowId window_;
};

// The sketch (x11/window/FirstPicture.h), the strip below it in its colour.
bool PutSketch(x11::WindowConnection& display, x11::WindowId window, const FishScene& scene,
               std::int32_t height)
{
    auto painter = x11::WindowPainter::Open(display, window);
    if (!painter)
        return false;
    const std::int32_t rows = scene.WindowSceneHeight();
    const std::int32_t width = scene.Geometry().WindowWidth;
    x11::ShowFirstPicture(**painter, scene, {width, rows});
    // The scene may be shorter than the monitor: with 580 rows on a height of 600, the fill covers
    // rows 580 to 599.
    if (height > rows) {
        // Packed as 0xRRGGBB: red 1, green 2, blue 3 give 0x010203.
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
    // Drawn before the move below, which leaves display empty.
    const bool put = PutSketch(*display, window, scene, area.Height);
    auto shown = std::make_unique<X11FirstPicture>(std::move(display), window);
    if (!put)
        return nullptr; // the window goes with it
    return shown;
}

}
