// Helpers for the shell tests: data directories, scripted input, the menu stub and a thread-safe clock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh directory under /tmp, removed by removeOwnedDirs (also at exit
// once armExitToMenu has run, so death-test children clean up after themselves).
std::string makeOwnedDir();
void removeOwnedDirs();

// Writes a complete set of small, valid data files into dir/data: the real
// font, a patterned logo, city, sprite sheet, a valid AI map and three clips.
void writeGoodData(const std::string &dir);

// The clip values the good data holds (16-bit stereo at 44100 Hz).
std::vector<int16_t> goodClipValues(const char *name);

// Saves a surface as BMP and frees it.
void saveBmp(SDL_Surface *surface, const std::string &path);
// A 24-bit picture filled with one colour.
SDL_Surface *makeRgbSurface(int width, int height, Uint8 r, Uint8 g, Uint8 b);
// Writes a PCM WAV file holding `bytes` as its sample data.
void writeWav(const std::string &path, int channels, int bitsPerSample, int rate, const std::vector<uint8_t> &bytes);
void writeBytes(const std::string &path, const std::string &bytes);

// Hands back what loading allocated for the life of the process, so that
// the leak checker sees nothing lost.
void releaseAssets();

// Input events as SDL queues them.
SDL_Event keyEvent(int sym, bool pressed);
SDL_Event buttonEvent(int button, bool pressed);
SDL_Event quitEvent();
void pushEvents(std::initializer_list<SDL_Event> events);
void clearEvents();

// Points the exit handler at the menu stub, which will write `log` when
// started, and registers it (with the cleanup of owned directories) with atexit.
void armExitToMenu(const std::string &log);
// Points the exit handler at a program that does not exist, so the status given to exit() is seen.
void armExitWithoutMenu();
std::string menuStubDir();
// A log file for the menu stub, named after the test so that a death test's
// child (which runs the test again) writes where its parent reads.
std::string menuLogFor(const testing::TestInfo *test);
// What the stub writes when started as the exit handler starts it.
std::string expectedMenuLog();

// A clock for the game that moves `step` ms per read and counts its reads
// atomically, so another thread can wait for the game to reach a point.
void useCountingClock(uint32_t start, uint32_t step);
int countingClockReads();
// From another thread: once the clock has been read `reads` times, wait a
// while and send SIGTERM, which SDL turns into SDL_QUIT.
void quitAfterReads(int reads);
