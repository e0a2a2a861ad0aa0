// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "shell/process/Roads.h"
#include "shell/process/SingleInstance.h"
#include "shell/process/StopSignals.h"
#include "shell/saver/TFishSaver.h"
#include "shell/saver/X11SaverScreen.h"
#include "shell/sound/SoundPlayer.h"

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
