// SPDX-License-Identifier: MIT
#pragma once

// The window messages that may end the saver, read for the run's input rule
// (core/saver/InputRule.h):
//   - WM_MOUSEMOVE: the pointer at the low and high 16 bits of lParam, read as unsigned numbers
//     (client coordinates), moved to the screen by the window's origin on it (0, 0 for the
//     primary monitor's window, whose client coordinates are screen coordinates);
//   - WM_KEYDOWN is a key (the system key, WM_SYSKEYDOWN, is not);
//   - the saver losing activation: WM_ACTIVATE with WA_INACTIVE, WM_ACTIVATEAPP or
//     WM_NCACTIVATE with a zero wParam. (These messages are sent, not posted, and the saver's
//     own activation sends them too; only the loss of it counts.)
// Mouse clicks without movement and every other message are no input that counts.

#include "core/saver/InputRule.h"

#include <windows.h>

namespace fish::win32 {

SaverInput SaverInputOf(UINT message, WPARAM wParam, LPARAM lParam, POINT origin = {0, 0});

// Hands the message to the run's rule; true when it ends the run.
bool AppMessage(InputRule& rule, UINT message, WPARAM wParam, LPARAM lParam, POINT origin = {0, 0});

}
