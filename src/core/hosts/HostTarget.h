// SPDX-License-Identifier: MIT
#pragma once

// Which window the scene goes into when a screen-saver host (xscreensaver) runs the program.
//
//   --root            the window named by $XSCREENSAVER_WINDOW (hexadecimal 0x... or decimal),
//                     which the host sets for its full-screen window and its preview pane; the
//                     root window when the variable is not set
//   --window-id ID    the window ID
//   --window          a window of the program's own
//
// The last of these on the command line counts (the host's settings dialog passes both --root
// and --window-id for its preview pane, and sets the variable too).

#include "core/commandline/CommandLine.h"
#include "core/report/Result.h"

namespace fish {

struct HostWindowChoice {
    bool ownWindow = false;
    unsigned long window = 0; // the X11 window id, when not our own
};

// The choice for the request, given the variable's value (null when not set) and the root
// window's id. Fails when an id cannot be an X11 window id.
Result<HostWindowChoice> ChooseHostWindow(const LaunchRequest& request,
                                          const char* xscreensaverWindow, unsigned long rootWindow);

}
