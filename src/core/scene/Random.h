// SPDX-License-Identifier: MIT
#pragma once

// The scene's pseudo-random generator: a linear congruential generator whose state is a single
// unsigned 32-bit number, so that a given state always gives the same lanes, submarine heights,
// bubble columns and random background. Each user owns its own: the scene of a run one, the
// settings dialog another. Only the saver seeds it from the clock; every other user starts from
// state 0 (or from a seed it sets).

#include <chrono>
#include <cstdint>

namespace fish {

// Milliseconds since midnight UTC of the given time, 0 .. 86,399,999.
std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point when);

class RandomGenerator {
public:
    // The generator's state: 0 until it is seeded.
    std::uint32_t RandomState() const { return state_; }

    // Seeds the generator with the milliseconds since midnight UTC of the clock.
    void SeedRandom();

    // Seeds the generator with a chosen value (the headless render's --seed, tests).
    void SeedRandomWith(std::uint32_t seed) { state_ = seed; }

    // One step: RandomState := RandomState * 134775813 + 1 (mod 2^32); the result is the upper
    // 32 bits of the 64-bit product RandomState * n, so it lies in 0 .. n - 1 (0 for n = 0).
    std::uint32_t RandomBelow(std::uint32_t n)
    {
        state_ = state_ * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(state_) * n) >> 32);
    }

    // A fish lane: 65 x (RandomBelow(8) + 1), one of 65, 130, ..., 520.
    std::int32_t RandomLane() { return 65 * (std::int32_t(RandomBelow(8)) + 1); }

private:
    std::uint32_t state_ = 0;
};

}
