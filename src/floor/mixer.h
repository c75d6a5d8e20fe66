// The two-channel sound mixer run by SDL's audio thread.
#pragma once

#include <SDL.h>

#include "floor/game_state.h"

// Asks the audio thread to (re)start a clip; main thread only.
void requestSound(SoundId id);

// SDL audio callback: fills len bytes of interleaved signed 16-bit stereo.
void audioCallback(void *userdata, Uint8 *stream, int len);
