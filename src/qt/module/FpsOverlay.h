// SPDX-License-Identifier: MIT
#pragma once

// The --fps block: the frame rate and the share of one core the program uses, in a small box at
// the bottom-left corner of the scene (above the message strip), white on black, as
// xscreensaver's modules show theirs. The figures change about once a second; only then is the
// box drawn anew. Between, the box is copied back only where the scene's frame drew over it, so
// it costs a frame next to nothing. Needs a running QGuiApplication.

#include "core/loop/FrameRateMeter.h"
#include "core/picture/Rect.h"

#include <QFont>
#include <QImage>

#include <chrono>
#include <cstdint>

namespace fish {

class FpsOverlay {
public:
    // font: the family to write in (the ticker's); the size follows the window.
    explicit FpsOverlay(const QFont& font);

    // Places the box for a window `width` wide whose scene takes its top `sceneRows` rows, and
    // draws it anew.
    void Place(std::int32_t width, std::int32_t sceneRows);

    // Counts one frame; true when the figures changed and the whole box must be shown again.
    bool CountFrame();
    bool CountFrame(FrameRateMeter::Clock::time_point now, std::chrono::nanoseconds cpu);

    // Where the box lies in the window (empty before Place, or in a window too small for it).
    const Rect& Box() const { return box_; }
    // The box's pixels, Box().W x Box().H.
    const QImage& Block() const { return block_; }

    // Copies the box's pixels that lie inside `area` to the same place in a picture of the
    // window (rows of `stride` pixels from `pixels`); the part copied, empty when none.
    Rect CopyInto(std::uint32_t* pixels, int stride, const Rect& area) const;
    // The same into a piece of the window whose top-left pixel lies at (originX, originY); area
    // must lie inside the piece.
    Rect CopyInto(std::uint32_t* pixels, int stride, const Rect& area, int originX,
                  int originY) const;

    const FrameRateMeter& Meter() const { return meter_; }

private:
    void Draw();

    QFont font_;
    FrameRateMeter meter_;
    Rect box_;
    QImage block_;
    int padding_ = 0;
};

}
