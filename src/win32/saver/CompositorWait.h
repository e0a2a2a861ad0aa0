// SPDX-License-Identifier: MIT
#pragma once

// The wait for the desktop compositor's next composition before each frame, so that the saver
// presents one frame per refresh of the screen (with the compositor on, as it always is since
// Windows 8, DwmFlush returns once the compositor has put the screen together again).
//
// DwmFlush is looked up in dwmapi.dll when the wait is made, by name: the program imports no DLL
// beyond those every Windows carries, and runs where there is none. Each wait is timed for the
// core's rule (core/loop/RefreshWait.h): where the waits return at once (under Wine, or with the
// compositor off) the saver stops waiting, and the frame driver's own rest sets the pace.

#include "core/loop/RefreshWait.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>

namespace fish::win32 {

class CompositorWait {
public:
    // The wait itself: DwmFlush by default; tests put their own in its place. A failure (no
    // compositor) counts as a wait that did not wait.
    using FlushCall = std::function<HRESULT()>;

    explicit CompositorWait(FlushCall flush = {});
    ~CompositorWait();
    CompositorWait(const CompositorWait&) = delete;
    CompositorWait& operator=(const CompositorWait&) = delete;

    // Waits for the next composition, unless the waits have shown they do not wait.
    void Await();

    // Whether Await still waits.
    bool Waiting() const { return flush_ && rule_.Wanted(); }

    // When the last wait ended, which is when the compositor put the last frame on screen: the
    // frame driver then paces by the compositions. None before the first wait, after a failed
    // one, and once the waits have shown they do not wait (the driver's own pace holds).
    std::optional<std::chrono::steady_clock::time_point> LastShown() const
    {
        return Waiting() ? shown_ : std::nullopt;
    }

private:
    HMODULE dwmapi_ = nullptr;
    FlushCall flush_;
    RefreshWait rule_;
    std::optional<std::chrono::steady_clock::time_point> shown_;
};

}
