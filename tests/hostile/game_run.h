// Running the real game in a folder of its own, and the figures the suites leave for the test command.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

// A fresh folder under /tmp holding a copy of the generated data in data/.
std::string makeGameDir();
// Removes it, whatever a case left in it.
void removeGameDir(const std::string &dir);

// The game headless: SDL's dummy video driver, and its sound through SDL's
// disk driver into /dev/null, named on purpose (a player's game with no
// device at all is the start-up suite's).
extern const std::vector<std::string> HeadlessGame;

// Standard error's lines, as the process runners hand it back: what the
// program itself wrote (SDL's disk-driver notice is left out there).
std::vector<std::string> ownLines(const std::string &err);

// The game built without a menu program, run headless in `dir`. It gets
// SIGTERM (a quit request) as soon as it has started, which ends it at the
// title screen once loading is done.
ProcessResult runGameIn(const std::string &dir, int timeoutMs = 60000);

// The line the game prints first, on standard output.
extern const char *const SerialLine;

// Appends one line to <build>/figures/<suite>.txt, which the test command
// sums up after the tests have run.
void noteFigure(const std::string &suite, const std::string &line);
