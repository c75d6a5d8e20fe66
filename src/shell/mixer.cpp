// The two-channel sound mixer run by SDL's audio thread.
// STAND-IN until the mixer lands: requests are recorded, the callback plays silence.
#include "shell/mixer.h"

#include <cstring>

void requestSound(SoundId id) {
    SDL_LockAudio();
    game.soundRequests |= 1u << id;
    SDL_UnlockAudio();
}

void audioCallback(void *, Uint8 *stream, int len) { memset(stream, 0, static_cast<size_t>(len)); }
