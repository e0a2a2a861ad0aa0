// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "qt/process/Roads.h"
#include "qt/process/SingleInstance.h"
#include "qt/process/StopSignals.h"
#include "qt/saver/TFishSaver.h"
#include "qt/saver/X11SaverScreen.h"
#include "qt/saver/X11SaverSurfaces.h"
#include "qt/sound/SoundPlayer.h"

namespace fish {

int RunFishSaver()
{
    // Caught before the display is switched, so that SIGTERM, SIGINT and SIGHUP end the run in
    // order (display back, window closed) rather than through the display guard.
    StopSignals stop;
    SoundPlayer sound;
    // The window system's side of the saver: its modes and monitors, the ways to its pixels.
    X11SaverScreen screen;
    X11SaverSurfaces surfaces;
    TFishSaver window(screen, surfaces, sound, &stop);
    SingleInstanceListener listener([&window] { window.raise(); });
    window.Run();
    return 0;
}

}
