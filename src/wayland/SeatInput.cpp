// SPDX-License-Identifier: MIT
#include "wayland/SeatInput.h"

#include <wayland-client.h>

#include <cmath>
#include <utility>

#include <unistd.h>

namespace fish::wayland {

namespace {

// Turns the events of one Wayland seat into SaverInput values for the take_ callback. The
// capabilities event drives it: a device that appears is created and given its listener table,
// with the SeatInput as user data, and one that goes is let go. Pointer enter and leave keep
// pointerSurface_, which motion needs because its event names no surface. Key presses and touches
// go out without a position.
void Ignore()
{}

// libwayland keeps a pointer to a listener table, not a copy, so this one and those below have to
// live as long as the proxies that use them.
const wl_seat_listener kSeatListener = {
    .capabilities = &SeatInput::OnCapabilities,
    .name = &SeatInput::OnName,
};

// libwayland aborts when an event arrives whose slot is null, so events of no interest still need
// an empty handler; only those newer than the bound version may stay null.
const wl_pointer_listener kPointerListener = {
    .enter = &SeatInput::OnPointerEnter,
    .leave = &SeatInput::OnPointerLeave,
    .motion = &SeatInput::OnPointerMotion,
    // A click without a move leaves the saver running.
    .button = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) { Ignore(); },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) { Ignore(); },
    .frame = [](void*, wl_pointer*) { Ignore(); },
    .axis_source = [](void*, wl_pointer*, std::uint32_t) { Ignore(); },
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) { Ignore(); },
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) { Ignore(); },
    .axis_value120 = nullptr, // version 8; the seat is bound at version 5
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap = &SeatInput::OnKeymap,
    // Keys already held when the keyboard comes to us started the saver: they do not count.
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { Ignore(); },
    .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) { Ignore(); },
    .key = &SeatInput::OnKey,
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) { Ignore(); },
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) { Ignore(); },
};

const wl_touch_listener kTouchListener = {
    .down = &SeatInput::OnTouchDown,
    .up = [](void*, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t) { Ignore(); },
    .motion = [](void*, wl_touch*, std::uint32_t, std::int32_t, wl_fixed_t,
                 wl_fixed_t) { Ignore(); },
    .frame = [](void*, wl_touch*) { Ignore(); },
    .cancel = [](void*, wl_touch*) { Ignore(); },
    .shape = nullptr, // version 6
    .orientation = nullptr,
};

// Gives a device up in the way its version allows: release is a request that also tells the
// compositor, while destroy only drops the proxy on our side. A version 5 pointer, whose release
// came with version 3, is released; a version 2 one is destroyed. A null device is left alone.
template <typename Device>
void Let(Device*& device, void (*release)(Device*), void (*destroy)(Device*),
         std::uint32_t releaseSince)
{
    if (!device)
        return;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device)) >= releaseSince)
        release(device);
    else
        destroy(device);
    // Null marks the device as absent, so OnCapabilities can create it again if it comes back.
    device = nullptr;
}

}

SeatInput::SeatInput(wl_seat* seat, std::uint32_t name, Take take)
    : seat_(seat)
    , name_(name)
    , take_(std::move(take))
{
    // The listener holds this object's address, so the SeatInput must stay where it is while the
    // seat lives.
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

SeatInput::~SeatInput()
{
    // The devices go before the seat they came from; Let passes over those the seat never had.
    Let(keyboard_, wl_keyboard_release, wl_keyboard_destroy, WL_KEYBOARD_RELEASE_SINCE_VERSION);
    Let(pointer_, wl_pointer_release, wl_pointer_destroy, WL_POINTER_RELEASE_SINCE_VERSION);
    Let(touch_, wl_touch_release, wl_touch_destroy, WL_TOUCH_RELEASE_SINCE_VERSION);
    if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat_);
    else
        wl_seat_destroy(seat_);
}

// The mask is the whole present set, not a change, so each bit is compared with the device already
// held. With pointer 1 and keyboard 2, a mask of 3 followed by 2 keeps the keyboard and lets the
// pointer go.
void SeatInput::OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities)
{
    auto* self = static_cast<SeatInput*>(data);
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool touch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
    if (keyboard && !self->keyboard_) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &kKeyboardListener, self);
    } else if (!keyboard) {
        Let(self->keyboard_, wl_keyboard_release, wl_keyboard_destroy,
            WL_KEYBOARD_RELEASE_SINCE_VERSION);
    }
    if (pointer && !self->pointer_) {
        self->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer_, &kPointerListener, self);
    } else if (!pointer) {
        Let(self->pointer_, wl_pointer_release, wl_pointer_destroy,
            WL_POINTER_RELEASE_SINCE_VERSION);
        // With the pointer gone no leave event will clear this, so it is cleared here.
        self->pointerSurface_ = 0;
    }
    if (touch && !self->touch_) {
        self->touch_ = wl_seat_get_touch(seat);
        wl_touch_add_listener(self->touch_, &kTouchListener, self);
    } else if (!touch) {
        Let(self->touch_, wl_touch_release, wl_touch_destroy, WL_TOUCH_RELEASE_SINCE_VERSION);
    }
}

SaverInput SeatInput::PointerAt(InputKind kind, std::uint32_t surface, std::int32_t fixedX,
                                std::int32_t fixedY)
{
    // Fixed-point 2688 is 2688 / 256 = 10.5 and becomes 11: lround takes halves away from zero.
    return {kind,
            {std::lround(wl_fixed_to_double(fixedX)), std::lround(wl_fixed_to_double(fixedY))},
            surface};
}

void SeatInput::OnPointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                               wl_surface* surface, std::int32_t x, std::int32_t y)
{
    auto* self = static_cast<SeatInput*>(data);
    // The cursor is undefined after each enter, and the request needs that enter's serial, so it
    // is hidden anew every time.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0); // no pointer over the scene
    // A surface gone meanwhile arrives as null.
    self->pointerSurface_ = surface ? wl_proxy_get_id(reinterpret_cast<wl_proxy*>(surface)) : 0;
    if (self->pointerSurface_ != 0)
        self->take_(PointerAt(InputKind::PointerEnter, self->pointerSurface_, x, y));
}

void SeatInput::OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*)
{
    static_cast<SeatInput*>(data)->pointerSurface_ = 0;
}

void SeatInput::OnPointerMotion(void* data, wl_pointer*, std::uint32_t, std::int32_t x,
                                std::int32_t y)
{
    auto* self = static_cast<SeatInput*>(data);
    // After a leave, or an enter whose surface was already gone, there is no surface to report the
    // move for.
    if (self->pointerSurface_ != 0)
        self->take_(PointerAt(InputKind::PointerMove, self->pointerSurface_, x, y));
}

void SeatInput::OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t state)
{
    // Only presses count; otherwise letting go of a key held since the start would be handed on as
    // input.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        static_cast<SeatInput*>(data)->take_({InputKind::KeyPress, {}});
}

void SeatInput::OnKeymap(void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t)
{
    // The descriptor is ours once received; left open, one would leak with each keymap event.
    close(fd); // any key ends the saver: which one it is does not matter
}

void SeatInput::OnTouchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*,
                            std::int32_t, std::int32_t, std::int32_t)
{
    static_cast<SeatInput*>(data)->take_({InputKind::Touch, {}});
}

}
