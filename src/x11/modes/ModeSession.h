// SPDX-License-Identifier: MIT
#pragma once

// The saver's display mode for the length of one run: choose the refresh rate, switch to the
// saver's mode, and be sure the mode in force before comes back however the run ends.
//
// Use, in this order:
//   ModeSession modes;                             // connects; changes nothing yet
//   rate = modes.HighestRefreshRate(800, 600);     // none: no 800 x 600 mode, switch nothing
//   modes.SetDisplayMode(800, 600, *rate);         // guard started, then the switch
//   ... run; size everything from modes.ScreenWidth() / ScreenHeight() ...
//   modes.RestoreSavedMode();                      // SetDisplayMode(SavedMode...), once
// RestoreSavedMode is safe to call again and again (a close from outside, an error path, the
// destructor): only the first call switches. If the process dies before it (a crash, a signal,
// SIGKILL), the mode guard puts the earlier mode back; see ModeGuard.h for which signals
// are handled. A caller that wants its own orderly end on SIGTERM installs its handler before
// the first SetDisplayMode; the session then leaves that signal alone.

#include "core/modes/ModeChoice.h"
#include "x11/modes/ModeGuard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace fish::x11 {

class RandrModes;

struct ModeSessionOptions {
    std::string displayName;  // empty: $DISPLAY
    std::string guardProgram; // empty: the guard installed beside the program
};

class ModeSession {
public:
    explicit ModeSession(const ModeSessionOptions& options = {});
    ~ModeSession();
    ModeSession(const ModeSession&) = delete;
    ModeSession& operator=(const ModeSession&) = delete;

    // False when the display could not be opened: then there are no modes and no switch.
    bool Connected() const { return display_ != nullptr; }

    // The highest refresh rate among the display's modes of exactly that size; none without one.
    std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width, std::int32_t height);

    // The run's switch: the first call claims the user's mode (the mode in force, or the one
    // recorded by a copy whose switch is still in force; see UserModeRecord.h) and starts the
    // display guard holding it, then switches as fish::SetDisplayMode does; SavedMode is the
    // user's mode afterwards. True when the display reports the
    // switch done; a refused switch leaves the display as it was.
    bool SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t frequency);

    // Switches back to SavedMode, as read before the call, and sends the guard away; does nothing
    // when no switch was made or it has already run. When the switch back fails, the guard gets
    // its own try with the exact earlier mode.
    void RestoreSavedMode();

    // True between the first SetDisplayMode and RestoreSavedMode.
    bool Switched() const { return switched_; }

    // True when a display guard is watching over the switch.
    bool Guarded() const { return guard_.Running(); }
    int GuardProcessId() const { return guard_.ProcessId(); }

    // The screen's size now, read from the server (a toolkit may hear of a switch only later).
    int ScreenWidth();
    int ScreenHeight();

private:
    std::unique_ptr<RandrModes> display_;
    std::string guardProgram_;
    ModeGuard guard_;
    std::optional<CrtcSnapshot> userSnapshot_; // the mode to return to, as claimed at the switch
    bool switched_ = false;
};

}
