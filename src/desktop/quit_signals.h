// SIGHUP, SIGTERM and SIGINT taken as a quit request, and a closed standard output as no reason to die.
#pragma once

#include <SDL.h>

// Installs the handlers, before SDL starts (SDL then leaves SIGINT and
// SIGTERM to them), and ignores SIGPIPE: a closed pipe on standard output
// fails that write instead of killing the process. Windows has no SIGHUP
// and no SIGPIPE; there SIGINT and SIGTERM alone are caught.
void catchQuitSignals();

// The signal last taken (SIGTERM, ...), 0 when none came.
int quitSignalTaken();

// Asks for a quit from the program itself, as a signal would (`why` is the
// status a tool means to end with); 0 when none was asked for.
void requestQuit(int why);
int quitRequested();

// Put in place of game.eventSource, over `inner`: every poll is inner's,
// except that after a quit signal or request the next poll gives one
// SDL_QUIT instead, which ends the game wherever it is, as a closed window
// does. Below the recorder, so a journal holds that SDL_QUIT like any other
// and replays to the same end; a game never signalled polls exactly as
// before. `noticed`, when set, is called (outside the handler) just before.
void quitOnSignals(int (*inner)(SDL_Event *event), void (*noticed)() = nullptr);
