// The exit handler that hands the console back to its menu program.
#pragma once

// Registered with atexit right after SDL_Init: frees the surfaces, closes the
// audio device and replaces the process with the menu program.
void exitToMenu();

// Where the menu program lives: build settings (see CMakeLists.txt), which
// in-process tests may point elsewhere. A null path hands over to nothing.
extern const char *menuProgramPath;
extern const char *menuProgramDir;
