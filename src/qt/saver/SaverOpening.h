// SPDX-License-Identifier: MIT
#pragma once

// The saver's start before its window, none of which needs Qt, so that the screen shows the
// scene while Qt is still starting: the run's settings read and its start made on the display
// (core/saver/SaverRun.h: the mode switched, the primary's scene prepared quickly, its art made
// with the first frame), and the scene's sketch shown over the primary monitor. The saver window
// (TFishSaver) goes on with the run from there.

#include "core/saver/SaverRun.h"
#include "qt/saver/SaverSurfaces.h"

#include <memory>

namespace fish {

struct SaverOpening {
    std::unique_ptr<SaverRun> Run;
    // The scene's sketch on the screen, until the saver's window shows over it. (It goes before
    // the run, so before the mode comes back.)
    std::unique_ptr<FirstPicture> Sketch;
};

}
