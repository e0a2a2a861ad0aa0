// SPDX-License-Identifier: MIT
#pragma once

// The saver road ("/s" or no switch): the native Wayland saver in a Wayland session, the X11
// saver otherwise (see wayland/SessionChoice.h for the rule and FISHSAVER_SESSION).

namespace fish {

int RunSaverRoad(int& argc, char** argv);

}
