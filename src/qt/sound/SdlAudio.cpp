// SPDX-License-Identifier: MIT
#include "qt/sound/SdlAudio.h"

#include <optional>

#include <dlfcn.h>

namespace fish {

namespace {

// The name of SDL2's run-time library, as every Linux distribution installs it.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// The pointer type comes from the member passed as into, and dlsym returns an untyped address. The
// compiler therefore cannot check that the name given and the member belong to the same function.
template <typename Function> bool Find(void* library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(dlsym(library, name));
    return into != nullptr;
}

std::optional<SdlAudio> Load()
{
    // RTLD_NOW resolves every symbol here, so a broken installation fails at this call and not in
    // the middle of playing.
    void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    SdlAudio sdl;
    // The chain stops at the first function that is not found, so a partly filled table never
    // reaches a caller.
    if (Find(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
        Find(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
        Find(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
        Find(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
        Find(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
        Find(library, "SDL_QueueAudio", sdl.QueueAudio) &&
        Find(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
        Find(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize) &&
        Find(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
        Find(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
        Find(library, "SDL_FreeWAV", sdl.FreeWAV))
        return sdl; // the library stays loaded: its audio thread may run until the process ends
    dlclose(library);
    return std::nullopt;
}

}

const SdlAudio* LoadSdlAudio()
{
    // The static is initialised once, even with several threads calling, and a failed load is
    // remembered as well: later calls return null without trying again.
    static const std::optional<SdlAudio> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

}
