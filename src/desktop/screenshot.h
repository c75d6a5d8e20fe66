// F12's screenshot: the game's 320x240 screen as a PNG in the player's pictures folder.
#pragma once

#include <SDL.h>

// Saves `screen` (the game's 16-bit RGB565 screen, pixel for pixel) as a new
// PNG file in the player's pictures folder (a download in the page) and says
// where on standard output. False, with one line on standard error, when it
// could not; the game plays on either way.
bool saveScreenshot(SDL_Surface *screen);
