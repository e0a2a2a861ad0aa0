// The saver road: the full-screen window and its main loop, until input ends it.

#include "shell/app/Roads.h"
#include "shell/app/SingleInstance.h"
#include "shell/app/StopSignals.h"
#include "shell/saver/TFishSaver.h"
#include "shell/saver/XSaverDisplay.h"
#include "shell/sound/SoundPlayer.h"

namespace fish {

int RunFishSaver()
{
    // Caught before the display is switched, so that SIGTERM, SIGINT and SIGHUP end the run in
    // order (display back, window closed) rather than through the display guard.
    StopSignals stop;
    SoundPlayer sound;
    XSaverDisplay display;
    TFishSaver window(display, sound, &stop);
    SingleInstanceListener listener([&window] { window.raise(); });
    window.Run();
    return 0;
}

}
