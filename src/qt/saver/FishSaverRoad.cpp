// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "qt/process/Roads.h"
#include "qt/process/SingleInstance.h"
#include "qt/process/StopSignals.h"
#include "qt/saver/TFishSaver.h"
#include "qt/saver/X11SaverScreen.h"
#include "qt/sound/SoundPlayer.h"

namespace fish {

int RunFishSaver()
{
    // Caught before the display is switched, so that SIGTERM, SIGINT and SIGHUP end the run in
    // order (display back, window closed) rather than through the display guard.
    StopSignals stop;
    SoundPlayer sound;
    X11SaverScreen screen;
    TFishSaver window(screen, sound, &stop);
    SingleInstanceListener listener([&window] { window.raise(); });
    window.Run();
    return 0;
}

}
