// SPDX-License-Identifier: MIT
#include "win32/modes/Monitors.h"

#include <windows.h>

namespace fish::win32 {

namespace {

// Collects the rectangles of the desktop's monitors through EnumDisplayMonitors, whose callback
// fills a listing handed over as its LPARAM and puts the primary monitor in front.
struct Listing {
    std::vector<ScreenArea> areas;
    bool primaryFound = false;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto& listing = *reinterpret_cast<Listing*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // A monitor that cannot be queried is left out; returning TRUE lets the enumeration go on.
    if (!GetMonitorInfoA(monitor, &info))
        return TRUE;
    const RECT& r = info.rcMonitor;
    const ScreenArea area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if ((info.dwFlags & MONITORINFOF_PRIMARY) && !listing.primaryFound) {
        listing.areas.insert(listing.areas.begin(), area);
        listing.primaryFound = true;
    } else {
        listing.areas.push_back(area);
    }
    return TRUE;
}

}

std::vector<ScreenArea> ListMonitors()
{
    Listing listing;
    // The call returns only after the last callback, so a pointer to the local listing is enough.
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&listing));
    return listing.areas;
}

}
