// SPDX-License-Identifier: MIT
#include "core/loop/RefreshWait.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish {
namespace {

using namespace std::chrono_literals;
using Waits = std::vector<RefreshWait::Duration>;

// The waits a platform timed, one after the other, and whether it still waits after each of them.
TEST(RefreshWait, TheWaitsCountWhileTheMedianOfTheLastFiveIsTwoMillisecondsOrMore)
{
    // In each row wanted[i] is the answer expected right after waits[i] was reported. With fewer
    // than five waits known the answer stays true, even when they are all zero.
    const struct {
        Waits waits;
        std::vector<bool> wanted; // after each wait
        const char* what;
    } cases[] = {
        {{0ms, 0ms, 0ms, 0ms, 0ms},
         {true, true, true, true, false},
         "waits that return at once: judged, and dropped, once five are known"},
        {{16ms, 16ms, 16ms, 16ms, 16ms, 16ms, 16ms},
         {true, true, true, true, true, true, true},
         "a compositor at 60 Hz"},
        {{2ms, 2ms, 2ms, 2ms, 2ms},
         {true, true, true, true, true},
         "two milliseconds is a real wait"},
        {{1999us, 1999us, 1999us, 1999us, 1999us},
         {true, true, true, true, false},
         "just under two milliseconds is not"},
        {{6ms, 0ms, 6ms, 0ms, 6ms, 6ms},
         {true, true, true, true, true, true},
         "a real compositor's odd short waits: the median is 6 ms"},
        {{6ms, 6ms, 6ms, 6ms, 6ms, 0ms, 0ms, 1ms},
         {true, true, true, true, true, true, true, false},
         "waits that stop waiting: only the last five count"},
        {{0ms, 0ms, 0ms, 0ms, 0ms, 16ms, 16ms, 16ms, 16ms, 16ms},
         {true, true, true, true, false, false, false, false, false, false},
         "once dropped, the waits stay dropped for the run"},
    };
    // The median can be followed by hand. In the row that stops waiting, the last five after the
    // seventh wait are 6, 6, 6, 0, 0, median 6, so still wanted; after the eighth they are 6, 6,
    // 0, 0, 1, median 1, so dropped. In the last row the median is back at 16 ms by the eighth
    // wait, yet the answer stays false.
    for (const auto& c : cases) {
        // Each row needs a rule of its own, because a dropped rule never comes back and would
        // spoil the rows after it.
        RefreshWait rule;
        EXPECT_TRUE(rule.Wanted()) << c.what << ": before any wait";
        // This has to stop the test on a mismatch, since the loop below indexes both lists with
        // one counter.
        ASSERT_EQ(c.waits.size(), c.wanted.size()) << c.what;
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            rule.Took(c.waits[i]);
            EXPECT_EQ(rule.Wanted(), c.wanted[i]) << c.what << ", after wait " << i + 1;
        }
    }
}

}
}
