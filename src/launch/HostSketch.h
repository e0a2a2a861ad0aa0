// SPDX-License-Identifier: MIT
#pragma once

// The launcher's part of a host module's start: the scene's first picture in the host's window
// before the program proper is even loaded (see core/commandline/Handoff.h).

#include "core/commandline/CommandLine.h"

#include <cstdint>
#include <optional>

namespace fish {

struct ShownSketch {
    std::uint64_t window = 0; // drawn into
    std::uint32_t seed = 0;   // the scene's generator started from it
};

// Sketches the scene the request asks for (the user's settings, the command line's changes to
// them, its seed or one from the clock) into the host's window. Nothing when it cannot or need
// not, and then quietly, since the program proper shows the picture and says what is wrong: no X
// display, the module's own window, a picture of the user's (only the program proper reads
// pictures), a settings file that does not read, a window that is gone.
std::optional<ShownSketch> ShowSketchForHost(const LaunchRequest& request);

}
