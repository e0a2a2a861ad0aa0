// SPDX-License-Identifier: MIT
#pragma once

// One output's scene composed straight into the buffers the compositor reads, and only when a
// buffer is to be shown.
//
// The scene composes in areas (FishScene::ComposeInAreas) with this as its sink, but a frame
// itself composes nothing: it moves the scene and notes what it changed, merged, against every
// buffer that does not hold it yet (BufferPool.h). Only when a frame is to go out (the
// compositor asked for one and a buffer is free) is that one buffer brought up to date, in place:
// each area it lacks, merged with its neighbours, is composed as the scene now stands, in pieces
// straight into the buffer's memory, and the message strip is painted there when it moved. So
// nothing is composed that is not shown, each pixel a buffer lacks is composed once, and no
// picture of the output's size is kept beside the buffers. Nothing is allocated per frame.
//
// The damage told with each buffer is what changed since the last one sent, widened so that the
// compositor repaints just that (core/picture/DamageReport.h).
//
// Use: Reset for the buffers' size, Attach the scene prepared for it; then, after frames, when a
// buffer may be written and HasNews: Compose it, tell the compositor of Damage, and Sent.

#include "core/picture/Bitmap.h"
#include "core/picture/DamageReport.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneAreaSink.h"
#include "core/scene/SceneOutput.h"
#include "wayland/BufferPool.h"
#include "wayland/TickerStrip.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fish::wayland {

class BufferComposer final : public SceneOutput, public SceneAreaSink {
public:
    // The strip must outlive the composer.
    explicit BufferComposer(const TickerStrip& strip)
        : strip_(strip)
    {}

    // The buffers' pixels (the surface's): every buffer goes, the next one is composed whole.
    void Reset(std::int32_t width, std::int32_t height);
    // The scene, prepared for that size (its sprites placed): composed in areas to this from
    // now on. Again after the scene was fitted to a new size.
    void Attach(FishScene& scene);
    bool Attached() const { return scene_ != nullptr; }
    FishScene& Scene() const { return *scene_; }

    // The surface's state changed (another scale shown, say): the next buffer goes whole.
    void ChangedWhole() { pool_.ChangedWhole(); }
    // Whether there is a frame to show: the scene has drawn one at this size, and something
    // changed since the last buffer sent.
    bool HasNews() const { return framed_ && pool_.HasDamage(); }

    // Which buffer takes the next frame, and what each one lacks (see BufferPool.h).
    BufferPool& Pool() { return pool_; }

    // Brings the buffer in slot up to date with the scene as it stands, for it to be sent next:
    // `memory` is its pixels, the buffers' size, rows without a gap.
    void Compose(std::size_t slot, Pixel* memory);
    // The damage to tell the compositor of with the buffer composed last (DamageWhole: all of
    // it): what changed since the last buffer sent, in rectangles that hold it.
    bool DamageWhole() const { return damageWhole_; }
    std::span<const Rect> Damage() const { return damage_; }

    // SceneAreaSink: while a buffer is composed, the pieces' places in it; while the scene draws
    // a frame, nothing (the pieces are only noted).
    Pixel* PieceMemory(const Rect& area) override;
    std::int32_t PieceStride(const Rect&) const override { return width_; }
    void PieceComposed(const Rect&) override {}
    void FrameComposed() override;

    // SceneOutput: the scene's frames and ticker. (Its sound is the run's.)
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

private:
    void PaintStrip(Pixel* memory) const;

    static constexpr std::size_t kMaxFramePieces = 256;

    const TickerStrip& strip_;
    FishScene* scene_ = nullptr;
    BufferPool pool_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t sceneRows_ = 0; // the scene's rows; the strip lies below
    std::int32_t tickerX_ = 0;   // where the strip shows the message now
    bool framed_ = false;        // a frame was drawn at this size
    Pixel* target_ = nullptr;    // the buffer being composed
    // The pieces of the frame being drawn, merged once it is done; the areas a buffer lacks, and
    // the damage, merged before use.
    std::array<Rect, kMaxFramePieces> frame_{};
    std::size_t framePieces_ = 0;
    bool frameWhole_ = false;
    std::array<Rect, BufferPool::kMaxAreas> merged_{};
    DamageReport report_;
    bool damageWhole_ = true;
    std::span<const Rect> damage_;
};

}
