// SPDX-License-Identifier: MIT
#pragma once

// The launcher's part of a host module's start: the scene's first picture in the host's window
// before the program proper is even loaded (see core/commandline/Handoff.h).

#include "core/commandline/CommandLine.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace fish {

struct ShownSketch {
    std::uint64_t window = 0; // drawn into
    std::uint32_t seed = 0;   // the scene's generator started from it
    // The connection the picture went out on, with its requests sent. It is meant to be left
    // open to the exec, which closes it: closing it here would wait until the server has taken
    // the whole picture (at 4K tens of milliseconds), and the server takes every request sent
    // before the connection ends all the same.
    std::unique_ptr<x11::WindowConnection> display;
    std::unique_ptr<x11::WindowPainter> painter;
};

// Sketches the scene the request asks for (the user's settings, the command line's changes to
// them, its seed or one from the clock) into the host's window. Nothing when it cannot or need
// not, and then quietly, since the program proper shows the picture and says what is wrong: no X
// display, the module's own window, a picture of the user's (only the program proper reads
// pictures), a settings file that does not read, a window that is gone.
std::optional<ShownSketch> ShowSketchForHost(const LaunchRequest& request);

}
