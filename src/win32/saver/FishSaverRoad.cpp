// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "win32/app/Roads.h"

namespace fish::win32 {

int RunFishSaver(ApplicationWindow&)
{
    // FIXME: the saver window comes with the core's frame driver; until then this road shows
    // nothing and ends.
    return 0;
}

}
