// SPDX-License-Identifier: MIT
#pragma once

// Which of an output's shared-memory buffers takes the next frame, and what it must be brought
// up to date in.
//
// A buffer that was sent to the compositor is its own until the compositor releases it; writing
// into it before would tear the picture, and waiting for it would stall the frame loop. So the
// pool tracks each buffer's release and hands out only released ones, asking for one more buffer
// (up to kMaxBuffers) when none is free. With every buffer busy, Acquire gives nothing and the
// frame waits in the scene's own picture until a release: the fish never wait for it.
//
// Buffers are not redrawn whole each frame. Every frame's changed areas are noted against each
// buffer that does not hold them yet; a buffer taken again gets just those areas copied in (a
// new buffer, or one that missed too many, is copied whole). The areas changed since the last
// frame sent are the damage the compositor is told of.
//
// The pool keeps no Wayland objects: slot i is the caller's buffer i. Nothing is allocated per
// frame: each list has room for kMaxAreas from the start.

#include "core/picture/Rect.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace fish::wayland {

class BufferPool {
public:
    static constexpr std::size_t kMaxBuffers = 4;
    // More areas than this on one list and it is taken as the whole picture.
    static constexpr std::size_t kMaxAreas = 256;

    // The picture the buffers hold (the window's pixels); every buffer goes, none is made yet.
    void Reset(std::int32_t width, std::int32_t height);

    // The frame changed these areas (window pixels).
    void Changed(std::span<const Rect> areas);
    // The whole picture changed.
    void ChangedWhole();

    // A released buffer for the next frame: its slot, which is Count() when the caller is to make
    // one more buffer. Nothing when every buffer is busy and no more may be made.
    std::optional<std::size_t> Acquire();

    // The caller could not make the buffer Acquire asked for (the last slot): it is left out.
    void Unmade() { slots_.pop_back(); }

    // What slot must have copied in before it is sent: the whole picture, or the areas.
    bool NeedsWhole(std::size_t slot) const { return slots_[slot].whole; }
    std::span<const Rect> Stale(std::size_t slot) const { return slots_[slot].stale; }

    // What changed since the last frame sent: the damage to tell the compositor of.
    bool DamageWhole() const { return damageWhole_; }
    std::span<const Rect> Damage() const { return damage_; }
    bool HasDamage() const { return damageWhole_ || !damage_.empty(); }

    // The buffer in slot goes to the compositor with the frame; it is busy until Released.
    void Sent(std::size_t slot);
    void Released(std::size_t slot);

    std::size_t Count() const { return slots_.size(); }
    bool Busy(std::size_t slot) const { return slots_[slot].busy; }

private:
    struct Slot {
        bool busy = false;
        bool whole = true;
        std::vector<Rect> stale;
    };
    static void Note(std::vector<Rect>& list, bool& whole, std::span<const Rect> areas);

    std::vector<Slot> slots_;
    std::vector<Rect> damage_;
    bool damageWhole_ = true;
    Rect bounds_{};
};

}
