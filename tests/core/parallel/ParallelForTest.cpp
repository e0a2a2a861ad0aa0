// SPDX-License-Identifier: MIT
#include "core/parallel/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace fish {
namespace {

// Runs ParallelFor over several job counts, zero included, and counts the calls for each index.
// The counters are atomic because jobs may run on different threads.
TEST(ParallelFor, RunsEveryJobExactlyOnce)
{
    for (const std::size_t count :
         {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(14), std::size_t(1000)}) {
        // Each counter starts at zero, so a skipped job shows as 0 and a repeated one as 2 or
        // more.
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
    }
}

TEST(ParallelFor, AFailedJobIsThrownOnceTheOthersHaveRun)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(ParallelFor(50,
                             [&](std::size_t i) {
                                 // Counting comes before the throw, so job 7 is included in the 50
                                 // expected below.
                                 ++ran;
                                 if (i == 7)
                                     throw std::runtime_error("job 7");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 50) << "one failure must not leave the other jobs undone";
}

}
}
