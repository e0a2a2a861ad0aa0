// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "win32/app/Roads.h"
#include "win32/display/DisplayGuard.h"
#include "win32/display/WinDisplay.h"
#include "win32/saver/TFishSaver.h"

namespace fish::win32 {

int RunFishSaver(ApplicationWindow& application)
{
    WinDisplay display;
    DisplayGuard guard;
    TFishSaver window(display, &application, &guard);
    window.Run();
    return 0;
}

}
