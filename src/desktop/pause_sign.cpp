// The host's "Paused" sign, drawn over a copy of the game's picture while the game stands still.
#include "desktop/pause_sign.h"

void drawPausedSign(SDL_Surface *picture) { (void)picture; }
