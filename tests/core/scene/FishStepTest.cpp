// SPDX-License-Identifier: MIT
#include "core/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace fish {
namespace {

TEST(FishStepTest, CounterTakesTheDocumentedValues)
{
    // The stored doubles, as their shortest decimals, from 0 on.
    const double expected[] = {0.2,
                               0.4,
                               0.6,
                               0.7999999999999999,
                               0.9999999999999999,
                               1.2,
                               1.4,
                               1.5999999999999999,
                               1.7999999999999998,
                               1.9999999999999998,
                               2.1999999999999997,
                               2.4,
                               2.6,
                               2.8000000000000003,
                               3.0000000000000004,
                               3.2000000000000006};
    double frame = 0;
    for (double value : expected) {
        frame = AddFishStep(frame);
        EXPECT_EQ(frame, value);
    }
}

TEST(FishStepTest, AgreesWithExtendedPrecisionHardware)
{
    if constexpr (LDBL_MANT_DIG != 64) {
        GTEST_SKIP() << "long double has no 64-bit significand on this platform";
    } else {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> any(0.0, 16.0);
        std::vector<double> values{0.0, 0.2, 1.0, 2.0, 7.8, 1e-3, 1e-12, 1e-30, 15.999999999999998};
        for (int i = 0; i < 200000; ++i)
            values.push_back(any(random));
        // Sums that land exactly half-way between doubles decide the ties: x plus a bit pattern.
        for (int k = 0; k < 2000; ++k) {
            std::uint64_t bits = 0x3FF0000000000000ull + std::uint64_t(k) * 0x123456789ull;
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            values.push_back(d);
        }
        for (double d : values) {
            const auto hardware = static_cast<double>(static_cast<long double>(d) + 0.2L);
            ASSERT_EQ(AddFishStep(d), hardware) << "frame " << d;
        }
    }
}

// The images a fish shows over `steps` steps, by the rule of the fish step: add, restart past
// the last image number, show the counter truncated.
std::string Images(int count, int steps, double start)
{
    std::string shown;
    double frame = start;
    for (int i = 0; i < steps; ++i) {
        frame = AddFishStep(frame);
        if (frame > count - 1)
            frame = 0;
        shown += char('0' + int(frame));
    }
    return shown;
}

std::string Repeat(const std::vector<std::pair<int, int>>& runs)
{
    std::string out;
    for (auto [image, times] : runs)
        out += std::string(std::size_t(times), char('0' + image));
    return out;
}

TEST(FishStepTest, ImageSequencesFollowTheTable)
{
    struct Case {
        int images;
        std::vector<std::pair<int, int>> cycle; // image x steps after a restart
    };
    const Case cases[] = {
        {3, {{0, 6}, {1, 5}}},
        {4, {{0, 6}, {1, 5}, {2, 4}}},
        {5, {{0, 6}, {1, 5}, {2, 4}, {3, 5}}},
        {8, {{0, 6}, {1, 5}, {2, 4}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {9, {{0, 6}, {1, 5}, {2, 4}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
    };
    for (const Case& c : cases) {
        const std::string cycle = Repeat(c.cycle);
        // The first cycle starts from 0 without a restart step: image 0 shows five times.
        const std::string expected = cycle.substr(1) + cycle + cycle;
        EXPECT_EQ(Images(c.images, int(expected.size()), 0.0), expected) << c.images << " images";
    }
    EXPECT_EQ(Repeat(cases[0].cycle).size(), 11u);
    EXPECT_EQ(Repeat(cases[4].cycle).size(), 40u);
}

}
}
