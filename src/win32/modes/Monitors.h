// SPDX-License-Identifier: MIT
#pragma once

// The monitors that show the desktop now, as EnumDisplayMonitors lists them: the primary one
// first (its top-left corner is the desktop's origin), the others in the system's order.

#include "core/saver/MonitorPlan.h"

#include <vector>

namespace fish::win32 {

std::vector<ScreenArea> ListMonitors();

}
