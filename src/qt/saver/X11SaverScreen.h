// SPDX-License-Identifier: MIT
#pragma once

// The saver's screen on X11: XRandR modes through the run's mode switch, with the display guard
// that is sure to give the earlier mode back, and the X server's blanking held off through the
// screen-saver extension.

#include "core/modes/ModeSwitch.h"
#include "qt/saver/SaverScreen.h"
#include "x11/blanking/ScreenSaverRunningFlag.h"
#include "x11/modes/DisplayGuard.h"
#include "x11/modes/Monitors.h"
#include "x11/modes/RandrModes.h"

#include <memory>
#include <optional>

namespace fish {

class X11SaverScreen final : public SaverScreen {
public:
    X11SaverScreen()
        : modes_(x11::RandrModes::Open())
    {
        if (!modes_)
            return;
        guard_.emplace(*modes_);
        switch_.emplace(*modes_, &*guard_);
    }

    std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width,
                                                    std::int32_t height) override
    {
        return switch_ ? switch_->HighestRefreshRate(width, height) : std::nullopt;
    }
    bool SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency) override
    {
        return switch_ && switch_->SwitchTo(width, height, frequency);
    }
    void Restore() override
    {
        if (switch_)
            switch_->Restore();
    }
    std::int32_t ScreenWidth() override { return modes_ ? modes_->ScreenWidth() : 0; }
    std::int32_t ScreenHeight() override { return modes_ ? modes_->ScreenHeight() : 0; }
    std::vector<ScreenArea> Monitors() override
    {
        std::vector<ScreenArea> areas;
        for (const x11::MonitorArea& m : x11::ListMonitors())
            areas.push_back({m.x, m.y, m.width, m.height});
        return areas;
    }
    bool SwitchWouldHideMonitors() override { return x11::PrimaryOutputShowsOtherMonitors(); }
    void SetSaverRunning(bool running) override { flag_.Set(running); }

private:
    std::unique_ptr<x11::RandrModes> modes_;
    std::optional<x11::DisplayGuard> guard_;
    std::optional<ModeSwitch> switch_; // after the two it uses: it goes, and restores, first
    x11::ScreenSaverRunningFlag flag_;
};

}
