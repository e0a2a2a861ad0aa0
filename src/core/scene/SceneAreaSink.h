// SPDX-License-Identifier: MIT
#pragma once

// Where a scene composed in areas puts its pixels (FishScene::ComposeInAreas): instead of a
// picture of the whole window, each frame's changed areas come as pieces a few dozen rows high,
// each composed straight in memory the sink hands out, so no picture of the window's size is
// ever held (unless it is the sink's own: a piece may be handed out in place, in the very
// buffer a display reads).

#include "core/picture/Bitmap.h"

#include <cstdint>

namespace fish {

class SceneAreaSink {
public:
    virtual ~SceneAreaSink() = default;

    // Memory for a piece of the scene: area.W x area.H pixels, rows PieceStride(area) pixels
    // apart, each written before the piece is shown. It must stay untouched until PieceComposed.
    // Null skips the piece.
    virtual Pixel* PieceMemory(const Rect& area) = 0;
    // Pixels from one row of that memory to the next: area.W, unless the sink hands out the
    // piece's place in a larger picture.
    virtual std::int32_t PieceStride(const Rect& area) const { return area.W; }

    // The piece last asked for is composed: it goes at its place in the window.
    virtual void PieceComposed(const Rect& area) = 0;

    // A frame's pieces are all composed (not called for pieces composed on request).
    virtual void FrameComposed() {}
};

}
