// SPDX-License-Identifier: MIT
#pragma once

// The number of heap allocations the benchmark program has made so far. The program replaces the
// global operator new to count them (AllocationCounter.cpp).

#include <benchmark/benchmark.h>

namespace fish::bench {
long AllocationCount();

// Sets the run's allocs_per_frame counter from the allocations made since `before` (one frame per
// iteration). With noneAllowed, a run whose frames allocated anything is marked failed.
void CountFrameAllocations(benchmark::State& state, long before, bool noneAllowed);
}
