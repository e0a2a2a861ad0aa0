// SPDX-License-Identifier: MIT
#include "qt/saver/X11SaverSurfaces.h"

#include "core/scene/FishScene.h"
#include "qt/module/ModuleSceneOutput.h"
#include "x11/window/CoverWindow.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

namespace fish {

namespace {

class X11WindowPresenter final : public WindowPresenter {
public:
    X11WindowPresenter(std::unique_ptr<x11::WindowConnection> connection,
                       std::unique_ptr<x11::WindowPainter> painter, std::int32_t width,
                       std::int32_t height)
        : connection_(std::move(connection))
        , painter_(std::move(painter))
        , width_(width)
        , height_(height)
    {}
    ~X11WindowPresenter() override
    {
        painter_.reset(); // before its connection
    }

    std::uint32_t* SceneMemory(std::int32_t width, std::int32_t rows) override
    {
        // Composed straight into the memory the X server reads: a frame then goes to the screen
        // without a single copy. The canvas covers the whole window, so that the puts of the
        // rows below the scene (the ticker strip) fit in it and never make it anew.
        const x11::Canvas canvas = painter_->CanvasFor(width_, height_);
        if (painter_->UsesSharedMemory() && canvas.pixels && canvas.stride == width &&
            canvas.height >= rows)
            return canvas.pixels;
        return nullptr;
    }

    void PutScene(const Bitmap& scene, std::span<const Rect> changed) override
    {
        if (scene.UsesOutsideMemory()) {
            for (const Rect& r : changed)
                painter_->PutCanvas(r.X, r.Y, r.W, r.H);
            return;
        }
        const x11::PixelView view{scene.Pixels(), scene.Width(), scene.Height(), scene.Width()};
        for (const Rect& r : changed)
            painter_->Put(view, r.X, r.Y, r.W, r.H, r.X, r.Y);
    }

    void PutRows(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                 std::int32_t stride, std::int32_t y) override
    {
        painter_->Put(x11::PixelView{pixels, width, height, stride}, 0, y);
    }

    // The server must be done with the last frame's pixels before the scene or a put changes
    // them; false on an error since then (the window gone under us).
    bool AwaitPresented() override { return painter_->AwaitServer(); }

    // The puts go out now, with a request for the word that says when the server has read them.
    void Present() override { painter_->FinishFrame(); }
    std::optional<std::chrono::steady_clock::time_point> LastShown() override
    {
        return painter_->LastShown();
    }

private:
    std::unique_ptr<x11::WindowConnection> connection_;
    std::unique_ptr<x11::WindowPainter> painter_;
    std::int32_t width_; // the window's
    std::int32_t height_;
};

class X11MonitorSurface final : public MonitorSurface {
public:
    X11MonitorSurface(std::unique_ptr<x11::WindowConnection> display, x11::WindowId window,
                      std::unique_ptr<x11::WindowPainter> painter, FishScene& scene,
                      const TickerPainter& ticker)
        : display_(std::move(display))
        , window_(window)
        , painter_(std::move(painter))
        , output_(*painter_, ticker)
    {
        output_.Attach(scene);
    }
    ~X11MonitorSurface() override
    {
        output_.Detach(); // the scene leaves the painter's memory first
        painter_.reset();
        x11::DestroyCoverWindow(*display_, window_);
    }

    SceneOutput& Output() override { return output_; }
    bool AwaitPresented() override { return painter_->AwaitServer(); }
    void Present() override { painter_->FinishFrame(); }
    bool LookAtNews() override
    {
        const x11::WindowNews news = display_->TakeNews(window_);
        if (news.destroyed || !news.error.empty())
            return false;
        if (news.exposed)
            output_.PutAll();
        return true;
    }

private:
    std::unique_ptr<x11::WindowConnection> display_;
    x11::WindowId window_;
    std::unique_ptr<x11::WindowPainter> painter_;
    ModuleSceneOutput output_;
};

}

std::unique_ptr<WindowPresenter>
X11SaverSurfaces::ForWindow(std::uintptr_t window, std::int32_t width, std::int32_t height)
{
    auto connection = x11::WindowConnection::Open();
    if (!connection)
        return nullptr;
    // Without a painter (a window whose colours cannot be painted) the frames go through Qt.
    auto painter = x11::WindowPainter::Open(*connection, static_cast<x11::WindowId>(window));
    if (!painter)
        return nullptr;
    // At the screen's refresh, where the server offers it: never half drawn.
    (*painter)->PresentAtRefresh();
    return std::make_unique<X11WindowPresenter>(std::move(connection), std::move(*painter), width,
                                                height);
}

std::unique_ptr<MonitorSurface> X11SaverSurfaces::CoverMonitor(const ScreenArea& area,
                                                               FishScene& scene,
                                                               const TickerPainter& ticker)
{
    auto display = x11::WindowConnection::Open();
    if (!display)
        return nullptr;
    const x11::WindowId window =
        x11::CreateCoverWindow(*display, area.X, area.Y, area.Width, area.Height);
    if (!window)
        return nullptr;
    if (display->Watch(window)) {
        if (auto painter = x11::WindowPainter::Open(*display, window)) {
            (*painter)->PresentAtRefresh();
            return std::make_unique<X11MonitorSurface>(std::move(display), window,
                                                       std::move(*painter), scene, ticker);
        }
    }
    x11::DestroyCoverWindow(*display, window);
    return nullptr;
}

}
