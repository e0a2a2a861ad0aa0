// SPDX-License-Identifier: MIT
#include "wayland/BufferPool.h"

namespace fish::wayland {

void BufferPool::Reset(std::int32_t width, std::int32_t height)
{
    slots_.clear();
    damage_.clear();
    damage_.reserve(kMaxAreas); // a list never grows beyond: no frame allocates
    damageWhole_ = true;
    bounds_ = Rect{0, 0, width, height};
}

void BufferPool::Note(std::vector<Rect>& list, bool& whole, std::span<const Rect> areas)
{
    if (whole)
        return;
    // Exactly 256 areas still fit; one more empties the list and sets whole, which then makes
    // further notes needless.
    if (list.size() + areas.size() > kMaxAreas) {
        whole = true;
        list.clear();
        return;
    }
    list.insert(list.end(), areas.begin(), areas.end());
}

void BufferPool::Changed(std::span<const Rect> areas)
{
    // Areas outside the picture are cut here, so a caller may copy what is listed as it stands.
    for (const Rect& area : areas) {
        const Rect inside = Intersect(area, bounds_);
        if (inside.Empty())
            continue;
        const std::span<const Rect> one(&inside, 1);
        // Each buffer keeps its own list, since one that was busy for three frames lacks all three
        // frames' areas, while the damage counts only from the last frame sent.
        for (Slot& slot : slots_)
            Note(slot.stale, slot.whole, one);
        Note(damage_, damageWhole_, one);
    }
}

void BufferPool::ChangedWhole()
{
    for (Slot& slot : slots_) {
        slot.whole = true;
        slot.stale.clear();
    }
    damageWhole_ = true;
    damage_.clear();
}

std::optional<std::size_t> BufferPool::Acquire()
{
    // Free buffers are reused first, so the pool grows only while all are busy.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].busy)
            return i;
    }
    if (slots_.size() >= kMaxBuffers)
        return std::nullopt;
    // A new slot starts whole and not busy; it becomes busy only in Sent.
    slots_.emplace_back();
    slots_.back().stale.reserve(kMaxAreas);
    return slots_.size() - 1;
}

void BufferPool::Sent(std::size_t slot)
{
    Slot& sent = slots_[slot];
    sent.busy = true;
    sent.whole = false;
    // Only this buffer is now up to date: the other slots keep their stale areas.
    sent.stale.clear();
    damage_.clear();
    damageWhole_ = false;
}

void BufferPool::Released(std::size_t slot)
{
    // Reset empties the slots, so a release may name one that is gone.
    if (slot < slots_.size())
        slots_[slot].busy = false;
}

}
