// What every fuzz target needs before its first input: SDL on dummy drivers, a screen, the fonts.
#pragma once

#include <SDL.h>

#include <cstdint>

// Opens a 320x240 16-bit screen on SDL's dummy driver into game.screen and
// loads the generated font (from the fuzz build's data/) into game.fonts.
// Stops the fuzzer with a message when either fails.
void openFuzzScreen();

// The generated AI map, loaded once; null when the build holds none.
SDL_Surface *generatedAiMap();

// A clock that moves `step` ms per read, for game.tickSource.
void useFuzzClock(uint32_t start, uint32_t step);
