// SPDX-License-Identifier: MIT
#pragma once

// Keeping the libraries we use from starting a session bus of their own.
//
// When no session bus is running, libdbus answers a request for one by starting one ("X11
// autolaunch": dbus-launch and a dbus-daemon tied to the display), and the daemon outlives the
// program. SDL's audio start asks for the session bus (for realtime audio priority), and so does
// Qt's accessibility bridge: on a display without a desktop session every start left a daemon
// behind and waited for it, seconds at a time. Nothing of ours needs a bus that is not there, so
// before any library asks, the bus address is pointed at the place a session bus would be, where
// there is none: the request fails at once and starts nothing.

#include <optional>
#include <string>

namespace fish {

// The session bus address that says "there is none", or no value when a bus may be there:
// DBUS_SESSION_BUS_ADDRESS is set, or the runtime folder holds the bus socket.
// address and runtimeDir are the environment's values (null when unset).
std::optional<std::string> AbsentSessionBusAddress(const char* address, const char* runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS to that address when there is no session bus. Call it first in
// main, while the process has one thread.
void KeepOffAbsentSessionBus();

}
