// SPDX-License-Identifier: MIT
#pragma once

// One seat's input, for the run's input rule (core/saver/InputRule.h): its keys, its pointer's
// enters and moves over our surfaces (in each surface's own pixels, which surface it is told
// apart), its touches, each as SaverInput. What ends the saver is the rule's to say, not the
// seat's. Keys already held when the keyboard comes to us (the one that started the saver) are
// not handed on. The pointer is hidden over our surfaces. A keyboard, pointer or touch screen
// that appears while the saver runs (the seat's capabilities change) is taken at once.

#include "core/saver/InputRule.h"

#include <cstdint>
#include <functional>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct wl_touch;

namespace fish::wayland {

class SeatInput {
public:
    using Take = std::function<void(const SaverInput&)>;

    // Takes the bound seat; hands every input that may end the saver to `take`.
    SeatInput(wl_seat* seat, std::uint32_t name, Take take);
    ~SeatInput();
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    std::uint32_t GlobalName() const { return name_; }

    // The pointer on a surface (its protocol id, never 0) at a position the compositor gives in
    // 24.8 fixed point: the surface's pixels, rounded to whole ones.
    static SaverInput PointerAt(InputKind kind, std::uint32_t surface, std::int32_t fixedX,
                                std::int32_t fixedY);

    // The listeners' callbacks.
    static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void OnName(void*, wl_seat*, const char*) {}
    static void OnPointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                               wl_surface* surface, std::int32_t x, std::int32_t y);
    static void OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface);
    static void OnPointerMotion(void* data, wl_pointer*, std::uint32_t, std::int32_t x,
                                std::int32_t y);
    static void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t state);
    static void OnKeymap(void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t);
    static void OnTouchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*,
                            std::int32_t, std::int32_t, std::int32_t);

private:
    wl_seat* seat_;
    std::uint32_t name_;
    Take take_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_touch* touch_ = nullptr;
    std::uint32_t pointerSurface_ = 0; // the surface the pointer is on now; 0: none of ours
};

}
