// SPDX-License-Identifier: MIT
#include "wayland/BufferComposer.h"

#include <algorithm>

namespace fish::wayland {

void BufferComposer::Reset(std::int32_t width, std::int32_t height)
{
    width_ = width;
    height_ = height;
    pool_.Reset(width, height);
    report_.Reset(width, height);
    damageWhole_ = true;
    damage_ = {};
    framed_ = false;
    framePieces_ = 0;
    frameWhole_ = false;
}

void BufferComposer::Attach(FishScene& scene)
{
    scene_ = &scene;
    sceneRows_ = std::min(scene.WindowSceneHeight(), height_);
    scene.ComposeInAreas(this);
    // The scene at a new size starts with a whole frame; until it has drawn one there is
    // nothing to compose.
    framed_ = false;
    pool_.ChangedWhole();
}

Pixel* BufferComposer::PieceMemory(const Rect& area)
{
    if (target_)
        return target_ + std::size_t(area.Y) * std::size_t(width_) + std::size_t(area.X);
    // A frame being drawn: the piece is only noted, for the buffers to get when they are shown.
    if (framePieces_ < frame_.size())
        frame_[framePieces_++] = area;
    else
        frameWhole_ = true;
    return nullptr;
}

void BufferComposer::FrameComposed()
{
    framed_ = true;
    if (frameWhole_) {
        pool_.ChangedWhole();
    } else {
        const std::size_t count = MergeAreas(std::span<Rect>(frame_.data(), framePieces_));
        pool_.Changed(std::span<const Rect>(frame_.data(), count));
    }
    framePieces_ = 0;
    frameWhole_ = false;
}

void BufferComposer::ShowScene(const Bitmap&, std::span<const Rect> changed)
{
    // Only for a scene that composes whole frames, which an attached one never does.
    pool_.Changed(changed);
}

void BufferComposer::ShowTicker(std::int32_t tickerX)
{
    tickerX_ = tickerX;
    if (sceneRows_ >= height_)
        return;
    const Rect strip{0, sceneRows_, width_, height_ - sceneRows_};
    pool_.Changed(std::span<const Rect>(&strip, 1));
}

void BufferComposer::PaintStrip(Pixel* memory) const
{
    if (sceneRows_ < height_)
        strip_.PaintRows(memory + std::size_t(sceneRows_) * std::size_t(width_), width_,
                         height_ - sceneRows_, width_, tickerX_);
}

void BufferComposer::Compose(std::size_t slot, Pixel* memory)
{
    if (!scene_ || !framed_) {
        report_.ReportedWhole();
        damageWhole_ = true;
        damage_ = {};
        return;
    }
    const Rect sceneArea{0, 0, width_, sceneRows_};
    target_ = memory;
    if (pool_.NeedsWhole(slot)) {
        scene_->ComposeArea(sceneArea);
        PaintStrip(memory);
    } else {
        const std::span<const Rect> stale = pool_.Stale(slot);
        std::copy(stale.begin(), stale.end(), merged_.begin());
        const std::size_t count = MergeAreas(std::span<Rect>(merged_.data(), stale.size()));
        bool strip = false;
        for (std::size_t i = 0; i < count; ++i) {
            const Rect& area = merged_[i];
            const Rect inScene = Intersect(area, sceneArea);
            if (!inScene.Empty())
                scene_->ComposeArea(inScene);
            strip = strip || area.Y + area.H > sceneRows_;
        }
        if (strip)
            PaintStrip(memory);
    }
    target_ = nullptr;

    // The buffer goes out next, with what changed since the last one as its damage.
    damageWhole_ = pool_.DamageWhole();
    if (damageWhole_) {
        report_.ReportedWhole();
        damage_ = {};
    } else {
        const std::span<const Rect> damage = pool_.Damage();
        std::copy(damage.begin(), damage.end(), merged_.begin());
        const std::size_t count = MergeAreas(std::span<Rect>(merged_.data(), damage.size()));
        damage_ = report_.Report(std::span<const Rect>(merged_.data(), count));
    }
}

}
