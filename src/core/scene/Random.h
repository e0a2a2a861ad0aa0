#pragma once

// The scene's one pseudo-random generator: a linear congruential generator whose state is a
// single unsigned 32-bit number, so that a given state always gives the same lanes, submarine
// heights, bubble columns and random background. Only the saver seeds it from the clock; every
// other user starts from state 0 (or from a seed it sets).

#include <chrono>
#include <cstdint>

namespace fish {

// The generator's state. 0 when the program starts.
extern std::uint32_t RandomState;

// Milliseconds since midnight UTC of the given time, 0 .. 86,399,999.
std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point when);

// Seeds the generator with the milliseconds since midnight UTC of the clock.
void SeedRandom();

// Seeds the generator with a chosen value (the headless render's --seed, tests).
void SeedRandomWith(std::uint32_t seed);

// One step: RandomState := RandomState * 134775813 + 1 (mod 2^32); the result is the upper 32 bits
// of the 64-bit product RandomState * n, so it lies in 0 .. n - 1 (0 for n = 0).
std::uint32_t RandomBelow(std::uint32_t n);

// A fish lane: 65 x (RandomBelow(8) + 1), one of 65, 130, ..., 520.
std::int32_t RandomLane();

}
