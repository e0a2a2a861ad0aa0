// SPDX-License-Identifier: MIT
// The saver road: the core's saver run (core/saver/SaverRun.h) with the windows of Win32, until
// input ends it.

#include "win32/app/Roads.h"
#include "win32/modes/DisplayGuard.h"
#include "win32/modes/WinModes.h"
#include "win32/saver/TFishSaver.h"
#include "win32/saver/WinSaverSystem.h"

namespace fish::win32 {

int RunFishSaver(ApplicationWindow& application)
{
    WinModes modes;
    DisplayGuard guard;
    WinSaverSystem system(modes, &guard);
    TFishSaver saver(system, &application);
    return saver.Run();
}

}
