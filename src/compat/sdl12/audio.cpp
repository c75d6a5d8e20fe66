// SDL 1.2's audio calls: SDL2's device in a browser; outside one (the headless runner
// under node, where this SDL2 has no threads for its dummy device) a device that takes
// the request and plays nothing.
#include <SDL2/SDL.h>

#include "sdl12_types.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
bool silentDevice = false;
} // namespace

extern "C" int SDL12_InBrowser(void) {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; });
#else
    return 1;
#endif
}

extern "C" int SDL12_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained) {
    if (SDL12_InBrowser()) return SDL_OpenAudio(desired, obtained);
    // What the game hears never feeds back into the game, so a device that
    // never asks for sound leaves every replayed line as it was.
    silentDevice = true;
    if (obtained != nullptr) *obtained = *desired;
    return 0;
}

extern "C" void SDL12_PauseAudio(int pause) {
    if (!silentDevice) SDL_PauseAudio(pause);
}

extern "C" void SDL12_CloseAudio(void) {
    if (silentDevice) {
        silentDevice = false;
        return;
    }
    SDL_CloseAudio();
}
