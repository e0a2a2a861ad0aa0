// SPDX-License-Identifier: MIT
#pragma once

// What the Wayland saver asks of the road that runs it: a message strip for each output, and the
// one sound.
//
// The saver knows surfaces, buffers and input, and the core's run (core/saver/SaverRun.h) knows
// the settings and the scenes; the ticker's font and the sound device are the road's. So the road
// hands the saver its RoadParts.

#include "wayland/TickerStrip.h"

#include <memory>

namespace fish::wayland {

class RoadParts {
public:
    virtual ~RoadParts() = default;
    // A strip for one more output.
    virtual std::unique_ptr<TickerStrip> MakeStrip() = 0;
    // Starts the named wave for the whole run, cutting off one that still plays; null stops it.
    virtual void StartSound(const char* name) = 0;
};

}
