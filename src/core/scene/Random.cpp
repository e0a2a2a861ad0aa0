#include "core/scene/Random.h"

namespace fish {

std::uint32_t RandomState = 0;

std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // The system clock counts from midnight UTC, so the time of day is the remainder of a day.
    const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch()).count();
    constexpr long long msPerDay = 86'400'000;
    const long long ofDay = ((sinceEpoch % msPerDay) + msPerDay) % msPerDay;
    return std::uint32_t(ofDay);
}

void SeedRandom()
{
    RandomState = MillisecondsSinceMidnightUtc(std::chrono::system_clock::now());
}

void SeedRandomWith(std::uint32_t seed)
{
    RandomState = seed;
}

std::uint32_t RandomBelow(std::uint32_t n)
{
    RandomState = RandomState * 134775813u + 1u;
    return std::uint32_t((std::uint64_t(RandomState) * n) >> 32);
}

std::int32_t RandomLane()
{
    return 65 * (std::int32_t(RandomBelow(8)) + 1);
}

}
