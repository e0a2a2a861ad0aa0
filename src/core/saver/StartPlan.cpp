// SPDX-License-Identifier: MIT
#include "core/saver/StartPlan.h"

namespace fish {

StartPlan PlanStart(bool switchDisplayMode, bool switchWouldHideMonitors,
                    const std::function<std::optional<std::uint32_t>()>& highestRate)
{
    if (!switchDisplayMode || switchWouldHideMonitors)
        return {StartAction::KeepAndFit, 0};
    const std::optional<std::uint32_t> rate = highestRate ? highestRate() : std::nullopt;
    if (!rate)
        return {StartAction::NoModeBox, 0};
    // Rates are unsigned on the platform's side and signed in the mode record; the bits go over
    // unchanged, as the switch itself passes them back.
    return {StartAction::Switch, static_cast<std::int32_t>(*rate)};
}

}
