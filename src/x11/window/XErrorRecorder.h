// SPDX-License-Identifier: MIT
#pragma once

// Keeps X errors on our own connections from ending the process.
//
// Xlib reports an error (a window that vanished, say) to one process-wide handler, whose default
// prints it and exits. The recorder's handler notes the first error of each registered display
// instead, to be taken by the code that sent the request; errors of other displays go on to the
// handler that was there before.

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace fish::x11 {

struct RecordedError {
    int code = 0;               // BadWindow, BadDrawable, ...
    unsigned long resource = 0; // the id the failed request named
    int request = 0;            // the request's major opcode
    std::string text;           // Xlib's description of the error
};

// Starts recording the errors of this display (installs the handler when not installed).
void RecordErrorsOf(Display* display);
// Stops recording them; call before closing the display.
void ForgetErrorsOf(Display* display);
// The first error recorded for the display since the last call, if any.
std::optional<RecordedError> TakeRecordedError(Display* display);

}
