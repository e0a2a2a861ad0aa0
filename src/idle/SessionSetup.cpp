// SPDX-License-Identifier: MIT
#include "idle/SessionSetup.h"

#include "idle/X11IdleSource.h"

#include <cstdlib>

namespace fish::idle {

std::vector<Waitable*> SessionSetup::Waitables() const
{
    return {source.get()};
}

std::vector<Inhibitor*> SessionSetup::Inhibitors() const
{
    return {};
}

Result<SessionSetup> SetUpSession(IdleWatch& watch)
{
    SessionSetup setup;
    std::string why;
    if (const char* display = std::getenv("DISPLAY"); display && display[0] != '\0') {
        auto x11 = X11IdleSource::Open(watch);
        if (x11) {
            setup.source = std::move(*x11);
            return setup;
        }
        why = x11.Error();
    } else {
        why = "neither WAYLAND_DISPLAY nor DISPLAY is set";
    }
    return Fail("cannot tell when the session is idle: " + why);
}

}
