// SPDX-License-Identifier: MIT
#pragma once

// Rectangles of pixels and their arithmetic, safe for any coordinates: a sprite may be parked
// far outside the scene, so sums are formed in 64 bits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fish {

// A rectangle of pixels: left, top, width, height. Empty when width or height is not positive.
struct Rect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t W = 0;
    std::int32_t H = 0;

    bool Empty() const { return W <= 0 || H <= 0; }
    bool operator==(const Rect&) const = default;
};

// The part of a that lies inside b (empty when they do not meet). Safe for any coordinates.
Rect Intersect(const Rect& a, const Rect& b);

// The smallest rectangle holding both; an empty one adds nothing.
Rect Unite(const Rect& a, const Rect& b);

// Merges areas that overlap or touch into the box holding both wherever that box is no larger
// than the two together, until no two are left to merge: areas noted frame after frame (a sprite
// a few pixels on each time, the bands of one area) become few, and what they share is counted
// once; whatever a box takes beyond them is no more than they shared. Empty areas go. The areas
// left come first, in no particular order; gives their count. Allocates nothing.
std::size_t MergeAreas(std::span<Rect> areas);

// A stretch along one axis in 64-bit arithmetic, begin included, end not: what the drawing code
// clips with.
struct Span64 {
    std::int64_t begin;
    std::int64_t end;
};

// The overlap of [a0, a1) and [b0, b1); empty (end <= begin) when they do not meet.
inline Span64 Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1)
{
    return {std::max(a0, b0), std::min(a1, b1)};
}

}
