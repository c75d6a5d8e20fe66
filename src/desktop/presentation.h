// The game's window on a desktop: the 320x240 screen by whole factors, full screen on a key, the pause sign.
#pragma once

#include <SDL.h>

// Opens the window, `scale` times the screen (1 to 8) or full screen, and
// returns the surface the game draws into (it becomes game.screen). Where a
// window is seen on a desktop the game's screen is a 320x240 surface of the
// host's own, shown by game.showScreen scaled into the window; where nothing
// is seen (the dummy driver) or the platform places the picture itself (a
// handheld), it is SDL's screen as before. Null, with SDL's error, when no
// window can be made.
SDL_Surface *openGameWindow(int scale, bool fullscreen);

// Alt+Enter and F11: full screen when windowed, the window back when full
// screen. False, with one line on standard error, when SDL could not.
bool toggleFullscreen();
bool windowIsFullscreen();

// The window was resized to width x height (SDL_VIDEORESIZE): the picture is
// shown again in it. Gives the whole factor the new window shows the screen
// at (0 when it is smaller than the screen), for the settings.
int resizeWindow(int width, int height);

// Shows the last frame again, with the "Paused" sign over it or without;
// the sign is the host's, never in the game's screen.
void showPausedSign(bool shown);

// Shows the last frame again as it was (an exposed window).
void showAgain();
