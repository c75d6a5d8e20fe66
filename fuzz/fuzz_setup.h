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

// Runs `body`; an end of the process inside it (the game ends it through
// exitProcess or exitProcessAtOnce, whose watcher this sets) comes back here
// instead of ending the fuzzer. Returns the status given to it, or -1 when
// `body` returned. Outside this call the game's exits end the process as ever.
int runCatchingExit(void (*body)());

// Leaves the body that runCatchingExit is running, as an exit(status) would.
[[noreturn]] void leaveCaughtRun(int status);
