// SPDX-License-Identifier: MIT
#include "core/picture/DamageReport.h"

#include <algorithm>
#include <limits>

namespace fish {

namespace {

// Turns a commit's changed areas into a short list of rectangles and remembers it, so that the
// next commit can be judged together with it. Reset comes first, as it sets the bounds that Report
// clips to. Report then joins areas, and goes on uniting the cheapest pair while that saves cost
// or BandedRectangles counts too many. After Reset or ReportedWhole, the next Report leaves the
// previous list out of that count. All working memory is in fixed arrays, sized here for two full
// lists.
constexpr std::size_t kMostBanded = 2 * DamageReport::kMostAreas;

// A horizontal span from begin up to but not including end.
struct Stretch {
    std::int32_t begin;
    std::int32_t end;
    bool operator==(const Stretch&) const = default;
};

bool Holds(const Rect& outer, const Rect& inner)
{
    // The right and bottom edges are summed in 64 bits so that they cannot overflow.
    return inner.X >= outer.X && inner.Y >= outer.Y &&
           std::int64_t(inner.X) + inner.W <= std::int64_t(outer.X) + outer.W &&
           std::int64_t(inner.Y) + inner.H <= std::int64_t(outer.Y) + outer.H;
}

// What repainting the rectangle costs, in pixels.
std::int64_t Cost(const Rect& r)
{
    return std::int64_t(r.H) * (DamageReport::kRowPixels + r.W);
}

}

std::size_t BandedRectangles(std::span<const Rect> a, std::span<const Rect> b)
{
    // More would not fit the fixed arrays; the largest value makes any comparison with a limit
    // come out as too many.
    if (a.size() + b.size() > kMostBanded)
        return std::numeric_limits<std::size_t>::max();
    std::array<const Rect*, kMostBanded> rects{};
    std::size_t count = 0;
    for (const std::span<const Rect> list : {a, b}) {
        for (const Rect& r : list) {
            if (!r.Empty())
                rects[count++] = &r;
        }
    }
    // The set of rectangles covering a row can change only at a top or bottom edge, so the sorted,
    // distinct edges cut the area into bands.
    std::array<std::int32_t, 2 * kMostBanded> edges{};
    std::size_t edgeCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        edges[edgeCount++] = rects[i]->Y;
        edges[edgeCount++] = rects[i]->Y + rects[i]->H;
    }
    std::sort(edges.begin(), edges.begin() + std::ptrdiff_t(edgeCount));
    edgeCount = std::size_t(std::unique(edges.begin(), edges.begin() + std::ptrdiff_t(edgeCount)) -
                            edges.begin());

    std::array<Stretch, kMostBanded> band{};
    std::array<Stretch, kMostBanded> above{};
    std::size_t aboveCount = 0;
    std::int32_t aboveEnd = 0;
    std::size_t total = 0;
    // Example: columns 0-10 in rows 0-10 and columns 20-30 in rows 5-15 give the bands 0-5, 5-10
    // and 10-15 with 1, 2 and 1 stretches, 4 in all.
    for (std::size_t e = 0; e + 1 < edgeCount; ++e) {
        const std::int32_t top = edges[e];
        const std::int32_t bottom = edges[e + 1];
        std::size_t stretches = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Rect& r = *rects[i];
            // Every edge is a cut, so a rectangle spans a band fully or not at all.
            if (r.Y <= top && r.Y + r.H >= bottom)
                band[stretches++] = {r.X, r.X + r.W};
        }
        if (stretches == 0) {
            aboveCount = 0;
            continue;
        }
        std::sort(band.begin(), band.begin() + std::ptrdiff_t(stretches),
                  [](const Stretch& l, const Stretch& r) { return l.begin < r.begin; });
        std::size_t merged = 0;
        for (std::size_t i = 0; i < stretches; ++i) {
            // Relies on the order by begin. Touching stretches join as well: 0-10 and 10-20 become
            // 0-20.
            if (merged > 0 && band[i].begin <= band[merged - 1].end)
                band[merged - 1].end = std::max(band[merged - 1].end, band[i].end);
            else
                band[merged++] = band[i];
        }
        // A band right below one with the same stretches is one band with it.
        const bool same =
            aboveCount == merged && aboveEnd == top &&
            std::equal(band.begin(), band.begin() + std::ptrdiff_t(merged), above.begin());
        if (!same)
            total += merged;
        std::copy(band.begin(), band.begin() + std::ptrdiff_t(merged), above.begin());
        aboveCount = merged;
        aboveEnd = bottom;
    }
    return total;
}

void DamageReport::Reset(std::int32_t width, std::int32_t height)
{
    bounds_ = Rect{0, 0, width, height};
    lastWhole_ = true;
    lastCount_ = 0;
    nowCount_ = 0;
}

void DamageReport::ReportedWhole()
{
    lastWhole_ = true;
    lastCount_ = 0;
}

std::span<const Rect> DamageReport::Report(std::span<const Rect> changed)
{
    nowCount_ = 0;
    Rect all{};
    for (const Rect& area : changed) {
        const Rect inside = Intersect(area, bounds_);
        if (inside.Empty())
            continue;
        // Grows even for areas that no longer fit in now_, so the bounding box covers those too.
        all = Unite(all, inside);
        if (nowCount_ < now_.size())
            now_[nowCount_++] = inside;
    }
    if (nowCount_ == now_.size()) {
        now_[0] = all;
        nowCount_ = 1;
    }
    nowCount_ = MergeAreas(std::span<Rect>(now_.data(), nowCount_));

    // After a whole commit the compositor repaints everything this time anyway.
    const std::span<const Rect> last(last_.data(), lastWhole_ ? 0 : lastCount_);
    const auto tooMany = [&] {
        const std::span<const Rect> now(now_.data(), nowCount_);
        return BandedRectangles(now, {}) > kMostRectangles ||
               BandedRectangles(last, now) > kMostRectangles;
    };
    // Each turn removes at least one rectangle, so the loop ends, at the latest with a single one.
    while (nowCount_ > 1) {
        std::size_t first = 0;
        std::size_t second = 1;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < nowCount_; ++i) {
            for (std::size_t j = i + 1; j < nowCount_; ++j) {
                const std::int64_t added =
                    Cost(Unite(now_[i], now_[j])) - Cost(now_[i]) - Cost(now_[j]);
                if (added < least) {
                    least = added;
                    first = i;
                    second = j;
                }
            }
        }
        // Two 10 x 10 areas side by side, 100 apart, cost 2 x 3300 apart and 10 x (320 + 120) =
        // 4400 as one, so they merge. One above the other, the box costs 120 x 330 = 39600, so
        // they merge only if there are too many rectangles.
        if (least > 0 && !tooMany())
            break;
        now_[first] = Unite(now_[first], now_[second]);
        // The last rectangle fills the hole. As first < second, first still names the united one.
        now_[second] = now_[--nowCount_];
        // What the wider rectangle now holds goes with it.
        for (std::size_t i = 0; i < nowCount_;) {
            if (i != first && Holds(now_[first], now_[i])) {
                now_[i] = now_[--nowCount_];
                // The united rectangle may itself be the last one, just moved into slot i, so
                // first follows it. The loop then looks at slot i again, which holds a new
                // rectangle.
                if (first == nowCount_)
                    first = i;
                continue;
            }
            ++i;
        }
    }
    // Remembers the widened rectangles, as these are what was reported, not the areas passed in.
    std::copy(now_.begin(), now_.begin() + std::ptrdiff_t(nowCount_), last_.begin());
    lastCount_ = nowCount_;
    lastWhole_ = false;
    return {now_.data(), nowCount_};
}

}
