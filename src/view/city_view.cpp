// The zoomed, dithered city picture over its grid backdrop.
// STAND-IN until the city view lands: draws nothing.
#include "view/city_view.h"

void renderCityView(SDL_Surface *, float, float, float) {}
