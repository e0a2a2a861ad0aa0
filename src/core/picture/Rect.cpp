// SPDX-License-Identifier: MIT
#include "core/picture/Rect.h"

namespace fish {

Rect Intersect(const Rect& a, const Rect& b)
{
    if (a.Empty() || b.Empty())
        return {};
    // Right and bottom edges are summed in 64 bits, because X + W can pass the 32-bit range for a
    // far-off rectangle.
    const Span64 x = Overlap(a.X, std::int64_t(a.X) + a.W, b.X, std::int64_t(b.X) + b.W);
    const Span64 y = Overlap(a.Y, std::int64_t(a.Y) + a.H, b.Y, std::int64_t(b.Y) + b.H);
    if (x.end <= x.begin || y.end <= y.begin)
        return {};
    // Narrowing loses nothing: each start is one of the given coordinates, and each length is at
    // most the smaller input's.
    return {std::int32_t(x.begin), std::int32_t(y.begin), std::int32_t(x.end - x.begin),
            std::int32_t(y.end - y.begin)};
}

Rect Unite(const Rect& a, const Rect& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const std::int32_t left = std::min(a.X, b.X);
    const std::int32_t top = std::min(a.Y, b.Y);
    const std::int32_t right = std::max(a.X + a.W, b.X + b.W);
    const std::int32_t bottom = std::max(a.Y + a.H, b.Y + b.H);
    return {left, top, right - left, bottom - top};
}

namespace {

// Whether two rectangles share a pixel or an edge.
bool Meet(const Rect& a, const Rect& b)
{
    // With <= instead of <, neighbours count too: X 0, W 10 meets X 10.
    return std::int64_t(a.X) <= std::int64_t(b.X) + b.W &&
           std::int64_t(b.X) <= std::int64_t(a.X) + a.W &&
           std::int64_t(a.Y) <= std::int64_t(b.Y) + b.H &&
           std::int64_t(b.Y) <= std::int64_t(a.Y) + a.H;
}

std::int64_t Area(const Rect& r)
{
    return std::int64_t(r.W) * r.H;
}

}

std::size_t MergeAreas(std::span<Rect> areas)
{
    std::size_t count = 0;
    // Packs in place: count never passes the element being read, so no unread area is overwritten.
    for (const Rect& r : areas) {
        if (!r.Empty())
            areas[count++] = r;
    }
    // A grown box may now meet an area it was compared with before, hence another pass. Each merge
    // lowers count, so the passes end.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count;) {
                if (Meet(areas[i], areas[j])) {
                    const Rect box = Unite(areas[i], areas[j]);
                    // Two 10 x 10 areas shifted by 5 across give a box of 150 against 200 and
                    // merge; shifted by 5 both ways, 225 against 200, they stay apart.
                    if (Area(box) <= Area(areas[i]) + Area(areas[j])) {
                        areas[i] = box;
                        // The last area fills the gap, and j stays put so that it is compared as
                        // well.
                        areas[j] = areas[--count];
                        merged = true;
                        continue;
                    }
                }
                ++j;
            }
        }
    }
    return count;
}

}
