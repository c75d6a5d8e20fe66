// Shared helpers for the tests: a controllable clock, a dummy screen, surfaces, subprocesses.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_state.h"

// Puts `game` back into its process-start state (loaded pointers included:
// the caller owns whatever they pointed to).
void resetGameState();

// The game's clock becomes a fake one that returns `start`, plus `stepPerRead`
// after every read (0 keeps it still until moved by hand).
void useFakeClock(uint32_t start, uint32_t stepPerRead = 0);
void setFakeTicks(uint32_t ticks);
void advanceFakeTicks(uint32_t ms);
uint32_t fakeTicks();
int fakeClockReads();

// SDL with the dummy video driver and a 320x240 16-bit software screen in game.screen.
void openDummyScreen();

// Loads the generated font (data/font4x6.bmp in the build directory) into game.fonts.
void loadTestFonts();

// An 8-bit surface filled with `fill`, palette grey ramp.
SDL_Surface *make8BitSurface(int width, int height, uint8_t fill = 0);
void setPixel8(SDL_Surface *surface, int x, int y, uint8_t value);

Uint16 screenPixel(int x, int y);
void setScreenPixel(int x, int y, Uint16 value);
void fillScreen(Uint16 value);
// RGB565 of an 8-bit-per-channel colour, as SDL_MapRGB gives it for the screen.
Uint16 rgb565(int r, int g, int b);

// A fresh agent table of `capacity` slots, all Free, owned by the test support.
void makeAgentTable(int capacity);

struct ProcessResult {
    int status = -1;       // exit status, or 128 + signal
    std::string out;       // standard output
    std::string err;       // standard error
    bool timedOut = false;
};

// Runs a program with extra environment variables (NAME=value) in `cwd`.
// With termAfterMs >= 0 it gets SIGTERM (SDL turns that into SDL_QUIT) that
// long after it first writes to standard output.
ProcessResult runProcess(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
                         const std::string &cwd, int timeoutMs = 30000, int termAfterMs = -1);

// The build directory (holds data/, the game binary and the menu stub).
std::string buildDir();
// Path of the built game and of a file the menu stub writes when started.
std::string gameBinary();
// Path of a built tool, e.g. "watchpost-replay".
std::string toolBinary(const std::string &name);
// The source tree (holds the committed journals under tests/journals).
std::string sourceDir();
std::string readFile(const std::string &path);
