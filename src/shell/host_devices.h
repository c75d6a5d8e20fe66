// What a player's machine may lack at start-up: a sound device (the game plays silently) or a display (one line, status 1).
#pragma once

#include <SDL.h>

// Opens the sound device for `spec` (SDL's audio subsystem first). Without
// one (none on the machine, one the driver cannot open, a named driver that
// does not exist) it says so in one line on standard error and returns false:
// the game plays on in silence. Every later audio call is harmless then.
bool openSoundDevice(SDL_AudioSpec *spec);

// SDL_Init with standard error quietened: the libraries SDL tries (Wayland's,
// ALSA's) complain there about what is missing, before SDL's own one error.
int initSdlQuietly(Uint32 flags);

// After SDL_Init: stops with one line naming the cause and status 1 when SDL
// found no display and settled on a driver that shows nothing, unless such a
// driver was asked for by name (SDL_VIDEODRIVER=dummy or offscreen).
void requireDisplay();
