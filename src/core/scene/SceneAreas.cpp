// SPDX-License-Identifier: MIT
// The scene composed in areas (FishScene::ComposeInAreas): each changed area of a frame is put
// together piece by piece in the sink's memory, from the background and the pictures the frame
// placed, so no picture of the window's size is held.

#include "core/scene/FishScene.h"

#include <algorithm>

namespace fish {

namespace {

// The runs of a picture placed at `top` that fall in the rows [from, to) of the scene. A picture's
// runs come row by row, top to bottom, so the rows of a piece are one stretch of them.
std::span<const PixelRun> RunsInRows(std::span<const PixelRun> runs, std::int32_t top,
                                     std::int32_t from, std::int32_t to)
{
    const std::int64_t first = std::int64_t(from) - top;
    const std::int64_t last = std::int64_t(to) - top;
    const auto begin = std::partition_point(runs.begin(), runs.end(),
                                            [&](const PixelRun& r) { return r.Y < first; });
    const auto end =
        std::partition_point(begin, runs.end(), [&](const PixelRun& r) { return r.Y < last; });
    return {begin, end};
}

// Whether two rectangles share a pixel; for rectangles inside the scene (no sums overflow).
bool Overlap(const Rect& a, const Rect& b)
{
    return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

}

void FishScene::ComposeInAreas(SceneAreaSink* sink)
{
    if (sink == areaSink_)
        return;
    areaSink_ = sink;
    wholeSceneStale_ = true;
    placedShown_ = false;
    placedCount_ = 0;
    if (sink) {
        sceneBmp_ = Bitmap();
        sceneBmpDue_ = false;
    } else {
        // Art still waiting makes the scene buffer as it is prepared.
        sceneBmpDue_ = !preparing_ && !bgPic_.Graphic.Empty();
    }
}

void FishScene::ComposeArea(const Rect& area)
{
    if (!areaSink_ || !placedShown_)
        return;
    const Rect inside = Intersect(area, SceneBounds());
    if (inside.Empty())
        return;
    // Bands across the area, so that even a whole frame needs only a few rows of memory at once.
    const std::int32_t bottom = inside.Y + inside.H;
    const std::int32_t rows = PieceRows(inside.W);
    for (std::int32_t y = inside.Y; y < bottom; y += rows)
        ComposePiece({inside.X, y, inside.W, std::min(rows, bottom - y)});
}

void FishScene::ComposePiece(const Rect& area)
{
    Pixel* memory = areaSink_->PieceMemory(area);
    if (!memory)
        return;
    piece_.AdoptMemory(memory, area.W, area.H, areaSink_->PieceStride(area));
    piece_.CopyRect(bgPic_.Graphic, area, 0, 0);
    for (std::size_t i = 0; i < placedCount_; ++i) {
        const PlacedPicture& p = placed_[i];
        if (!Overlap(p.area, area))
            continue;
        // A picture whose rows the piece holds all of (a small sprite's own area) needs no
        // search for them.
        const bool allRows = p.area.Y >= area.Y && p.area.Y + p.area.H <= area.Y + area.H;
        piece_.DrawRuns(*p.picture,
                        allRows ? p.runs : RunsInRows(p.runs, p.top, area.Y, area.Y + area.H),
                        p.left - area.X, p.top - area.Y);
    }
    areaSink_->PieceComposed(area);
}

void FishScene::ShowSketchInAreas()
{
    // The sketch's bands are the scene's whole width, as SketchRows draws them.
    const std::int32_t width = geometry_.WindowWidth;
    const std::int32_t rows = PieceRows(width);
    for (std::int32_t top = 0; top < sceneRows_; top += rows) {
        const Rect band{0, top, width, std::min(rows, sceneRows_ - top)};
        Pixel* memory = areaSink_->PieceMemory(band);
        if (!memory)
            continue;
        piece_.AdoptMemory(memory, band.W, band.H, areaSink_->PieceStride(band));
        SketchRows(piece_, top);
        areaSink_->PieceComposed(band);
    }
}

}
