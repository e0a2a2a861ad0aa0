// SPDX-License-Identifier: MIT
#pragma once

// The scene's sprites and bubble column ready to be drawn at one scale, prepared once per size so
// that no frame is ever scaled while the scene runs.
//
// Which art a scale is drawn from:
//   scale 1        the design-size strips as they are;
//   scale 2        the double-size strips as they are (when the program carries them);
//   other, above 1 the double-size strips resampled to the exact size (Lanczos), or the design
//                  ones where a double-size strip is missing;
//   below 1        the design-size strips area-averaged.
// A resampled frame's mask is cut again at half coverage. Two things the art guarantees at its
// own sizes are made to hold at every size: the bottom-left pixel of a frame is transparent (so
// the frame's transparent colour is the white under its mask), and no opaque pixel is pure white
// (which would be a hole).

#include "core/assets/AssetCatalog.h"
#include "core/picture/ImageStrip.h"
#include "core/picture/Resample.h"
#include "core/scene/SceneGeometry.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace fish {

// A strip's frames as drawn at one scale: each on white at its drawn size, with the runs of its
// pixels that are not its transparent colour.
class DrawnStrip {
public:
    DrawnStrip() = default;

    // The strip's own frames: nothing is copied, and the strip must outlive this.
    explicit DrawnStrip(const ImageStrip& strip)
        : same_(&strip)
    {}

    // A copy of the strip's frames as they are.
    static DrawnStrip CopyOf(const ImageStrip& strip);

    // Every frame of `art` resampled to width x height (each at least 1).
    static DrawnStrip Resampled(const ImageStrip& art, std::int32_t width, std::int32_t height,
                                ResampleFilter filter);

    std::int32_t Width() const { return same_ ? same_->Width() : width_; }
    std::int32_t Height() const { return same_ ? same_->Height() : height_; }

    // Frame `index` on white; null for an index the strip does not have.
    const Bitmap* Composed(std::int32_t index) const;
    // Its runs of pixels that show; empty for an index the strip does not have.
    std::span<const PixelRun> Runs(std::int32_t index) const;

private:
    const ImageStrip* same_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Bitmap> frames_;
    std::vector<std::vector<PixelRun>> runs_;
};

class SceneArt {
public:
    // Index of the submarine's and the diver's strips after the eleven fish.
    static constexpr std::size_t kSub = 11;
    static constexpr std::size_t kDiver = 12;

    // The design-size catalogue must outlive the art; `doubleSize` (may be null, or lack some
    // pictures) is only read here. The strips are prepared side by side on every core.
    void Prepare(const AssetCatalog& design, const AssetCatalog* doubleSize,
                 const SceneGeometry& geometry);

    // The strip of sprite i (fish 1 to 11, then the submarine and the diver) as drawn.
    const DrawnStrip& Strip(std::size_t i) const { return strips_[i]; }
    // The bubble column as drawn: one frame.
    const DrawnStrip& Bubble() const { return bubble_; }

private:
    std::array<DrawnStrip, 13> strips_;
    DrawnStrip bubble_;
};

// The design-size strips of the scene's sprites in SceneArt's order.
std::array<const ImageStrip*, 13> SceneStrips(const AssetCatalog& catalog);

}
