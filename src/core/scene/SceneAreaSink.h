// SPDX-License-Identifier: MIT
#pragma once

// Where a scene composed in areas puts its pixels (FishScene::ComposeInAreas): instead of a
// picture of the whole window, each frame's changed areas come as pieces a few dozen rows high,
// each composed straight in memory the sink hands out, so no picture of the window's size is
// ever held.

#include "core/picture/Bitmap.h"

namespace fish {

class SceneAreaSink {
public:
    virtual ~SceneAreaSink() = default;

    // Memory for a piece of the scene: area.W x area.H pixels, rows of exactly area.W, each
    // written before the piece is shown. It must stay untouched until PieceComposed. Null skips
    // the piece.
    virtual Pixel* PieceMemory(const Rect& area) = 0;

    // The piece last asked for is composed: it goes at its place in the window.
    virtual void PieceComposed(const Rect& area) = 0;

    // A frame's pieces are all composed (not called for pieces composed on request).
    virtual void FrameComposed() {}
};

}
