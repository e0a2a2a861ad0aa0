// SPDX-License-Identifier: MIT
#include "x11/modes/DisplayGuard.h"

#include "core/report/Report.h"
#include "x11/modes/RandrModes.h"

namespace fish::x11 {

DisplayGuard::DisplayGuard(RandrModes& modes, std::string program)
    : modes_(modes)
    , path_(program.empty() ? InstalledGuardProgram() : std::move(program))
{}

Displaymodetype DisplayGuard::Hold(const Displaymodetype& inForce, std::int32_t width,
                                   std::int32_t height)
{
    // The mode to return to is the user's, even when another copy's switch is still in force.
    userMode_ = modes_.ClaimUserMode(width, height);
    if (!userMode_)
        return inForce;
    const std::optional<Displaymodetype> userMode = modes_.Describe(*userMode_);
    const Result<void> started = path_.empty()
                                     ? Result<void>(Fail("no display guard program was found"))
                                     : program_.Start(path_, modes_.DisplayName(), *userMode_);
    if (!started)
        ReportError(started.Error() + "; the display mode comes back only on an orderly end");
    return userMode.value_or(inForce);
}

void DisplayGuard::Dismiss()
{
    if (userMode_)
        modes_.ForgetUserMode(*userMode_);
    program_.Dismiss();
}

void DisplayGuard::RestoreNow()
{
    program_.RestoreNow(); // the program removes the record once it has restored
}

}
