// SPDX-License-Identifier: MIT
#include "core/hosts/HostTarget.h"

#include <cstdint>
#include <limits>

namespace fish {

namespace {

// X11 window ids are 32-bit values on the wire.
bool FitsWindowId(std::uint64_t id)
{
    // Compared at 64 bits, before the casts to unsigned long: where that type has 32 bits,
    // 0x100000000 would otherwise become window 0.
    return id <= std::numeric_limits<std::uint32_t>::max();
}

}

Result<HostWindowChoice> ChooseHostWindow(const LaunchRequest& request,
                                          const char* xscreensaverWindow, unsigned long rootWindow)
{
    HostWindowChoice choice;
    switch (request.hostTarget) {
    case HostTarget::OwnWindow:
        choice.ownWindow = true;
        return choice;
    case HostTarget::WindowId:
        if (!request.windowId || !FitsWindowId(*request.windowId))
            return Fail("--window-id needs an X11 window id");
        choice.window = static_cast<unsigned long>(*request.windowId);
        return choice;
    // Root alone goes on past the switch, so the environment variable has no say over the other
    // two targets.
    case HostTarget::Root:
        break;
    }
    // A variable set to nothing counts as not set. One with unreadable text fails below instead of
    // falling back to the root window.
    if (!xscreensaverWindow || xscreensaverWindow[0] == '\0') {
        choice.window = rootWindow;
        return choice;
    }
    const auto id = ParseWindowId(xscreensaverWindow);
    if (!id || !FitsWindowId(*id))
        return Fail(std::string("XSCREENSAVER_WINDOW is not a window id: \"") + xscreensaverWindow +
                    "\"");
    choice.window = static_cast<unsigned long>(*id);
    return choice;
}

}
