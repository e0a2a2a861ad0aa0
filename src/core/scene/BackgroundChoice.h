// SPDX-License-Identifier: MIT
#pragma once

// Which built-in background a run shows, from the "Background" setting: only its low 8 bits
// count (256 is picture 1 again, -1 is 255); 0, 1 and 2 are pictures 1, 2 and 3, any other value
// one of them at random, which takes one step of the run's generator.

#include "core/scene/Random.h"

#include <cstdint>

namespace fish {

inline std::uint8_t ChooseBackground(std::int32_t setting, RandomGenerator& random)
{
    const auto choice = std::uint8_t(std::uint32_t(setting) & 0xFF);
    return choice <= 2 ? std::uint8_t(choice + 1) : std::uint8_t(1 + random.RandomBelow(3));
}

}
