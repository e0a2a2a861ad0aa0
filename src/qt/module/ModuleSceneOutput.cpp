// SPDX-License-Identifier: MIT
#include "qt/module/ModuleSceneOutput.h"

#include "core/scene/FishScene.h"
#include "qt/module/FpsOverlay.h"

namespace fish {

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
    Detach();
    scene_ = &scene;
    width_ = scene.Geometry().WindowWidth;
    height_ = scene.Geometry().WindowHeight;
    sceneRows_ = scene.WindowSceneHeight();
    canvas_ = painter_.CanvasFor(width_, height_);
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
            strip_ =
                QImage(reinterpret_cast<uchar*>(canvas_.pixels + std::size_t(sceneRows_) *
                                                                     std::size_t(canvas_.stride)),
                       width_, stripRows, qsizetype(canvas_.stride) * 4, QImage::Format_RGB32);
        } else {
            strip_ = QImage(width_, stripRows, QImage::Format_RGB32);
        }
        strip_.fill(TickerPainter::StripColour());
    }
    if (fps_) {
        fps_->Place(width_, sceneRows_);
        fpsWhole_ = true;
    }
}

void ModuleSceneOutput::Detach()
{
    if (scene_ && inCanvas_)
        scene_->ComposeInOwnMemory();
    scene_ = nullptr;
    inCanvas_ = false;
    strip_ = QImage();
}

void ModuleSceneOutput::PlaySound(std::string_view name)
{
    if (sound_)
        sound_->Play(name);
}

void ModuleSceneOutput::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    if (fps_ && fps_->CountFrame())
        fpsWhole_ = true;
    if (!inCanvas_) {
        PutScene(scene, changed);
        if (fps_)
            PutFps(changed);
        return;
    }
    // The --fps box's pixels go into the scene where the frame drew over them, and stay there
    // until a later frame does so again.
    for (const Rect& r : changed) {
        if (fps_)
            fps_->CopyInto(canvas_.pixels, canvas_.stride, r);
        painter_.PutCanvas(r.X, r.Y, r.W, r.H);
    }
    if (fps_ && fpsWhole_) {
        const Rect part = fps_->CopyInto(canvas_.pixels, canvas_.stride, fps_->Box());
        if (!part.Empty())
            painter_.PutCanvas(part.X, part.Y, part.W, part.H);
        fpsWhole_ = false;
    }
}

void ModuleSceneOutput::PutScene(const Bitmap& scene, std::span<const Rect> changed)
{
    const x11::PixelView view{scene.Pixels(), scene.Width(), scene.Height(), scene.Width()};
    for (const Rect& r : changed)
        painter_.Put(view, r.X, r.Y, r.W, r.H, r.X, r.Y);
}

void ModuleSceneOutput::PutFps(std::span<const Rect> changed)
{
    const Rect box = fps_->Box();
    const std::span<const Rect> areas = fpsWhole_ ? std::span<const Rect>(&box, 1) : changed;
    fpsWhole_ = false;
    const QImage& block = fps_->Block();
    const x11::PixelView view{reinterpret_cast<const std::uint32_t*>(block.constBits()),
                              block.width(), block.height(), int(block.bytesPerLine() / 4)};
    for (const Rect& r : areas) {
        const Rect part = Intersect(r, box);
        if (!part.Empty())
            painter_.Put(view, part.X - box.X, part.Y - box.Y, part.W, part.H, part.X, part.Y);
    }
}

void ModuleSceneOutput::ShowTicker(std::int32_t tickerX)
{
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

void ModuleSceneOutput::PutAll()
{
    if (!scene_)
        return;
    if (inCanvas_) {
        painter_.PutCanvas(0, 0, width_, stripShown_ ? height_ : sceneRows_);
        return;
    }
    const Rect whole = scene_->SceneBmp().Bounds();
    PutScene(scene_->SceneBmp(), std::span<const Rect>(&whole, 1));
    if (fps_) {
        fpsWhole_ = true;
        PutFps({});
    }
    if (stripShown_) {
        const x11::PixelView view{reinterpret_cast<const std::uint32_t*>(strip_.constBits()),
                                  strip_.width(), strip_.height(), int(strip_.bytesPerLine() / 4)};
        painter_.Put(view, 0, sceneRows_);
    }
}
}
