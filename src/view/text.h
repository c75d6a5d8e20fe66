// Bitmap text from the 4x6 font in five ink colours.
#pragma once

#include "shell/game_state.h"

using FontSet = SDL_Surface *[5];

// The font's colour key: its transparent palette index (0 is the ink).
const int FontTransparentIndex = 1;

int drawText(int x, int y, int colour, const char *format, ...) __attribute__((format(printf, 4, 5)));
int drawShadowText(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
void showStatus(const char *text, int number, int line);
