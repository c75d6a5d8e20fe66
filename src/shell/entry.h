// The game's start-up sequence and main loop, called by main().
#pragma once

// Where an installed game's data/ folder lies (a build setting); empty when
// the game reads data/ from the folder it was started in.
extern const char *gameDataDir;

// The folder holding data/ that a program enters before it loads anything:
// the build setting when given; else none when the current folder has a
// data/; else ../share/watchpost beside the running executable when it holds
// a data/ (an install under any prefix); else none.
const char *dataFolderToEnter();

// Reads the command line (recording, replaying, run reports), then runGame.
// A bad command line ends the process with one line and status 2.
int gameMain(int argc, char **argv);

// Start-up, title screen and the endless main loop, on whatever inputs
// game's sources give. Returns 0 when SDL_QUIT arrives during play; every
// other ending goes through exit().
int runGame();
