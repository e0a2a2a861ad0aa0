/*
 * Settles which window the host module draws into: one of its own, the one given by id, or the
 * root window, which a window named in xscreensaverWindow replaces. When no choice can be made,
 * the result is empty and error, which must not be null, holds the message.
 */
#include "shell/module/HostTarget.h"

#include <cstdint>
#include <limits>

namespace fish {

namespace {

// X11 window ids are 32-bit values on the wire.
bool FitsWindowId(std::uint64_t id)
{
    // Checked on the 64-bit value before it is narrowed: 4294967295 passes, 4294967296 is refused.
    return id <= std::numeric_limits<std::uint32_t>::max();
}

}

std::optional<HostWindowChoice> ChooseHostWindow(const LaunchRequest& request,
                                                 const char* xscreensaverWindow,
                                                 unsigned long rootWindow, std::string* error)
{
    HostWindowChoice choice;
    switch (request.hostTarget) {
    case HostTarget::OwnWindow:
        choice.ownWindow = true;
        return choice;
    case HostTarget::WindowId:
        if (!request.windowId || !FitsWindowId(*request.windowId)) {
            *error = "--window-id needs an X11 window id";
            return std::nullopt;
        }
        choice.window = static_cast<unsigned long>(*request.windowId);
        return choice;
    case HostTarget::Root:
        break;
    }
    // An unset and an empty variable both mean the root window; other text must parse, or the run
    // is refused.
    if (!xscreensaverWindow || xscreensaverWindow[0] == '\0') {
        choice.window = rootWindow;
        return choice;
    }
    const auto id = ParseWindowId(xscreensaverWindow);
    if (!id || !FitsWindowId(*id)) {
        *error = std::string("XSCREENSAVER_WINDOW is not a window id: \"") + xscreensaverWindow + "\"";
        return std::nullopt;
    }
    choice.window = static_cast<unsigned long>(*id);
    return choice;
}

}
