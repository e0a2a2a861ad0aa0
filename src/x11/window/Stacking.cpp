// SPDX-License-Identifier: MIT
#include "x11/window/Stacking.h"

#include <algorithm>

namespace fish::x11 {

namespace {

// A rectangle in the root window's pixels, right and bottom outside it.
struct Box {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

Box Intersect(const Box& a, const Box& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The window's box with its border, its parent's inside at originX, originY.
Box OuterBox(const StackedWindow& w, long originX, long originY)
{
    const long left = originX + w.x;
    const long top = originY + w.y;
    return {left, top, left + w.width + 2L * w.border, top + w.height + 2L * w.border};
}

Box InsideBox(const StackedWindow& w, long originX, long originY)
{
    const long left = originX + w.x + w.border;
    const long top = originY + w.y + w.border;
    return {left, top, left + w.width, top + w.height};
}

// Whether the covers leave no pixel of the area. The edges of the covers cut the area into
// cells that each lie wholly inside or wholly outside every cover: the area is covered when
// every cell is.
bool CoveredWhole(const Box& area, const std::vector<Box>& covers)
{
    std::vector<long> xs{area.left, area.right};
    std::vector<long> ys{area.top, area.bottom};
    for (const Box& c : covers) {
        xs.push_back(std::clamp(c.left, area.left, area.right));
        xs.push_back(std::clamp(c.right, area.left, area.right));
        ys.push_back(std::clamp(c.top, area.top, area.bottom));
        ys.push_back(std::clamp(c.bottom, area.top, area.bottom));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const long x = xs[i];
            const long y = ys[j];
            const bool covered = std::any_of(covers.begin(), covers.end(), [x, y](const Box& c) {
                return c.left <= x && x < c.right && c.top <= y && y < c.bottom;
            });
            if (!covered)
                return false;
        }
    }
    return true;
}

}

bool AnyPartShows(std::span<const StackLevel> levels)
{
    if (levels.empty())
        return false;
    // From the root down: what of the window can show is what lies inside every window that
    // contains it; what may hide it is every sibling above it or above one of those.
    long originX = 0;
    long originY = 0;
    Box visible{};
    bool first = true;
    std::vector<Box> covers;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        const StackedWindow& w = level->window;
        if (!w.viewable)
            return false;
        // The window itself shows with its border; what it contains, only inside it.
        const bool target = level + 1 == levels.rend();
        const Box own = target ? OuterBox(w, originX, originY) : InsideBox(w, originX, originY);
        visible = first ? own : Intersect(visible, own);
        first = false;
        if (visible.Empty())
            return false;
        for (const StackedWindow& sibling : level->above) {
            if (!sibling.viewable || sibling.inputOnly || sibling.shaped)
                continue;
            const Box box = OuterBox(sibling, originX, originY);
            if (!Intersect(box, visible).Empty())
                covers.push_back(box);
        }
        originX += w.x + w.border;
        originY += w.y + w.border;
    }
    return !CoveredWhole(visible, covers);
}

}
