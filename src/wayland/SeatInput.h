// SPDX-License-Identifier: MIT
#pragma once

// The input that ends the saver, from one seat: a key pressed, a pointer moved more than
// kPointerSlack pixels (along either axis) from where it first came onto one of our surfaces or
// onto another output's surface, a touch. A button pressed without moving does not end it, as on
// the other platforms. Keys already held when the keyboard comes to us (the one that started
// the saver) do not count. The pointer is hidden over our surfaces. A keyboard, pointer or touch
// screen that appears while the saver runs (the seat's capabilities change) is taken at once.

#include "core/saver/InputRule.h"

#include <cstdint>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct wl_touch;

namespace fish::wayland {

class SeatInput {
public:
    // Takes the bound seat; sets `ended` on input that ends the saver.
    SeatInput(wl_seat* seat, std::uint32_t name, bool& ended);
    ~SeatInput();
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    std::uint32_t GlobalName() const { return name_; }

    // The listeners' callbacks.
    static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void OnName(void*, wl_seat*, const char*) {}
    static void OnPointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                               wl_surface* surface, std::int32_t x, std::int32_t y);
    static void OnPointerMotion(void* data, wl_pointer*, std::uint32_t, std::int32_t x,
                                std::int32_t y);
    static void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t state);
    static void OnKeymap(void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t);
    static void OnTouchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*,
                            std::int32_t, std::int32_t, std::int32_t);

private:
    void Moved(wl_surface* surface, double x, double y);

    wl_seat* seat_;
    std::uint32_t name_;
    bool& ended_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_touch* touch_ = nullptr;
    wl_surface* pointerSurface_ = nullptr; // where the pointer is now
    // Where the pointer first came onto our surfaces.
    wl_surface* startSurface_ = nullptr;
    double startX_ = 0;
    double startY_ = 0;
};

}
