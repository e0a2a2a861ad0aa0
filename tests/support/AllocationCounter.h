// SPDX-License-Identifier: MIT
#pragma once

// The number of heap allocations the program has made so far, for the tests and the benchmarks
// that show a stretch of code allocating nothing. AllocationCounter.cpp replaces the global
// operator new to count them; a program that links it counts every allocation it makes. Under
// AddressSanitizer the sanitizer's own operator new stays in place and nothing is counted.

namespace fish::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAllocationsCounted = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAllocationsCounted = false;
#else
inline constexpr bool kAllocationsCounted = true;
#endif
#else
inline constexpr bool kAllocationsCounted = true;
#endif

long AllocationCount();

}
