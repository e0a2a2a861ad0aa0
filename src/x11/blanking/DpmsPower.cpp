// SPDX-License-Identifier: MIT
#include "x11/blanking/DpmsPower.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace fish::x11 {

DpmsPower::DpmsPower(_XDisplay* display)
    : display_(display)
{
    Probe();
}

// owned_ is true only when the open succeeded, so the destructor closes neither a null display nor
// a caller's connection.
DpmsPower::DpmsPower(const std::string& displayName)
    : display_(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()))
    , owned_(display_ != nullptr)
{
    Probe();
}

DpmsPower::~DpmsPower()
{
    if (owned_)
        XCloseDisplay(display_);
}

void DpmsPower::Probe()
{
    // Asked once: whether the server has the extension does not change while it runs.
    int eventBase = 0, errorBase = 0;
    // The order matters: a null display stops the chain before any Xlib call, and DPMSCapable is
    // asked only once the extension is known to exist.
    capable_ =
        display_ && DPMSQueryExtension(display_, &eventBase, &errorBase) && DPMSCapable(display_);
}

std::optional<PowerLevel> DpmsPower::Level()
{
    if (!capable_)
        return std::nullopt;
    CARD16 level = 0;
    BOOL enabled = False;
    // A successful call is not enough: with enabled False the level is dropped, so a reported
    // DPMSModeOn still gives nullopt.
    if (!DPMSInfo(display_, &level, &enabled) || !enabled)
        return std::nullopt;
    switch (level) {
    case DPMSModeOn:
        return PowerLevel::On;
    case DPMSModeStandby:
        return PowerLevel::Standby;
    case DPMSModeSuspend:
        return PowerLevel::Suspend;
    case DPMSModeOff:
        return PowerLevel::Off;
    default:
        return std::nullopt;
    }
}

}
