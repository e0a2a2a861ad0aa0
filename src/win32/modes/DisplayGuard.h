// SPDX-License-Identifier: MIT
#pragma once

// The display guard: a second process of this program that holds the mode in force before the
// saver's switch and puts it back when the saver ends without having done so itself, however it
// ends: an unhandled error, a crash, TerminateProcess from the task manager.
//
// The saver starts it just before it switches, with the program's own path and the guard switch,
// handing it two inherited handles: the saver's own process and an event. The guard waits on both:
//   the event is set     the saver has put the display back itself; the guard ends at once;
//   the process ends     the saver is gone without a word; the guard puts the mode back and ends.
// It shows no window and does not answer the single-instance probe.

#include "core/modes/DisplayGuard.h"
#include "core/modes/ModeBackend.h"

#include <windows.h>

namespace fish::win32 {

// Argument 1 that makes the program a display guard; no host ever passes it.
inline constexpr const char* kDisplayGuardSwitch = "--display-guard";

class DisplayGuard final : public fish::DisplayGuard {
public:
    DisplayGuard() = default;
    // A guard that was not dismissed stays: it restores the mode once this process has ended.
    ~DisplayGuard() override;
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // Starts the guard for `saved`, the mode to put back. False when it could not be started.
    bool Start(const Displaymodetype& saved);

    // A run's switch is about to be made: the guard starts for the mode in force, which is the
    // one to come back to.
    Displaymodetype Hold(const Displaymodetype& inForce, std::int32_t width,
                         std::int32_t height) override;

    // The saver has put the display back itself: the guard ends without acting.
    void Dismiss() override;

    // The switch back was refused: the guard would only be refused the same once this process
    // has ended, so it goes as well.
    void RestoreNow() override { Dismiss(); }

    // The guard's process, for tests; null before Start.
    HANDLE Process() const { return process_; }

private:
    HANDLE dismiss_ = nullptr;
    HANDLE process_ = nullptr;
};

// The guard's side: the arguments after the switch are the saver's process handle, the event's
// handle (both decimal) and the width, height and frequency to put back. Returns the exit code:
// 0 when it ended as told, 2 for arguments it cannot read.
int RunDisplayGuard(int argc, char** argv);

}
