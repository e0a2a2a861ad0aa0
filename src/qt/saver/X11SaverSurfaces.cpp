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
    // The window is watched through the connection already; seen: whether any of it shows now.
    X11WindowPresenter(std::unique_ptr<x11::WindowConnection> connection, x11::WindowId window,
                       std::unique_ptr<x11::WindowPainter> painter, std::int32_t width,
                       std::int32_t height, bool seen)
        : connection_(std::move(connection))
        , window_(window)
        , painter_(std::move(painter))
        , width_(width)
        , height_(height)
        , seen_(seen)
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

    bool FrameWanted() override { return seen_; }
    void LookAtNews() override
    {
        // The painter's words that the server has read a frame stay for it (see TakeNews).
        if (const auto seen = connection_->TakeNews(window_).seen)
            seen_ = *seen;
    }
    int NewsFd() override { return connection_->ConnectionFd(); }
    bool NewsWaiting() override { return connection_->EventsWaiting(); }

private:
    std::unique_ptr<x11::WindowConnection> connection_;
    x11::WindowId window_;
    std::unique_ptr<x11::WindowPainter> painter_;
    std::int32_t width_; // the window's
    std::int32_t height_;
    bool seen_; // part of the window shows, as far as the stacking and its news tell
};

class X11MonitorSurface final : public MonitorSurface {
public:
    // The window is watched through the display already.
    X11MonitorSurface(std::unique_ptr<x11::WindowConnection> display, x11::WindowId window,
                      std::unique_ptr<x11::WindowPainter> painter, FishScene& scene,
                      const TickerPainter& ticker)
        : display_(std::move(display))
        , window_(window)
        , painter_(std::move(painter))
        , output_(*painter_, ticker)
        // Made on top of every window, but another may have come over it since.
        , seen_(display_->SeenNow(window_).value_or(true))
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
        if (news.seen)
            seen_ = *news.seen;
        return true;
    }
    bool FrameWanted() override { return seen_; }
    int NewsFd() override { return display_->ConnectionFd(); }
    bool NewsWaiting() override { return display_->EventsWaiting(); }

private:
    std::unique_ptr<x11::WindowConnection> display_;
    x11::WindowId window_;
    std::unique_ptr<x11::WindowPainter> painter_;
    ModuleSceneOutput output_;
    bool seen_; // part of the window shows, as far as the stacking and its news tell
};

}

std::unique_ptr<WindowPresenter>
X11SaverSurfaces::ForWindow(std::uintptr_t window, std::int32_t width, std::int32_t height)
{
    auto connection = x11::WindowConnection::Open();
    if (!connection)
        return nullptr;
    const auto id = static_cast<x11::WindowId>(window);
    // Without a painter (a window whose colours cannot be painted) the frames go through Qt.
    auto painter = x11::WindowPainter::Open(*connection, id);
    if (!painter)
        return nullptr;
    // At the screen's refresh, where the server offers it: never half drawn.
    (*painter)->PresentAtRefresh();
    // Whether any of the window shows: now, and from its news. A window whose news cannot be
    // had is drawn all the time.
    const bool seen = !connection->Watch(id) || connection->SeenNow(id).value_or(true);
    return std::make_unique<X11WindowPresenter>(std::move(connection), id, std::move(*painter),
                                                width, height, seen);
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
