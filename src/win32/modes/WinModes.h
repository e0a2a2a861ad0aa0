// SPDX-License-Identifier: MIT
#pragma once

// The primary display's modes through the display settings API: EnumDisplaySettingsA lists them,
// GetDeviceCaps tells the mode in force, ChangeDisplaySettingsA switches dynamically (flags 0:
// at once, nothing stored in the registry).

#include "core/modes/ModeBackend.h"

#include <windows.h>

#include <functional>

namespace fish::win32 {

// The switch itself, ChangeDisplaySettingsA by default; tests put a recorder in its place.
using ChangeDisplaySettingsCall = std::function<LONG(DEVMODEA*, DWORD)>;

class WinModes final : public ModeBackend {
public:
    explicit WinModes(ChangeDisplaySettingsCall change = ::ChangeDisplaySettingsA);

    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override;
    Displaymodetype CurrentMode() override;
    // The request is the platform's full description of mode 0 (as DescribeMode(0) last gave it)
    // with exactly the request's field mask and values.
    bool ChangeMode(const ModeRequest& request) override;

    // The screen's size now, in pixels.
    static std::int32_t ScreenWidth();
    static std::int32_t ScreenHeight();

private:
    ChangeDisplaySettingsCall change_;
    DEVMODEA first_{};
    bool haveFirst_ = false;
};

}
