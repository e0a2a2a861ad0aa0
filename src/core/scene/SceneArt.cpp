// SPDX-License-Identifier: MIT
#include "core/scene/SceneArt.h"

#include "core/parallel/ParallelFor.h"

namespace fish {

namespace {

// What an opaque pure-white pixel becomes, so that it stays opaque under the white key.
constexpr Pixel kNearWhite = 0xFFFCFDFFu; // 252, 253, 255

// Whether `large` is usable art of exactly twice `design`'s frame size.
bool IsDoubleOf(const ImageStrip& large, const ImageStrip& design)
{
    return large.Count() == design.Count() && large.Width() == 2 * design.Width() &&
           large.Height() == 2 * design.Height() && large.Count() > 0;
}

// The art a strip is drawn from at this scale, as it is or resampled.
DrawnStrip Choose(const ImageStrip& design, const ImageStrip* large, const SceneGeometry& g)
{
    if (g.Unit())
        return DrawnStrip(design);
    const bool haveLarge = large && IsDoubleOf(*large, design);
    // A copy: the double-size art is let go of once the art for a size is prepared.
    if (haveLarge && g.ScaleNum == 2 * g.ScaleDen)
        return DrawnStrip::CopyOf(*large);
    const std::int32_t width = g.LengthToWindow(design.Width());
    const std::int32_t height = g.LengthToWindow(design.Height());
    if (g.ScaleNum > g.ScaleDen)
        return DrawnStrip::Resampled(haveLarge ? *large : design, width, height,
                                     ResampleFilter::Lanczos3);
    return DrawnStrip::Resampled(design, width, height, ResampleFilter::AreaAverage);
}

}

DrawnStrip DrawnStrip::Resampled(const ImageStrip& art, std::int32_t width, std::int32_t height,
                                 ResampleFilter filter)
{
    DrawnStrip drawn;
    drawn.width_ = std::max(width, 1);
    drawn.height_ = std::max(height, 1);
    for (std::int32_t i = 0; i < art.Count(); ++i) {
        MaskedPicture frame =
            ResampleMasked(art.Colours(i), art.Mask(i), drawn.width_, drawn.height_, filter);
        Bitmap& onWhite = frame.Colours;
        Pixel* p = onWhite.Pixels();
        for (std::size_t k = 0; k < frame.Clear.size(); ++k) {
            if (frame.Clear[k])
                p[k] = kWhite;
            else if (p[k] == kWhite)
                p[k] = kNearWhite;
        }
        // The transparent colour is the bottom-left pixel's: keep it the white under the mask.
        onWhite.Set(0, onWhite.Height() - 1, kWhite);
        drawn.runs_.push_back(RunsNotOfColour(onWhite, kWhite));
        drawn.frames_.push_back(std::move(onWhite));
    }
    return drawn;
}

DrawnStrip DrawnStrip::CopyOf(const ImageStrip& strip)
{
    DrawnStrip drawn;
    drawn.width_ = strip.Width();
    drawn.height_ = strip.Height();
    for (std::int32_t i = 0; i < strip.Count(); ++i) {
        drawn.frames_.push_back(*strip.Composed(i));
        const std::span<const PixelRun> runs = strip.KeyedRuns(i);
        drawn.runs_.emplace_back(runs.begin(), runs.end());
    }
    return drawn;
}

const Bitmap* DrawnStrip::Composed(std::int32_t index) const
{
    if (same_)
        return same_->Composed(index);
    return index >= 0 && std::size_t(index) < frames_.size() ? &frames_[std::size_t(index)]
                                                             : nullptr;
}

std::span<const PixelRun> DrawnStrip::Runs(std::int32_t index) const
{
    if (same_)
        return same_->KeyedRuns(index);
    if (index < 0 || std::size_t(index) >= runs_.size())
        return {};
    return runs_[std::size_t(index)];
}

std::array<const ImageStrip*, 13> SceneStrips(const AssetCatalog& catalog)
{
    std::array<const ImageStrip*, 13> strips{};
    for (std::int32_t n = 1; n <= 11; ++n)
        strips[std::size_t(n - 1)] = &catalog.FishStrip(n);
    strips[SceneArt::kSub] = &catalog.SubImgList;
    strips[SceneArt::kDiver] = &catalog.DiverImgList;
    return strips;
}

void SceneArt::Prepare(const AssetCatalog& design, const AssetCatalog* doubleSize,
                       const SceneGeometry& geometry)
{
    const auto designStrips = SceneStrips(design);
    std::array<const ImageStrip*, 13> largeStrips{};
    if (doubleSize)
        largeStrips = SceneStrips(*doubleSize);

    // The bubble is a picture keyed on its bottom-left colour: as a one-frame strip it goes the
    // same way, the key made transparent before any filtering so no white bleeds into its edges.
    auto prepareBubble = [&] {
        const Picture& designBubble = design.BubbleImage;
        const bool largeBubble = doubleSize && !geometry.Unit() &&
                                 geometry.ScaleNum > geometry.ScaleDen &&
                                 doubleSize->BubbleImage.Width() == 2 * designBubble.Width() &&
                                 doubleSize->BubbleImage.Height() == 2 * designBubble.Height();
        const ImageStrip bubble = ImageStrip::FromKeyedPicture(
            largeBubble ? doubleSize->BubbleImage.Graphic : designBubble.Graphic);
        if (geometry.Unit() || (largeBubble && geometry.ScaleNum == 2 * geometry.ScaleDen)) {
            bubble_ = DrawnStrip::CopyOf(bubble);
            return;
        }
        bubble_ = DrawnStrip::Resampled(bubble, geometry.LengthToWindow(designBubble.Width()),
                                        geometry.LengthToWindow(designBubble.Height()),
                                        geometry.ScaleNum > geometry.ScaleDen
                                            ? ResampleFilter::Lanczos3
                                            : ResampleFilter::AreaAverage);
    };

    // Each strip is a job of its own, on every core.
    ParallelFor(strips_.size() + 1, [&](std::size_t i) {
        if (i == strips_.size())
            prepareBubble();
        else
            strips_[i] = Choose(*designStrips[i], largeStrips[i], geometry);
    });
}

}
