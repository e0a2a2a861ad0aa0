// SPDX-License-Identifier: MIT
#include "AllocationCounter.h"

#include "support/AllocationCounter.h"

// Averages the allocations over the iterations run, so call it after the timing loop.
void fish::bench::CountFrameAllocations(benchmark::State& state, long before, bool noneAllowed)
{
    const long made = test::AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    // One allocation in 1000 frames, an average of 0.001, still fails.
    if (noneAllowed && made != 0)
        state.SkipWithError("a frame allocated memory");
}
