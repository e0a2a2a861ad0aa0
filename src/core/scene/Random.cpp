// SPDX-License-Identifier: MIT
#include "core/scene/Random.h"

namespace fish {

std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // The system clock counts from midnight UTC, so the time of day is the remainder of a day.
    const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch()).count();
    constexpr long long msPerDay = 86'400'000;
    const long long ofDay = ((sinceEpoch % msPerDay) + msPerDay) % msPerDay;
    return std::uint32_t(ofDay);
}

void RandomGenerator::SeedRandom()
{
    state_ = MillisecondsSinceMidnightUtc(std::chrono::system_clock::now());
}

}
