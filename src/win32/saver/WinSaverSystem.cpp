// SPDX-License-Identifier: MIT
#include "win32/saver/WinSaverSystem.h"

#include "win32/drawing/GdiPicture.h"
#include "win32/modes/WinModes.h"
#include "win32/settings/SettingsLocation.h"

#include <windows.h>

#include <utility>

namespace fish::win32 {

// An empty monitors function is replaced by ListMonitors, since calling an empty std::function
// from Monitors() would throw.
WinSaverSystem::WinSaverSystem(ModeBackend& modes, fish::DisplayGuard* guard, MonitorList monitors)
    : modes_(modes)
    , guard_(guard)
    , monitors_(monitors ? std::move(monitors) : MonitorList(ListMonitors))
{}

std::string WinSaverSystem::SettingsFile()
{
    return SettingsFileToRead();
}

Result<Bitmap> WinSaverSystem::LoadPicture(const std::string& path)
{
    std::optional<Bitmap> picture = LoadCustomPicture(path);
    // The missing picture becomes a failure whose text starts with the path, so the message names
    // the file.
    if (!picture)
        return Fail(path + " is missing or no picture that can be read");
    return std::move(*picture);
}

std::int32_t WinSaverSystem::ScreenWidth()
{
    return WinModes::ScreenWidth();
}

std::int32_t WinSaverSystem::ScreenHeight()
{
    return WinModes::ScreenHeight();
}

void WinSaverSystem::SetSaverRunning(bool running)
{
    UINT scratch = 0;
    // The new state travels in the second argument; scratch only gives the call a place to write,
    // and nothing reads it.
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &scratch, 0);
}

}
