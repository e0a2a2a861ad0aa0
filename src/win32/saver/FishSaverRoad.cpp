// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "win32/app/Roads.h"
#include "win32/modes/DisplayGuard.h"
#include "win32/modes/WinModes.h"
#include "win32/saver/TFishSaver.h"

namespace fish::win32 {

int RunFishSaver(ApplicationWindow& application)
{
    WinModes modes;
    DisplayGuard guard;
    TFishSaver window(modes, &application, &guard);
    window.Run();
    return 0;
}

}
