// SPDX-License-Identifier: MIT
#pragma once

// Switching the display to the saver's size and back.
//
// While the saver runs the display shows 800 x 600 at the highest refresh rate offered for that
// size, in the colour depth it already had; afterwards it goes back to the mode in force before.
// The caller's SavedMode remembers that mode: SetDisplayMode fills it at every call, just before
// it switches. (A run keeps it in its ModeSwitch, never in a global: two runs never share it.)

#include "core/modes/ModeBackend.h"

#include <cstdint>
#include <optional>

namespace fish {

// The highest refresh rate among the display's modes of exactly Width x Height, at any colour
// depth, compared as unsigned numbers; none when the display offers no mode of that size. A mode
// that reports a rate of 0 counts like any other.
std::optional<std::uint32_t> HighestRefreshRate(ModeBackend& display, std::int32_t Width,
                                                std::int32_t Height);

// Records the mode in force in SavedMode, then asks the display for Width x Height at Frequency,
// changing nothing else (the colour depth stays). True when the display reports the switch done.
// The sizes are values, so SavedMode's own fields may be passed: the switch goes to the values
// passed in, and SavedMode then holds the mode that was in force just before.
bool SetDisplayMode(ModeBackend& display, std::int32_t Width, std::int32_t Height,
                    std::int32_t Frequency, Displaymodetype& SavedMode);

}
