// SPDX-License-Identifier: MIT
#pragma once

// The saver's system on Windows, for the core's run (core/saver/SaverPlatform.h): the settings
// file where Windows keeps it (SettingsLocation.h), the user's picture through GDI, the primary
// display's modes with the guard process over a switch, the monitors EnumDisplayMonitors lists,
// and the flag the system keeps while a screen saver runs (SPI_SETSCREENSAVERRUNNING).

#include "core/saver/SaverPlatform.h"
#include "win32/modes/Monitors.h"

#include <functional>
#include <string>
#include <vector>

namespace fish::win32 {

class WinSaverSystem final : public SaverSystem {
public:
    // The monitors, the primary first.
    using MonitorList = std::function<std::vector<ScreenArea>()>;

    // modes: the primary display's (WinModes; tests hand in a recorder); guard, when given, is
    // started just before the switch and dismissed after the switch back. All must outlive this.
    explicit WinSaverSystem(ModeBackend& modes, fish::DisplayGuard* guard = nullptr,
                            MonitorList monitors = ListMonitors);

    std::string SettingsFile() override;
    Result<Bitmap> LoadPicture(const std::string& path) override;
    ModeBackend* Modes() override { return &modes_; }
    fish::DisplayGuard* Guard() override { return guard_; }
    // Switching the primary display leaves every other monitor as it is: no switch hides one.
    bool SwitchWouldHideMonitors() override { return false; }
    std::vector<ScreenArea> Monitors() override { return monitors_(); }
    std::int32_t ScreenWidth() override;
    std::int32_t ScreenHeight() override;
    void SetSaverRunning(bool running) override;

private:
    ModeBackend& modes_;
    fish::DisplayGuard* guard_;
    MonitorList monitors_;
};

}
