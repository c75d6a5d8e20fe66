// A box filled on the screen, pixel for pixel as SDL_FillRect fills it.
#pragma once

#include <SDL.h>

// Fills the box (x, y, w, h), taken as SDL's rectangle fields take it
// (16-bit position, 16-bit unsigned size), clipped to the screen's clip
// rectangle, on a 16-bit screen with a colour of 16 bits; any other screen
// or colour goes through SDL_FillRect.
void fillScreenBox(int x, int y, int w, int h, Uint32 colour);
