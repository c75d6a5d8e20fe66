// The layer's joystick events: SDL2's joystick and game controller events as SDL 1.2's.
#pragma once

#include <SDL2/SDL.h>

#include "sdl12_types.h"

// A joystick or game controller event as 1.2's: true with `to` filled,
// false for one 1.2 does not see (another kind of event, or a pad the game
// reads as a game controller sending its raw joystick events).
bool joystickEventAs12(const SDL_Event &from, SDL12_Event *to);
