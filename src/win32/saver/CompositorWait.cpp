// SPDX-License-Identifier: MIT
#include "win32/saver/CompositorWait.h"

#include <chrono>

namespace fish::win32 {

// Times each compositor wait and lets the rule judge from the durations whether waiting goes on.
// If neither a given call nor DwmFlush is there, flush_ stays empty and Await returns at once.
CompositorWait::CompositorWait(FlushCall flush)
    : flush_(std::move(flush))
{
    if (flush_)
        return;
    dwmapi_ = LoadLibraryA("dwmapi.dll");
    if (!dwmapi_)
        return;
    using Flush = HRESULT(WINAPI*)();
    // Through the one function pointer type any other may be cast from and back.
    const auto found =
        reinterpret_cast<Flush>(reinterpret_cast<void (*)()>(GetProcAddress(dwmapi_, "DwmFlush")));
    if (found)
        flush_ = found;
}

CompositorWait::~CompositorWait()
{
    // Dropped before the library that may hold its code is unloaded.
    flush_ = nullptr;
    if (dwmapi_)
        FreeLibrary(dwmapi_);
}

void CompositorWait::Await()
{
    if (!Waiting())
        return;
    const auto start = std::chrono::steady_clock::now();
    const HRESULT result = flush_();
    const auto end = std::chrono::steady_clock::now();
    // A failure counts as zero time, however long the call took.
    rule_.Took(SUCCEEDED(result) ? end - start : RefreshWait::Duration::zero());
    if (SUCCEEDED(result))
        shown_ = end;
    else
        shown_.reset();
}

}
