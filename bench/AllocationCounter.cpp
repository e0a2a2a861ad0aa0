// SPDX-License-Identifier: MIT
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

long fish::bench::AllocationCount()
{
    return allocations.load();
}

void fish::bench::CountFrameAllocations(benchmark::State& state, long before, bool noneAllowed)
{
    const long made = AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    if (noneAllowed && made != 0)
        state.SkipWithError("a frame allocated memory");
}
