// SPDX-License-Identifier: MIT
#include "core/scene/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace fish {
namespace {

// Pins the random generator to exact numbers, so that a seeded scene can be replayed. The tests
// set a state with SeedRandomWith, draw through RandomBelow or RandomLane and compare results and
// state with fixed values. A draw first advances the state and then scales the new state to the
// range, so the order and number of draws matter as much as the seed. Draws collects such a run
// and leaves the generator advanced by count steps.
std::vector<std::uint32_t> Draws(RandomGenerator& random, std::uint32_t n, int count)
{
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.RandomBelow(n));
    return out;
}

TEST(RandomTest, KnownSequencesFromStateZero)
{
    RandomGenerator random; // a new generator is at state 0
    EXPECT_EQ(random.RandomState(), 0u);
    // The states run 1, 134775814, 3698175007 and so on. Times 8, the upper 32 bits give 0, 0 and
    // 6.
    EXPECT_EQ(Draws(random, 8, 6), (std::vector<std::uint32_t>{0, 0, 6, 1, 2, 5}));
    random.SeedRandomWith(0);
    // The same states as above with a wider range: 134775814 * 650 divided by 2^32 is 20.4, hence
    // 20.
    EXPECT_EQ(Draws(random, 650, 4), (std::vector<std::uint32_t>{0, 20, 559, 131}));
}

TEST(RandomTest, GeneratorsDoNotShareTheirState)
{
    RandomGenerator one;
    RandomGenerator other;
    one.SeedRandomWith(12345);
    Draws(one, 8, 3);
    // Seeding and drawing from the first generator must leave the second at state 0, with its
    // sequence still to come from the start.
    EXPECT_EQ(other.RandomState(), 0u);
    EXPECT_EQ(Draws(other, 8, 6), (std::vector<std::uint32_t>{0, 0, 6, 1, 2, 5}));
}

TEST(RandomTest, OneStepOfTheCongruence)
{
    // The state advances by x * 134775813 + 1 modulo 2^32, whatever N is; the result is the upper
    // half of state * N.
    struct Case {
        std::uint32_t state;
        std::uint32_t n;
        std::uint32_t nextState;
        std::uint32_t result;
    };
    // In the last row N is 2^32 - 1, so the upper half of the product is the new state less one.
    const Case cases[] = {
        {0, 8, 1, 0},
        {1, 0, 134775814u, 0},                 // N = 0 gives 0 and still advances
        {0xFFFFFFFFu, 1000, 0xF7F77BFCu, 968}, // wraps modulo 2^32
        {49'530'250u, 0xFFFFFFFFu, 0x3CEE03B3u, 0x3CEE03B2u},
    };
    for (const Case& c : cases) {
        RandomGenerator random;
        random.SeedRandomWith(c.state);
        EXPECT_EQ(random.RandomBelow(c.n), c.result) << "state " << c.state << " n " << c.n;
        EXPECT_EQ(random.RandomState(), c.nextState) << "state " << c.state;
    }
}

// A lane is 65 * (RandomBelow(8) + 1): a draw of 0 gives 65, 6 gives 455 and the highest, 7, gives
// 520.
TEST(RandomTest, LanesAreMultiplesOf65AndNeverZero)
{
    RandomGenerator random;
    // From state 0 the first lane draws are RandomBelow(8) = 0, 0, 6, 1, 2, 5.
    EXPECT_EQ(random.RandomLane(), 65);
    EXPECT_EQ(random.RandomLane(), 65);
    EXPECT_EQ(random.RandomLane(), 455);
    EXPECT_EQ(random.RandomLane(), 130);
    random.SeedRandomWith(12345);
    // Indexed by lane / 65, which runs from 1 to 8; slot 0 stays unused. The assertions in the
    // loop stop the test before a lane out of range could index past the array.
    bool seen[9] = {};
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t lane = random.RandomLane();
        ASSERT_EQ(lane % 65, 0);
        ASSERT_GE(lane, 65);
        ASSERT_LE(lane, 520);
        seen[lane / 65] = true;
    }
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(seen[k]) << "lane " << 65 * k << " never came";
}

TEST(RandomTest, SeedIsTheMillisecondsSinceMidnightUtc)
{
    using namespace std::chrono;
    const sys_days day = year{2024} / March / 9;
    struct Case {
        sys_time<milliseconds> when;
        std::uint32_t seed;
    };
    // 13:45:30.250 is 49530 seconds and 250 ms. The 1969 time lies 23 hours before the epoch, so
    // the day must be rounded down, not towards zero, to get 1 hour.
    const Case cases[] = {
        {day + hours{13} + minutes{45} + seconds{30} + milliseconds{250}, 49'530'250u},
        {day, 0},
        {day + hours{23} + minutes{59} + seconds{59} + milliseconds{999}, 86'399'999u},
        {sys_days{year{1969} / December / 31} + hours{1}, 3'600'000u}, // before the epoch
    };
    for (const Case& c : cases)
        EXPECT_EQ(MillisecondsSinceMidnightUtc(c.when), c.seed);

    RandomGenerator random;
    // Starts from a state no time of day can give; from the initial 0 the check would pass even if
    // SeedRandom did nothing.
    random.SeedRandomWith(0xFFFFFFFFu);
    random.SeedRandom();
    EXPECT_LT(random.RandomState(), 86'400'000u);
}

}
}
