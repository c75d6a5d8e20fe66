// The zoomed, dithered city picture over its grid backdrop.
#pragma once

#include <SDL.h>

void renderCityView(SDL_Surface *source, float left, float top, float step);
