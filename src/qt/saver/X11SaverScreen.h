// SPDX-License-Identifier: MIT
#pragma once

// The saver's screen on X11: XRandR modes through a mode session that is sure to give the
// earlier mode back, and the X server's blanking held off through the screen-saver extension.

#include "qt/saver/SaverScreen.h"
#include "x11/blanking/ScreenSaverRunningFlag.h"
#include "x11/modes/ModeSession.h"
#include "x11/modes/Monitors.h"

namespace fish {

class X11SaverScreen final : public SaverScreen {
public:
    X11SaverScreen() = default;

    std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width,
                                                    std::int32_t height) override
    {
        return session_.HighestRefreshRate(width, height);
    }
    bool SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency) override
    {
        return session_.SetDisplayMode(width, height, frequency);
    }
    void Restore() override { session_.RestoreSavedMode(); }
    std::int32_t ScreenWidth() override { return session_.ScreenWidth(); }
    std::int32_t ScreenHeight() override { return session_.ScreenHeight(); }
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
    x11::ModeSession session_;
    x11::ScreenSaverRunningFlag flag_;
};

}
