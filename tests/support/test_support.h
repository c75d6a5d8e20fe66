// Shared helpers for the tests: a controllable clock, a dummy screen, surfaces, subprocesses.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "floor/game_state.h"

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

// The next four need the shell (screen_support.cpp, in watchpost_test_support); a
// simulation test, linked with the floor and the simulation alone, does without them.
// SDL with the dummy video driver and a 320x240 16-bit software screen in game.screen.
void openDummyScreen();

// Loads the generated font (data/font4x6.bmp in the build directory) into game.fonts.
void loadTestFonts();
// Frees game.fonts and empties them.
void freeTestFonts();

// The next modal screen returns at once: an ordinary key release is queued
// and the clock moves 600 ms per read from where it stands, so the release
// comes after the screen's half-second wait. Needs the dummy screen.
void dismissNextVerdict();

// An 8-bit surface filled with `fill`, palette grey ramp.
SDL_Surface *make8BitSurface(int width, int height, uint8_t fill = 0);
void setPixel8(SDL_Surface *surface, int x, int y, uint8_t value);
// A pixel of an AI map: its place and its value (an AiMapValue).
struct MapPixel {
    int x;
    int y;
    uint8_t value;
};
// Sets the listed pixels of an 8-bit surface, in order.
void setMapPixels(SDL_Surface *map, std::initializer_list<MapPixel> pixels);

Uint16 screenPixel(int x, int y);
void setScreenPixel(int x, int y, Uint16 value);
void fillScreen(Uint16 value);
// RGB565 of an 8-bit-per-channel colour, as SDL_MapRGB gives it for the screen.
Uint16 rgb565(int r, int g, int b);

// A fresh agent table of `capacity` slots, all Free, owned by the test support.
void makeAgentTable(int capacity);

// Puts an agent of `kind` into `slot` at (x, y): standing still with the
// given walking speed, no target, no waypoint and an empty recent ring.
Agent &placeAgent(int slot, AgentKind kind, float x, float y, float speed = 0.05f);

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

// Standard error without SDL's own notice that its disk sound driver is in use
// (two lines as the device opens): what the program itself said. The process
// runners below hand back standard error so.
std::string withoutDiskNotice(const std::string &err);

// What is done to a program while it runs, for runProcessWith.
struct RunPlan {
    int signal = 0;               // sent once, when `signalWhenLineIn` holds; 0 for none
    std::string signalWhenLineIn; // a file: the signal waits until it holds a whole line;
                                  // empty: until the program first writes to standard output
    int signalAfterMs = 0;        // and then this long
    std::function<bool()> signalWhen; // when set, the signal waits until this holds instead
    bool closeOutAfterLine = false; // standard output read no more after its first line, as `| head -1`
};

// runProcess with a plan: a signal sent when the program has reached a point
// it shows (no time is waited for), or standard output closed under it.
ProcessResult runProcessWith(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
                             const std::string &cwd, int timeoutMs, const RunPlan &plan);

// The build directory (holds data/, the game binary and the menu stub).
std::string buildDir();
// Path of the built game (the test copy that hands over to the menu stub).
std::string gameBinary();
// Path of a built tool, e.g. "watchpost-replay".
std::string toolBinary(const std::string &name);
// The source tree (holds the committed journals under tests/journals).
std::string sourceDir();
std::string readFile(const std::string &path);
