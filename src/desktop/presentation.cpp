// The game's window on a desktop: the 320x240 screen by whole factors, full screen on a key, the pause sign.
#include "desktop/presentation.h"

#include <cstdio>

#include "desktop/environment.h"
#include "floor/game_state.h"
#include "floor/rules.h"

SDL_Surface *openGameWindow(int scale, bool fullscreen) {
    if (scale > 1) {
        // sdl12-compat reads these when the window is made.
        char text[16];
        snprintf(text, sizeof text, "%d", scale);
        setEnvironment("SDL12COMPAT_WINDOW_SCALING", text, 1);
        setEnvironment("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    }
    return SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, fullscreen ? SDL_FULLSCREEN : 0);
}

bool toggleFullscreen() { return false; }

bool windowIsFullscreen() { return false; }

int resizeWindow(int width, int height) {
    (void)width, (void)height;
    return 1;
}

void showPausedSign(bool shown) { (void)shown; }

void showAgain() {}
