// SPDX-License-Identifier: MIT
#pragma once

// SDL2's audio functions, loaded from the library when sound is first started rather than
// linked: SDL and the audio libraries it pulls in (the sound server's client, the decoders) are
// two dozen libraries, which every start of the program would otherwise load before its first
// picture. The sound player loads them on its own thread.

#include <SDL.h>

namespace fish {

struct SdlAudio {
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_QueueAudio) QueueAudio = nullptr;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
};

// The functions of the system's SDL2 (loaded once, kept for the process's life); null when the
// library or one of them is not there: the program is then silent.
const SdlAudio* LoadSdlAudio();

}
