#pragma once

// The scene's frame at its design size, and the same frame scaled to a host's window.
//
// The scene is composed at 800 x 600 whatever the window, so it looks as it was drawn; a host's
// window (a full screen, a small preview pane) gets it stretched to its own size. Each target
// pixel takes the design pixel under its centre (nearest neighbour): the design picture's pixels
// are kept, no colour is invented, and a frame that changed in a few places is scaled in those
// places only, giving exactly the pixels a scaling of the whole frame would give.
//
// A frame goes through in three steps: the shell draws into Frame() and marks each area it
// changed with MarkChanged; Present() scales the marked areas into the window's picture (memory
// the caller gives, such as the X server's shared memory) and gives the areas to put on screen.
// Nothing is allocated per frame.

#include "core/picture/Bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fish {

class ScaledFrame {
public:
    // Areas marked beyond this many in one frame are united into one box.
    static constexpr std::size_t kMaxAreas = 48;

    ScaledFrame(std::int32_t designWidth, std::int32_t designHeight);

    // Sets the target size (at least 1 x 1); the next Present gives the whole frame.
    void Resize(std::int32_t width, std::int32_t height);
    std::int32_t TargetWidth() const { return targetWidth_; }
    std::int32_t TargetHeight() const { return targetHeight_; }

    // The design-size frame to draw into.
    Bitmap& Frame() { return frame_; }
    const Bitmap& Frame() const { return frame_; }

    // Takes the design rows from top down from another picture of the design width instead of
    // Frame(), without copying them (the scene's own buffer, say). The picture must stay alive
    // and keep its size. Rows of it beyond the design height are not used.
    void ReadRowsFrom(const Bitmap& source, std::int32_t top);

    // Notes an area of Frame() (design pixels; clipped) that changed since the last Present.
    void MarkChanged(const Rect& area);
    // The whole frame must go out again (the window was uncovered, say).
    void MarkAllChanged();

    // Scales the changed areas into target (TargetWidth() x TargetHeight() pixels or more, rows
    // `stride` pixels apart; only the changed areas are written, the rest must still hold the
    // last frame) and gives the areas written. Empty when nothing changed. The span lives until
    // the next call.
    std::span<const Rect> Present(Pixel* target, std::int32_t stride);

    // The target area whose pixels come from the design area (both clipped to their bitmaps).
    Rect TargetAreaOf(const Rect& designArea) const;

private:
    void ScaleArea(const Rect& area, Pixel* target, std::int32_t stride) const;
    void CopyArea(const Rect& area, Pixel* target, std::int32_t stride) const;

    Bitmap frame_;
    std::vector<const Pixel*> designRows_; // where each design row is read from
    std::int32_t targetWidth_ = 0;
    std::int32_t targetHeight_ = 0;
    bool same_ = true;
    // For each target column (row): the design column (row) under its centre.
    std::vector<std::int32_t> sourceColumn_, sourceRow_;
    // For each design column (row) and one past the last: the first target column (row) that
    // takes a design column (row) at or after it.
    std::vector<std::int32_t> firstColumn_, firstRow_;

    std::array<Rect, kMaxAreas> changed_{};
    std::size_t changedCount_ = 0;
    std::array<Rect, kMaxAreas> presented_{};
};

}
