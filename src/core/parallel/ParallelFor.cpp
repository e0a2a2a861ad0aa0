// SPDX-License-Identifier: MIT
#include "core/parallel/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace fish {

// Hands out indices from one atomic counter to the calling thread and its helpers, so long and
// short jobs balance out. After a job throws, the remaining indices still run; the first exception
// caught is kept and rethrown once all helpers are joined.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job)
{
    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::exception_ptr failed;
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failedLock);
                if (!failed)
                    failed = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too: 8 cores and 3 jobs make 2 helpers.
    for (std::size_t t = 1; t < std::min(cores, count); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones there are do the work
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failed)
        std::rethrow_exception(failed);
}

}
