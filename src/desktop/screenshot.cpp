// F12's screenshot: the game's 320x240 screen as a PNG in the player's pictures folder.
#include "desktop/screenshot.h"

bool saveScreenshot(SDL_Surface *screen) {
    (void)screen;
    return false;
}
