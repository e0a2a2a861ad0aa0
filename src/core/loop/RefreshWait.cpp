// SPDX-License-Identifier: MIT
#include "core/loop/RefreshWait.h"

#include <algorithm>

namespace fish {

void RefreshWait::Took(Duration took)
{
    if (!wanted_)
        return;
    last_[count_ % kSamples] = took;
    ++count_;
    if (count_ < kSamples)
        return;
    // A copy, as nth_element would upset the ring's order of age.
    std::array<Duration, kSamples> sorted = last_;
    std::nth_element(sorted.begin(), sorted.begin() + kSamples / 2, sorted.end());
    // Waits of 0, 0, 1, 9 and 16 ms have median 1: waiting stops.
    if (sorted[kSamples / 2] < kRealWait)
        wanted_ = false;
}

}
