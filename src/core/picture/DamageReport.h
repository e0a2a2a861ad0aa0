// SPDX-License-Identifier: MIT
#pragma once

// What a surface's commits tell the compositor has changed, in rectangles the compositor
// repaints cheaply.
//
// A compositor keeps damage as a banded region (rows of rectangles, the way pixman stores one)
// and repaints what the commits since it last drew into its buffer damaged: this commit's alone
// when it draws into the same buffer each time (headless sway), this one's and the last one's
// when it draws double-buffered. Past a few rectangles it gives up and repaints their bounding
// box: wlroots does above 20. A scene's changed areas spread over the whole output (a dozen
// sprites, the bubbles, the message strip) and band into twenty to fifty rectangles, so the
// compositor would repaint nearly all of the output at every frame. And each row of a rectangle
// costs it about as much as kRowPixels pixels more of that row would (a fresh stretch of memory
// in its buffer and in ours), so two rectangles side by side with little between them are cheaper
// as one.
//
// So a report widens this commit's areas, merging at each turn the pair whose box costs the least
// more than the two (rows times kRowPixels plus their pixels), while that makes them cheaper and
// until they band into at most kMostRectangles, alone and together with the last commit's.
//
// A report only ever covers more than changed: whatever it adds, the buffer holds the frame
// there too. Nothing is allocated.

#include "core/picture/Rect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fish {

class DamageReport {
public:
    // The most rectangles this commit's damage bands into, alone and with the last one's.
    static constexpr std::size_t kMostRectangles = 20;
    // What a row of a rectangle costs to repaint, in pixels of that row.
    static constexpr std::int64_t kRowPixels = 320;
    // A commit with more changed areas than this reports their bounding box.
    static constexpr std::size_t kMostAreas = 48;

    // The surface's size (what is reported stays inside it); the next commit is taken as one
    // after a whole one.
    void Reset(std::int32_t width, std::int32_t height);

    // This commit reports the whole surface.
    void ReportedWhole();

    // The rectangles this commit reports, covering every pixel of `changed` (inside the
    // surface): remembered as the last commit's. Valid until the next call.
    std::span<const Rect> Report(std::span<const Rect> changed);

private:
    Rect bounds_{};
    bool lastWhole_ = true;
    std::array<Rect, kMostAreas> last_{};
    std::size_t lastCount_ = 0;
    std::array<Rect, kMostAreas> now_{};
    std::size_t nowCount_ = 0;
};

// How many rectangles the union of a and b comes to as a banded region: a band for each run of
// rows with the same stretches, a rectangle for each stretch (touching stretches are one). At
// most 2 * DamageReport::kMostAreas rectangles in all; more give SIZE_MAX.
std::size_t BandedRectangles(std::span<const Rect> a, std::span<const Rect> b);

}
