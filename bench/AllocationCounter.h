// SPDX-License-Identifier: MIT
#pragma once

// The benchmarks' view of the allocation counter (tests/support/AllocationCounter.h), which the
// benchmark program links: how many allocations a frame made.

#include <benchmark/benchmark.h>

namespace fish::bench {
// Sets the run's allocs_per_frame counter from the allocations made since `before` (one frame per
// iteration). With noneAllowed, a run whose frames allocated anything is marked failed.
void CountFrameAllocations(benchmark::State& state, long before, bool noneAllowed);
}
