// Where the drawn view starts in the city, and a city point mapped onto the screen.
#pragma once

// Maps a city point to screen pixels through the camera and the zoom, without
// the sway: the lines drawn to a target use it.
void worldToScreen(int &x, int &y);
