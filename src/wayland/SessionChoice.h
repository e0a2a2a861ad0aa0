// SPDX-License-Identifier: MIT
#pragma once

// Which window system the saver shows on.
//
// In a Wayland session (WAYLAND_DISPLAY set) the saver is a Wayland client, even when an X server
// is reachable too (Xwayland): as an X client it could neither cover the other outputs nor keep
// the keyboard from Wayland windows. FISHSAVER_SESSION=x11 or =wayland forces one (a host that
// wants the X11 saver under Xwayland, a test); an empty value is the same as none.

#include "core/report/Result.h"

namespace fish::wayland {

enum class Session { Wayland, X11 };

// WAYLAND_DISPLAY's and FISHSAVER_SESSION's values, null when unset. Fails on a
// FISHSAVER_SESSION that names neither. (A Wayland display that cannot be reached is the road's
// affair: it falls back to X11.)
Result<Session> ChooseSession(const char* waylandDisplay, const char* forced);

}
