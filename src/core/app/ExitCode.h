// SPDX-License-Identifier: MIT
#pragma once

// How each road's end becomes the process's exit code: here once, for every platform, so that
// the same end gives the same code on X11, on Wayland and on Windows.
//
//   0  the road did what it was asked, or ended as its host wanted (the preview's window hidden,
//      the saver ended by input, a stop signal or its window closed);
//   1  it could not do its work, and a message has said why (nothing painted because the window
//      does not exist, a frame that failed, a window system that went away);
//   2  the command line asked for something this program cannot do.

#include "core/preview/PreviewRun.h"
#include "core/saver/SaverRun.h"

namespace fish {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int ExitCodeOf(PreviewEnd end);
int ExitCodeOf(SaverEnd end);

}
