// SPDX-License-Identifier: MIT
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FISHSAVER_NO_COUNTING_NEW
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FISHSAVER_NO_COUNTING_NEW
#endif
#endif

namespace {
// Atomic because several threads may allocate at once; its constant initialisation lets operator
// new count before other globals are built.
std::atomic<long> allocations{0};
}

long fish::test::AllocationCount()
{
    return allocations.load();
}

// Under AddressSanitizer the sanitizer's operator new stays.
#if !defined(FISHSAVER_NO_COUNTING_NEW)
void* operator new(std::size_t size)
{
    ++allocations;
    // malloc may return null for zero bytes, which would look like a failure here, so an empty
    // request asks for one.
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
#endif
