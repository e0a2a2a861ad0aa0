// SPDX-License-Identifier: MIT
#pragma once

// Internal to src/x11 (includes Xlib): the user's own display mode, recorded on the root window
// while a saver has the display switched.
//
// A saver returns the display to the mode that was in force when it switched. A copy that starts
// while an earlier copy's switch is still in force (that copy just ended, or was killed and its
// guard has not restored yet) would find the saver's own 800 x 600 there and later "restore"
// that. So the first switcher records the user's mode on the root window, where every copy and
// every guard on that display can see it; a later switcher that finds the display in the saver's
// size takes the recorded mode as the one to return to; and only whoever restores the display
// removes the record. Reading and writing happen under a server grab, so two copies never both
// record.

#include "x11/modes/CrtcSnapshot.h"

#include <X11/Xlib.h>

#include <optional>

namespace fish::x11::randr {

// The root window property that holds the record: six CARDINALs, as CrtcSnapshot lists them.
inline constexpr const char* kUserModeProperty = "_FISHSAVER_USER_MODE";

std::optional<CrtcSnapshot> ReadUserMode(Display* display);

// The mode to return to for a switch to saverWidth x saverHeight, given the primary CRTC `now`:
// the recorded mode when there is a record for this CRTC and `now` shows the saver's size (a
// switch of another copy still in force); else `now`, which is then recorded.
CrtcSnapshot ClaimUserMode(Display* display, const CrtcSnapshot& now, int saverWidth,
                           int saverHeight);

// After a restore to `restored`: removes the record when it holds that mode.
void ClearUserMode(Display* display, const CrtcSnapshot& restored);

}
