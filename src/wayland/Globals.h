// SPDX-License-Identifier: MIT
#pragma once

// The compositor's globals the saver binds, shared by its outputs.

#include <cstdint>

struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;

namespace fish::wayland {

struct Globals {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    std::uint32_t compositorVersion = 0;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr; // null: full-screen toplevels instead
    xdg_wm_base* wmBase = nullptr;
    wp_viewporter* viewporter = nullptr; // null: whole buffer scales only
    // The scene as a moving backdrop (a desktop's or a lock screen's) rather than a saver: on
    // the background layer, taking no input, never ended by it.
    bool backdrop = false;
};

}
