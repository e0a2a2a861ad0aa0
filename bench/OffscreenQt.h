// SPDX-License-Identifier: MIT
#pragma once

namespace fish {

// The ticker and the --fps box need Qt's fonts: one application for the whole benchmark run,
// without any display. It is never destroyed: Qt's own clean-up must not run among the exit
// handlers.
void EnsureOffscreenQt();

}
