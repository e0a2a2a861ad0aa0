// SPDX-License-Identifier: MIT
#pragma once

// One run's switch of the display, sure to be undone.
//
//   ModeSwitch modes(backend, guard);             // changes nothing yet
//   rate = modes.HighestRefreshRate(800, 600);    // none: no 800 x 600 mode, switch nothing
//   modes.SwitchTo(800, 600, *rate);              // the guard first, then SetDisplayMode
//   ... the run ...
//   modes.Restore();                              // back to the saved mode, once
//
// The saved mode is this object's own (no global): the mode in force at the first switch, or the
// one the guard names. Restore switches back to it, whether or not the switch was granted (a
// refused switch asks for the mode in force again), then dismisses the guard; a refused switch
// back leaves the guard to try. Only the first Restore acts, and the destructor restores too, so
// every end of a run (input, a signal, a close from outside, a failed frame, an error) puts the
// mode back once. Should the process die first, the guard does it.

#include "core/modes/DisplayGuard.h"
#include "core/modes/ModeBackend.h"

#include <cstdint>
#include <optional>

namespace fish {

class ModeSwitch {
public:
    // backend must outlive this; guard may be null (no guard process).
    explicit ModeSwitch(ModeBackend& backend, DisplayGuard* guard = nullptr);
    ~ModeSwitch();
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The highest rate offered at width x height (ModeChoice.h).
    std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width, std::int32_t height);

    // Switches to width x height at frequency; true when the display reports it done.
    bool SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency);

    // Switches back to the saved mode and sends the guard away; nothing when no switch was made
    // or it has already run.
    void Restore();

    // True between the first SwitchTo and Restore.
    bool Switched() const { return switched_; }
    // The mode the run comes back to (after Restore: the mode it left, as SetDisplayMode records).
    const Displaymodetype& SavedMode() const { return saved_; }

private:
    ModeBackend& backend_;
    DisplayGuard* guard_;
    Displaymodetype saved_;
    bool switched_ = false;
};

}
