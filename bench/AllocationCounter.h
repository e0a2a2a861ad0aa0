// SPDX-License-Identifier: MIT
#pragma once

// The number of heap allocations the benchmark program has made so far. The program replaces the
// global operator new to count them (AllocationCounter.cpp).

namespace fish::bench {
long AllocationCount();
}
