/*
 * Keeps a list of changed design areas and turns it into pixels of a target picture of another
 * size. Resize builds index maps for each axis in both directions: target to design for fetching
 * pixels, design to target for finding which pixels an area affects. Present takes each marked
 * area through TargetAreaOf, then copies it when the sizes are equal or scales it row by row. Both
 * ways read through the row pointers in designRows_, which may lead into frame_ or into a picture
 * given to ReadRowsFrom, so that memory must stay in place.
 */
#include "core/picture/ScaledFrame.h"

#include <algorithm>
#include <cstring>

namespace fish {

namespace {

// The design index under the centre of each of `target` pixels, and for each design index (and
// one past the last) the first target pixel mapped at or after it.
void BuildMaps(std::int32_t design, std::int32_t target, std::vector<std::int32_t>& source,
               std::vector<std::int32_t>& first)
{
    source.resize(static_cast<std::size_t>(target));
    for (std::int32_t t = 0; t < target; ++t) {
        // Doubling keeps the half-pixel centre in whole numbers: design 4 and target 2 give
        // indices 1 and 3. The result stays below design because 2t + 1 is less than 2 * target.
        const std::int64_t centre = (2 * std::int64_t(t) + 1) * design / (2 * std::int64_t(target));
        source[static_cast<std::size_t>(t)] = static_cast<std::int32_t>(centre);
    }
    // Entries no target pixel reaches keep `target`, which makes them end positions. For design 4
    // and target 2, first becomes 0, 0, 1, 1, 2.
    first.assign(static_cast<std::size_t>(design) + 1, target);
    std::int32_t next = 0; // the lowest design index whose first target pixel is still unknown
    for (std::int32_t t = 0; t < target; ++t) {
        for (; next <= source[static_cast<std::size_t>(t)]; ++next)
            first[static_cast<std::size_t>(next)] = t;
    }
}

}

ScaledFrame::ScaledFrame(std::int32_t designWidth, std::int32_t designHeight)
    : frame_(designWidth, designHeight)
{
    frame_.Fill(kBlack);
    for (std::int32_t y = 0; y < frame_.Height(); ++y)
        designRows_.push_back(frame_.Row(y));
    Resize(designWidth, designHeight);
}

void ScaledFrame::ReadRowsFrom(const Bitmap& source, std::int32_t top)
{
    // Columns are looked up by design width, so a picture of another width is ignored and the rows
    // stay as they were.
    if (source.Width() != frame_.Width())
        return;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        // Design rows the picture does not cover keep their present pointer. Nothing is marked as
        // changed here; that is left to the caller.
        if (top + y >= 0 && top + y < frame_.Height())
            designRows_[static_cast<std::size_t>(top + y)] = source.Row(y);
    }
}

void ScaledFrame::Resize(std::int32_t width, std::int32_t height)
{
    targetWidth_ = std::max(width, 1);
    targetHeight_ = std::max(height, 1);
    same_ = targetWidth_ == frame_.Width() && targetHeight_ == frame_.Height();
    // At equal size the maps are left unbuilt or stale, so same_ must be tested before they are
    // used.
    if (!same_) {
        BuildMaps(frame_.Width(), targetWidth_, sourceColumn_, firstColumn_);
        BuildMaps(frame_.Height(), targetHeight_, sourceRow_, firstRow_);
    }
    MarkAllChanged();
}

void ScaledFrame::MarkChanged(const Rect& area)
{
    const Rect clipped = Intersect(area, frame_.Bounds());
    if (clipped.Empty())
        return;
    if (changedCount_ == kMaxAreas) {
        // Out of room: the last box takes this one in too. The same pixels go out, a few more.
        changed_[kMaxAreas - 1] = Unite(changed_[kMaxAreas - 1], clipped);
        return;
    }
    changed_[changedCount_++] = clipped;
}

void ScaledFrame::MarkAllChanged()
{
    changed_[0] = frame_.Bounds();
    changedCount_ = 1;
}

Rect ScaledFrame::TargetAreaOf(const Rect& designArea) const
{
    const Rect area = Intersect(designArea, frame_.Bounds());
    if (area.Empty())
        return {};
    if (same_)
        return area;
    // The entry at X + W exists even at the frame's edge, since the maps hold one past the last.
    // Equal entries mean an empty result: with 4 columns shown as 2, column 0 alone gives 0 to 0.
    const std::int32_t left = firstColumn_[static_cast<std::size_t>(area.X)];
    const std::int32_t right = firstColumn_[static_cast<std::size_t>(area.X + area.W)];
    const std::int32_t top = firstRow_[static_cast<std::size_t>(area.Y)];
    const std::int32_t bottom = firstRow_[static_cast<std::size_t>(area.Y + area.H)];
    return {left, top, right - left, bottom - top};
}

void ScaledFrame::ScaleArea(const Rect& area, Pixel* target, std::int32_t stride) const
{
    const Pixel* previousSource = nullptr;
    for (std::int32_t y = area.Y; y < area.Y + area.H; ++y) {
        const Pixel* source = designRows_[static_cast<std::size_t>(sourceRow_[static_cast<std::size_t>(y)])];
        Pixel* out = target + static_cast<std::size_t>(y) * stride + area.X;
        // previousSource starts as null, so the area's top row is always scaled and the row copied
        // from was written in this same call.
        if (source == previousSource) {
            // Enlarging: this row takes the same design row as the one above.
            std::memcpy(out, out - stride, static_cast<std::size_t>(area.W) * 4);
            continue;
        }
        const std::int32_t* column = sourceColumn_.data() + area.X;
        for (std::int32_t x = 0; x < area.W; ++x)
            out[x] = source[column[x]];
        previousSource = source;
    }
}

void ScaledFrame::CopyArea(const Rect& area, Pixel* target, std::int32_t stride) const
{
    for (std::int32_t y = area.Y; y < area.Y + area.H; ++y)
        std::memcpy(target + static_cast<std::size_t>(y) * stride + area.X,
                    designRows_[static_cast<std::size_t>(y)] + area.X,
                    static_cast<std::size_t>(area.W) * 4);
}

std::span<const Rect> ScaledFrame::Present(Pixel* target, std::int32_t stride)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < changedCount_; ++i) {
        const Rect area = TargetAreaOf(changed_[i]);
        if (area.Empty())
            continue; // shrinking: no target pixel takes its centre from this thin area
        if (same_)
            CopyArea(area, target, stride);
        else
            ScaleArea(area, target, stride);
        // At most one entry per marked area, so presented_ cannot overflow.
        presented_[count++] = area;
    }
    // The returned span points into presented_, not changed_, so marking areas for the next frame
    // leaves it intact.
    changedCount_ = 0;
    return {presented_.data(), count};
}

}
