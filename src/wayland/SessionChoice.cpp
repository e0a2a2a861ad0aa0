// SPDX-License-Identifier: MIT
#include "wayland/SessionChoice.h"

#include <string_view>

namespace fish::wayland {

// Lets a forced name, matched exactly, win over the display, so "x11" with display "wayland-0"
// gives X11 while "X11" fails; an empty display counts as unset.
Result<Session> ChooseSession(const char* waylandDisplay, const char* forced)
{
    const std::string_view force = forced ? forced : "";
    if (force == "wayland")
        return Session::Wayland;
    if (force == "x11")
        return Session::X11;
    if (!force.empty())
        return Fail("FISHSAVER_SESSION is \"" + std::string(force) +
                    "\"; it may be \"wayland\" or \"x11\"");
    if (waylandDisplay && waylandDisplay[0] != '\0')
        return Session::Wayland;
    return Session::X11;
}

}
