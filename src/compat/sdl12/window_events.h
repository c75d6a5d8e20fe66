// SDL2's window events as 1.2's: a resized window, focus gained or lost, minimised or shown (video.cpp knows the mode).
#pragma once

#include <SDL2/SDL_events.h>

#include "sdl12_types.h"

// `from` as 1.2's SDL_VIDEORESIZE (a resizable window the player resized),
// SDL_ACTIVEEVENT (focus, pointer, minimised, restored, hidden, shown) or
// SDL_VIDEOEXPOSE; false for the others, and for a resize 1.2 would not
// report (a full screen, a window made without SDL_RESIZABLE).
bool translateWindowEvent(const SDL_WindowEvent &from, SDL12_Event *to);
