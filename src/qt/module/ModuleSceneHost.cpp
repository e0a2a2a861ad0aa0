// SPDX-License-Identifier: MIT
#include "qt/module/ModuleSceneHost.h"

#include "core/scene/FishScene.h"

namespace fish {

// Brings a scene's frames and ticker strip into an X window by one of two ways, chosen in Attach:
// composed straight in the painter's canvas, or held in separate memory and copied out by Put.
// ShowScene, ShowTicker and PutAll branch on that choice through inCanvas_. Attach comes first,
// and again for a new size; Detach must run while the scene still lives, because it calls into it.
ModuleSceneHost::ModuleSceneHost(x11::WindowPainter& painter, const TickerPainter& ticker,
                                 SoundPlayer* sound)
    : painter_(painter)
    , ticker_(ticker)
    , sound_(sound)
{}

ModuleSceneHost::~ModuleSceneHost()
{
    Detach();
}

void ModuleSceneHost::Attach(FishScene& scene)
{
    Detach();
    scene_ = &scene;
    width_ = scene.Geometry().WindowWidth;
    height_ = scene.Geometry().WindowHeight;
    sceneRows_ = scene.WindowSceneHeight();
    canvas_ = painter_.CanvasFor(width_, height_);
    // ComposeInMemory gets no stride, so the canvas serves only when its rows lie without gaps: at
    // width 800, a stride of 832 leaves the scene in its own memory.
    inCanvas_ = canvas_.pixels && canvas_.stride == width_ && canvas_.height >= height_;
    if (inCanvas_)
        scene.ComposeInMemory(canvas_.pixels);

    // The strip below the scene: rows of the canvas when the scene is there too, so that one
    // picture holds the whole window.
    const std::int32_t stripRows = height_ - sceneRows_;
    strip_ = QImage();
    stripShown_ = false;
    if (stripRows > 0 && !scene.Message().empty()) {
        if (inCanvas_) {
            // This image borrows the canvas memory and does not own it. With stride 800 and 560
            // scene rows in a 600-row window, it starts at pixel 448000 and has 40 rows.
            strip_ =
                QImage(reinterpret_cast<uchar*>(canvas_.pixels + std::size_t(sceneRows_) *
                                                                     std::size_t(canvas_.stride)),
                       width_, stripRows, qsizetype(canvas_.stride) * 4, QImage::Format_RGB32);
        } else {
            strip_ = QImage(width_, stripRows, QImage::Format_RGB32);
        }
        strip_.fill(TickerPainter::StripColour());
    }
}

void ModuleSceneHost::Detach()
{
    // Must come before scene_ and inCanvas_ are cleared, or the scene would go on composing in the
    // canvas.
    if (scene_ && inCanvas_)
        scene_->ComposeInOwnMemory();
    scene_ = nullptr;
    inCanvas_ = false;
    strip_ = QImage();
}

void ModuleSceneHost::PlaySound(std::string_view name)
{
    if (sound_)
        sound_->Play(name);
}

void ModuleSceneHost::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    if (inCanvas_) {
        for (const Rect& r : changed)
            painter_.PutCanvas(r.X, r.Y, r.W, r.H);
        return;
    }
    const x11::PixelView view{scene.Pixels(), scene.Width(), scene.Height(), scene.Width()};
    for (const Rect& r : changed)
        painter_.Put(view, r.X, r.Y, r.W, r.H, r.X, r.Y);
}

void ModuleSceneHost::ShowTicker(std::int32_t tickerX)
{
    // Null when no row is left below the scene or there is no message.
    if (strip_.isNull())
        return;
    ticker_.PaintInto(strip_, 0, tickerX);
    stripShown_ = true;
    if (inCanvas_) {
        painter_.PutCanvas(0, sceneRows_, width_, strip_.height());
        return;
    }
    const x11::PixelView view{reinterpret_cast<const std::uint32_t*>(strip_.constBits()),
                              strip_.width(), strip_.height(), int(strip_.bytesPerLine() / 4)};
    painter_.Put(view, 0, sceneRows_);
}

void ModuleSceneHost::PutAll()
{
    if (!scene_)
        return;
    if (inCanvas_) {
        // Until the ticker has been painted, the strip's rows stay out.
        painter_.PutCanvas(0, 0, width_, stripShown_ ? height_ : sceneRows_);
        return;
    }
    const Rect whole = scene_->SceneBmp().Bounds();
    ShowScene(scene_->SceneBmp(), std::span<const Rect>(&whole, 1));
    if (stripShown_) {
        const x11::PixelView view{reinterpret_cast<const std::uint32_t*>(strip_.constBits()),
                                  strip_.width(), strip_.height(), int(strip_.bytesPerLine() / 4)};
        painter_.Put(view, 0, sceneRows_);
    }
}
}
