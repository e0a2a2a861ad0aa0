// SPDX-License-Identifier: MIT
#include "core/picture/Rect.h"

namespace fish {

Rect Intersect(const Rect& a, const Rect& b)
{
    if (a.Empty() || b.Empty())
        return {};
    const Span64 x = Overlap(a.X, std::int64_t(a.X) + a.W, b.X, std::int64_t(b.X) + b.W);
    const Span64 y = Overlap(a.Y, std::int64_t(a.Y) + a.H, b.Y, std::int64_t(b.Y) + b.H);
    if (x.end <= x.begin || y.end <= y.begin)
        return {};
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

}
