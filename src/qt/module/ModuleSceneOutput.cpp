// SPDX-License-Identifier: MIT
#include "qt/module/ModuleSceneOutput.h"

#include "core/scene/FishScene.h"
#include "qt/module/FpsOverlay.h"

#include <algorithm>

namespace fish {

// Sends a scene to an X window piece by piece: PieceMemory lends room for an area, PieceComposed
// puts it in the window, and FrameComposed ends the frame. A scene that composes whole frames
// comes through ShowScene instead. Both ways count frames for the --fps box and share fpsWhole_,
// which makes the next PutFps show the whole box once.
ModuleSceneOutput::ModuleSceneOutput(x11::WindowPainter& painter, const TickerPainter& ticker,
                                     SoundPlayer* sound)
    : painter_(painter)
    , ticker_(ticker)
    , sound_(sound)
{}

ModuleSceneOutput::~ModuleSceneOutput()
{
    Detach();
}

void ModuleSceneOutput::Attach(FishScene& scene)
{
    // Attaching the same scene again, as after a resize, skips Detach, so composing in areas is
    // not switched off in between.
    if (scene_ && scene_ != &scene)
        Detach();
    scene_ = &scene;
    width_ = scene.Geometry().WindowWidth;
    height_ = scene.Geometry().WindowHeight;
    sceneRows_ = scene.WindowSceneHeight();
    scene.ComposeInAreas(this);

    stripRows_ = scene.Message().empty() ? 0 : std::max(height_ - sceneRows_, 0);
    stripShown_ = false;
    if (fps_) {
        fps_->Place(width_, sceneRows_);
        fpsWhole_ = true;
    }
}

void ModuleSceneOutput::Detach()
{
    if (scene_)
        scene_->ComposeInAreas(nullptr);
    scene_ = nullptr;
    stripRows_ = 0;
}

bool ModuleSceneOutput::ComposesInAreas() const
{
    return scene_ && scene_->ComposesInAreas();
}

void ModuleSceneOutput::PlaySound(std::string_view name)
{
    if (sound_)
        sound_->Play(name);
}

Pixel* ModuleSceneOutput::PieceMemory(const Rect& area)
{
    // Kept in a member because PieceComposed needs the stride, so only one piece is in work at a
    // time.
    piece_ = painter_.PieceFor(area.W, area.H);
    return piece_.pixels;
}

void ModuleSceneOutput::PieceComposed(const Rect& area)
{
    // The --fps box's pixels go into every piece the frame drew over them.
    if (fps_)
        fps_->CopyInto(piece_.pixels, piece_.stride, area, area.X, area.Y);
    painter_.PutPiece(area.X, area.Y);
}

void ModuleSceneOutput::FrameComposed()
{
    if (fps_ && fps_->CountFrame())
        fpsWhole_ = true;
    // The flag may also stem from Attach. When it is unset nothing is put, as PieceComposed has
    // already restored the box where it was drawn over.
    if (fps_ && fpsWhole_)
        PutFps({});
}

void ModuleSceneOutput::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    if (fps_ && fps_->CountFrame())
        fpsWhole_ = true;
    const x11::PixelView view{scene.Pixels(), scene.Width(), scene.Height(), scene.Width()};
    for (const Rect& r : changed)
        painter_.Put(view, r.X, r.Y, r.W, r.H, r.X, r.Y);
    // After the scene's puts, which may just have covered the box.
    if (fps_)
        PutFps(changed);
}

void ModuleSceneOutput::PutFps(std::span<const Rect> areas)
{
    const Rect box = fps_->Box();
    if (fpsWhole_)
        areas = std::span<const Rect>(&box, 1);
    fpsWhole_ = false;
    const QImage& block = fps_->Block();
    const x11::PixelView view{reinterpret_cast<const std::uint32_t*>(block.constBits()),
                              block.width(), block.height(), int(block.bytesPerLine() / 4)};
    for (const Rect& r : areas) {
        // The block starts at the box's corner, so window positions are shifted: with the box at
        // (0, 540), a part at (20, 550) is read from (20, 10).
        const Rect part = Intersect(r, box);
        if (!part.Empty())
            painter_.Put(view, part.X - box.X, part.Y - box.Y, part.W, part.H, part.X, part.Y);
    }
}

void ModuleSceneOutput::ShowTicker(std::int32_t tickerX)
{
    if (stripRows_ <= 0)
        return;
    // Painted straight in the painter's memory: the strip's every pixel is written each step.
    const x11::Canvas strip = painter_.PieceFor(width_, stripRows_);
    if (!strip.pixels)
        return;
    ticker_.PaintRows(strip.pixels, strip.width, strip.height, strip.stride, 0, tickerX);
    painter_.PutPiece(0, sceneRows_);
    // Remembered for PutAll, which paints the strip anew because no copy of it is kept.
    tickerX_ = tickerX;
    stripShown_ = true;
}

void ModuleSceneOutput::PutAll()
{
    if (!scene_)
        return;
    if (scene_->ComposesInAreas()) {
        // Goes through PieceMemory and PieceComposed again, so this output's piece is overwritten.
        scene_->ComposeArea({0, 0, width_, sceneRows_});
    } else {
        const Rect whole = scene_->SceneBmp().Bounds();
        const x11::PixelView view{scene_->SceneBmp().Pixels(), whole.W, whole.H, whole.W};
        painter_.Put(view, 0, 0);
    }
    if (fps_) {
        fpsWhole_ = true;
        PutFps({});
    }
    if (stripShown_)
        ShowTicker(tickerX_);
}

}
