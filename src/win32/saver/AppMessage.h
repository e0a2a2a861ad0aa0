// SPDX-License-Identifier: MIT
#pragma once

// The input that ends the saver, judged one window message at a time:
//   - WM_MOUSEMOVE whose position (the low and high 16 bits of lParam, read as unsigned numbers:
//     client coordinates, which are screen coordinates for the full-screen window) lies more
//     than 5 pixels from StartPos along either axis; a pointer within 5 pixels on both axes
//     does not end it;
//   - WM_KEYDOWN (the system key, WM_SYSKEYDOWN, does not count);
//   - the saver losing activation: WM_ACTIVATE with WA_INACTIVE, WM_ACTIVATEAPP or
//     WM_NCACTIVATE with a zero wParam. (These messages are sent, not posted, and the saver's
//     own activation sends them too; only the loss of it ends the saver.)
// Mouse clicks without movement and every other message do not end it.

#include <windows.h>

namespace fish::win32 {

bool AppMessage(UINT message, WPARAM wParam, LPARAM lParam, POINT StartPos);

}
