// SPDX-License-Identifier: MIT
#include "core/modes/ModeSwitch.h"

#include "core/modes/ModeChoice.h"

namespace fish {

ModeSwitch::ModeSwitch(ModeBackend& backend, DisplayGuard* guard)
    : backend_(backend)
    , guard_(guard)
{}

ModeSwitch::~ModeSwitch()
{
    Restore();
}

std::optional<std::uint32_t> ModeSwitch::HighestRefreshRate(std::int32_t width, std::int32_t height)
{
    return fish::HighestRefreshRate(backend_, width, height);
}

bool ModeSwitch::SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency)
{
    // The guard starts before the switch, so there is no moment when the display is switched and
    // nobody would put it back.
    std::optional<Displaymodetype> back;
    if (!switched_) {
        switched_ = true;
        if (guard_)
            back = guard_->Hold(backend_.CurrentMode(), width, height);
    }
    const bool switched = SetDisplayMode(backend_, width, height, frequency, saved_);
    if (back)
        saved_ = *back;
    return switched;
}

void ModeSwitch::Restore()
{
    if (!switched_)
        return;
    switched_ = false;
    // The values are read first: the switch back records the mode it leaves.
    const Displaymodetype back = saved_;
    const bool restored = SetDisplayMode(backend_, back.Width, back.Height, back.Frequency, saved_);
    if (!guard_)
        return;
    if (restored)
        guard_->Dismiss();
    else
        guard_->RestoreNow();
}

}
