// SPDX-License-Identifier: MIT
#include "win32/sound/WaveSound.h"

#include "win32/app/Application.h"

#include <mmsystem.h>

namespace fish::win32 {

void PlayWave(const char* name)
{
    // SND_RESOURCE makes name a resource identifier, looked up in the module that Instance()
    // gives.
    PlaySoundA(name, Instance(), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

void StopWave()
{
    PlaySoundA(nullptr, nullptr, SND_ASYNC);
}

}
