// SPDX-License-Identifier: MIT
#pragma once

// The saver's system on X11: the settings file in the user's config folder, pictures through
// Qt, XRandR modes with the display guard, the RandR 1.5 monitors, the X server's blanking
// held off through the screen-saver extension, and the monitors' power level through DPMS.

#include "core/loop/ScreenPower.h"
#include "core/saver/SaverPlatform.h"
#include "x11/blanking/DpmsPower.h"
#include "x11/blanking/ScreenSaverRunningFlag.h"
#include "x11/modes/DisplayGuard.h"
#include "x11/modes/RandrModes.h"

#include <memory>
#include <optional>
#include <string>

namespace fish {

class X11SaverSystem final : public SaverSystem {
public:
    // displayName empty: $DISPLAY; guardProgram empty: the guard installed beside the program.
    explicit X11SaverSystem(const std::string& displayName = {},
                            const std::string& guardProgram = {});

    std::string SettingsFile() override;
    Result<Bitmap> LoadPicture(const std::string& path) override;
    ModeBackend* Modes() override;
    DisplayGuard* Guard() override;
    bool SwitchWouldHideMonitors() override;
    std::vector<ScreenArea> Monitors() override;
    std::int32_t ScreenWidth() override;
    std::int32_t ScreenHeight() override;
    void SetSaverRunning(bool running) override;
    bool ScreensLit() override;

private:
    std::unique_ptr<x11::RandrModes> modes_;
    std::optional<x11::DisplayGuard> guard_;
    x11::ScreenSaverRunningFlag flag_;
    // While the flag holds the server's own blanking off, the monitors go dark only when they
    // are told to (a power manager, a lid, xset dpms force off).
    x11::DpmsPower dpms_;
    ScreenPower power_{&dpms_};
};

}
