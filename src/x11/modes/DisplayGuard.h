// SPDX-License-Identifier: MIT
#pragma once

// The display guard on X11: before a run's first switch it claims the user's mode (the mode in
// force, or the one recorded while another copy's switch is still in force; see
// UserModeRecord.h) and starts the guard program over it (GuardProgram.h), so that the mode
// comes back however the saver ends. Once the run has put the mode back itself the record goes
// and the program is sent away; when the switch back is refused, the program tries with the
// exact earlier mode.

#include "core/modes/DisplayGuard.h"
#include "x11/modes/CrtcSnapshot.h"
#include "x11/modes/GuardProgram.h"

#include <optional>
#include <string>

namespace fish::x11 {

class RandrModes;

class DisplayGuard final : public fish::DisplayGuard {
public:
    // modes must outlive the guard; program is the guard program (empty: the one installed
    // beside this program).
    explicit DisplayGuard(RandrModes& modes, std::string program = {});

    Displaymodetype Hold(const Displaymodetype& inForce, std::int32_t width,
                         std::int32_t height) override;
    void Dismiss() override;
    void RestoreNow() override;

    // True when the guard program watches over the switch.
    bool Running() const { return program_.Running(); }
    int ProcessId() const { return program_.ProcessId(); }

private:
    RandrModes& modes_;
    std::string path_;
    GuardProgram program_;
    std::optional<CrtcSnapshot> userMode_; // the mode to return to, as claimed at the switch
};

}
