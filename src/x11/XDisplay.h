#pragma once

// Small shared pieces for the X11 code. Xlib's headers stay inside src/x11 sources: their macros
// (None, Bool, Status, ...) clash with Qt's names.

namespace fish::x11 {

// True when an X display can be opened with the current DISPLAY.
bool CanOpenDisplay();

}
