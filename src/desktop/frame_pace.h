// The desktop pace: no frame sooner than one simulation tick after the last, presents in step with the display.
#pragma once

#include <SDL.h>

// Frames closer together than this would draw the same world again: the
// simulation moves in 10 ms ticks.
const Uint32 framePeriodMs = 10;

// The clock the pace looks at: the real one, never the game's, so that a
// journal holds exactly the inputs of an unpaced game.
extern Uint32 (*paceClock)(void);

// Asks sdl12-compat to present in step with the display (unless the player
// said otherwise) and wraps game.eventSource: the first look at the queue
// after it was found empty (one a frame in play) first waits, through the
// game's pause, until a frame period has passed since the last such look.
void startFramePace();
