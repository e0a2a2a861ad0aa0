// SPDX-License-Identifier: MIT
#pragma once

// The display guard: a process apart from the saver that holds the mode to come back to and puts
// it back should the saver end without having done so itself (a crash, a kill). Each platform
// starts its own (x11/modes/DisplayGuard.h, win32/modes/DisplayGuard.h); a run's ModeSwitch says
// when.

#include "core/modes/ModeBackend.h"

#include <cstdint>

namespace fish {

class DisplayGuard {
public:
    virtual ~DisplayGuard() = default;

    // Just before a run's first switch to width x height, with the mode in force: starts the guard
    // and gives the mode the run is to come back to. That is `inForce`, unless the platform knows
    // better (on X11, another copy's switch may still be in force: the user's mode is then the
    // one recorded before it). A guard that cannot start says so, and the run goes on without.
    virtual Displaymodetype Hold(const Displaymodetype& inForce, std::int32_t width,
                                 std::int32_t height) = 0;

    // The run has put the mode back itself: the guard ends without acting.
    virtual void Dismiss() = 0;

    // The run's switch back was refused: the guard does what it can now.
    virtual void RestoreNow() = 0;
};

}
