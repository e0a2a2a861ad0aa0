// SPDX-License-Identifier: MIT
// A test tool: moves the pointer of a wlroots compositor (sway) through a virtual pointer, for the
// system tests of the Wayland saver on a headless compositor that has no pointer of its own.
//
//   fishsaver_wlpointer DX,DY [DX,DY ...]
//
// Each argument is one relative move in logical pixels; the moves are 300 ms apart, so that a
// client sees each one on its own. The device stays while the moves last.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

wl_seat* gSeat = nullptr;
zwlr_virtual_pointer_manager_v1* gManager = nullptr;

void OnGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !gSeat)
        gSeat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        gManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t)
{}

const wl_registry_listener kRegistryListener = {&OnGlobal, &OnGlobalRemove};

std::uint32_t Now()
{
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}

int main(int argc, char** argv)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("fishsaver_wlpointer: no Wayland display\n", stderr);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip(display);
    if (!gManager) {
        std::fputs("fishsaver_wlpointer: the compositor has no virtual pointers\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(gManager, gSeat);
    wl_display_roundtrip(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // clients take the new device
    for (int i = 1; i < argc; ++i) {
        double dx = 0;
        double dy = 0;
        if (std::sscanf(argv[i], "%lf,%lf", &dx, &dy) != 2) {
            std::fprintf(stderr, "fishsaver_wlpointer: not a move: %s\n", argv[i]);
            return 2;
        }
        zwlr_virtual_pointer_v1_motion(pointer, Now(), wl_fixed_from_double(dx),
                                       wl_fixed_from_double(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
