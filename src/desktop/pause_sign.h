// The host's "Paused" sign, drawn over a copy of the game's picture while the game stands still.
#pragma once

#include <SDL.h>

// Draws the sign over `picture` (a 16-bit RGB565 copy of the game's
// 320x240 screen, never the game's own screen): small, in the middle,
// readable over any part of the city.
void drawPausedSign(SDL_Surface *picture);
