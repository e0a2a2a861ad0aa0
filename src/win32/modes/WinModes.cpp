// SPDX-License-Identifier: MIT
#include "win32/modes/WinModes.h"

namespace fish::win32 {

// Answers mode queries and carries out mode changes through the Win32 display calls, with the
// changing call itself handed in. The description of mode 0 is kept when it is listed and serves
// as the template for later changes.
WinModes::WinModes(ChangeDisplaySettingsCall change)
    : change_(std::move(change))
{}

std::optional<ModeDescription> WinModes::DescribeMode(std::uint32_t number)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, number, &mode))
        return std::nullopt;
    if (number == 0) {
        first_ = mode;
        haveFirst_ = true;
    }
    return ModeDescription{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel,
                           mode.dmDisplayFrequency};
}

Displaymodetype WinModes::CurrentMode()
{
    HDC screen = GetDC(nullptr);
    const Displaymodetype mode{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                               GetDeviceCaps(screen, VREFRESH)};
    ReleaseDC(nullptr, screen);
    return mode;
}

bool WinModes::ChangeMode(const ModeRequest& request)
{
    // Starts from a full system description; it is fetched here when mode 0 has not been listed
    // before.
    DEVMODEA mode = first_;
    if (!haveFirst_) {
        mode = {};
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsA(nullptr, 0, &mode))
            return false;
    }
    // The system heeds just the members flagged here, so the values below count only where the
    // request names them.
    mode.dmFields = request.Fields;
    mode.dmPelsWidth = request.Mode.Width;
    mode.dmPelsHeight = request.Mode.Height;
    mode.dmBitsPerPel = request.Mode.BitsPerPel;
    mode.dmDisplayFrequency = request.Mode.Frequency;
    // Flags of 0 change the mode without storing it in the registry. Every other result, a
    // required restart included, counts as failure.
    return change_(&mode, 0) == DISP_CHANGE_SUCCESSFUL;
}

std::int32_t WinModes::ScreenWidth()
{
    return GetSystemMetrics(SM_CXSCREEN);
}

std::int32_t WinModes::ScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN);
}

}
