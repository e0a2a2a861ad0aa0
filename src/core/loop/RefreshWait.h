// SPDX-License-Identifier: MIT
#pragma once

// Whether a platform's wait for the screen's next refresh really waits.
//
// Where a compositor puts the screen together once per refresh, a program that waits for its next
// composition before each frame (Windows' DwmFlush) presents one frame per refresh: every frame
// is shown, none twice. A wait that returns at once (Wine's DwmFlush; a system whose compositor is
// off) paces nothing, and the frame driver's own rest must then set the pace. So each wait is
// timed: once kSamples waits are known and the median of the last kSamples is shorter than
// kRealWait, the platform stops waiting for the rest of the run. The median lets a real
// compositor's odd short wait pass (a frame that took long finds the next composition near).

#include <array>
#include <chrono>
#include <cstddef>

namespace fish {

class RefreshWait {
public:
    using Duration = std::chrono::steady_clock::duration;

    // How many of the last waits are judged, and how long their median must be to count.
    static constexpr std::size_t kSamples = 5;
    static constexpr std::chrono::milliseconds kRealWait{2};

    // Whether to wait for the next refresh before the next frame.
    bool Wanted() const { return wanted_; }

    // A wait took `took` (a wait that failed: zero).
    void Took(Duration took);

private:
    std::array<Duration, kSamples> last_{}; // a ring of the last waits
    std::size_t count_ = 0;                 // waits taken so far
    bool wanted_ = true;
};

}
